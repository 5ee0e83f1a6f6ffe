// The main window: its actions come from the action table, the enabled-state table reaches
// them row by row, actions of windows that do not exist yet stay off, and the layout hides the
// normal layout's menus.
#include "link/TRvStyleSheet.h"
#include "terminal/TMnuBtnLogic.h"
#include "terminal/ui/TfrmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using A = TMainActionId;

// Each test builds its own main window from a fresh style sheet, so enabled states set in one test
// never reach another.
class TstTfrmMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyActionIsMadeFromTheTable() {
        TRvStyleSheet styles;
        TfrmMain frmMain(styles);
        // Walks every id from 0 to kMainActionCount - 1, so each row of the action table is
        // checked against the action built from it.
        for (int n = 0; n < kMainActionCount; ++n) {
            const auto id = static_cast<A>(n);
            const TMainActionInfo& rec = MainActionInfo(id);
            QAction* act = frmMain.Action(id);
            QVERIFY(act != nullptr);
            QCOMPARE(act->objectName(), QString::fromLatin1(rec.strName));
            QCOMPARE(act->text(), QString::fromUtf8(rec.strCaption));
            // The row's key text is compared as a parsed QKeySequence, not as a string.
            QCOMPARE(act->shortcut(), QKeySequence(QString::fromLatin1(rec.strKey)));
            QCOMPARE(act->isCheckable(), rec.bolCheckable);
            // Each action sits in a menu, so the operator can reach it.
            QVERIFY2(!act->associatedObjects().isEmpty(), rec.strName);
        }
        // Two shortcuts are also pinned by key code, whatever spelling the table uses for them.
        QCOMPARE(frmMain.Action(A::actDovrix)->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(frmMain.Action(A::actCmd)->shortcut(), QKeySequence(Qt::Key_Escape));
    }

    void triggeringReportsTheAction() {
        TRvStyleSheet styles;
        TfrmMain frmMain(styles);
        // Triggering an action emits ActionTriggered exactly once, with that action's id.
        QSignalSpy spy(&frmMain, &TfrmMain::ActionTriggered);
        frmMain.Action(A::actListen)->trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<A>(), A::actListen);
    }

    void enabledStateTableReachesTheActions_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("tx");
        QTest::addColumn<bool>("duplex");
        QTest::addColumn<bool>("converse");
        QTest::addColumn<bool>("connected");
        // One row of each line of the HF table, and the packet-radio rule.
        QTest::newRow("FEC, TX") << 1 << 5 << true << false << false << false;
        QTest::newRow("FEC, RX") << 1 << 4 << false << false << false << false;
        QTest::newRow("ARQ, TX") << 1 << 3 << true << false << false << true;
        QTest::newRow("ARQ, RX, duplex") << 1 << 2 << false << true << false << true;
        QTest::newRow("CW") << 5 << 1 << false << false << false << false;
        QTest::newRow("AMTOR monitor") << 3 << 1 << false << false << false << false;
        QTest::newRow("otherwise, cmd, converse") << 1 << 1 << false << false << true << false;
        QTest::newRow("otherwise, RTTY, TX") << 4 << 6 << true << false << false << false;
    }
    void enabledStateTableReachesTheActions() {
        QFETCH(int, prompt);
        QFETCH(int, mode);
        QFETCH(bool, tx);
        QFETCH(bool, duplex);
        QFETCH(bool, converse);
        QFETCH(bool, connected);
        TRvStyleSheet styles;
        TfrmMain frmMain(styles);
        TMnuBtnInputRec recIn;
        recIn.bytPrompt = static_cast<std::uint8_t>(prompt);
        recIn.bytMode = static_cast<std::uint8_t>(mode);
        recIn.bolTx = tx;
        recIn.bolDuplex = duplex;
        recIn.bolConverse = converse;
        recIn.bolHfConnected = connected;
        // The real logic computes the states, so this checks the path from its result to the
        // actions rather than the table's content.
        const TMnuBtnStateRec recOut = TMnuBtnLogic::Evaluate(recIn);
        // An empty result would let both loops below pass without checking anything.
        QVERIFY(!recOut.mapActions.empty());
        for (const auto& [id, bolEnabled] : recOut.mapActions) {
            frmMain.SetActionEnabled(id, bolEnabled);
        }
        for (const auto& [id, bolEnabled] : recOut.mapActions) {
            // Pending actions stay disabled whatever the table says, so an action is expected on
            // only when it is enabled and not pending.
            const bool bolExpected = bolEnabled && !TfrmMain::IsPendingAction(id);
            QVERIFY2(frmMain.Action(id)->isEnabled() == bolExpected, MainActionInfo(id).strName);
        }
    }

    void actionsOfMissingWindowsStayOff() {
        TRvStyleSheet styles;
        TfrmMain frmMain(styles);
        // actSetup is pending, so enabling it has no effect; actListen is not pending and follows
        // the call.
        QVERIFY(TfrmMain::IsPendingAction(A::actSetup));
        frmMain.SetActionEnabled(A::actSetup, true);
        QVERIFY(!frmMain.Action(A::actSetup)->isEnabled());
        QVERIFY(!TfrmMain::IsPendingAction(A::actListen));
        frmMain.SetActionEnabled(A::actListen, true);
        QVERIFY(frmMain.Action(A::actListen)->isEnabled());
    }

    void velmarLayoutHidesTheNormalMenus() {
        TRvStyleSheet styles;
        TfrmMain frmMain(styles);
        // A menu in the bar counts as visible when its menu action is; the menu itself is found by
        // object name.
        auto visible = [&](const char* pchrMenu) {
            return frmMain.menuBar()->findChild<QMenu*>(pchrMenu)->menuAction()->isVisible();
        };
        // isVisibleTo checks visibility relative to the window, which works even though the window
        // itself is never shown.
        auto shown = [&](const char* pchrName) {
            return frmMain.findChild<QWidget*>(pchrName)->isVisibleTo(&frmMain);
        };
        // false selects the Velmar layout: the mode and extras menus hide, the Velmar panel shows
        // and the transfer toolbar hides.
        frmMain.ApplyLayoutMenus(false);
        QVERIFY(!visible("mnuMode") && !visible("mnuExtras"));
        QVERIFY(visible("mnuKtr") && visible("mnuFile"));
        QVERIFY(shown("pnlVelmarMenu"));
        // The Velmar status and second frequency panels sit on the Velmar panel.
        auto* pnlVelmar = frmMain.findChild<QWidget*>("pnlVelmarMenu");
        QVERIFY(pnlVelmar->isAncestorOf(frmMain.findChild<QWidget*>("mpnlVelmarStatus")));
        QVERIFY(pnlVelmar->isAncestorOf(frmMain.findChild<QWidget*>("bfntQrg2")));
        QVERIFY(!shown("tlbTransfer"));
        // true brings the normal layout back and reverses each of those changes.
        frmMain.ApplyLayoutMenus(true);
        QVERIFY(visible("mnuMode") && visible("mnuExtras"));
        QVERIFY(!shown("pnlVelmarMenu"));
        QVERIFY(shown("tlbTransfer"));
    }
};

QTEST_MAIN(TstTfrmMain)
#include "tst_TfrmMain.moc"
