// The HF window: received and echoed text in the panes (written in batches, with the
// 300-line trim under a burst), the release path from the editor to the controller, control keys,
// the QSO row and its record, the counter, the mode tool panels and their commands, the switch
// buttons, the transfer statistics and the window-content files.
#include "../../TSetupFixture.h"
#include "link/TKtrState.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "support/CsvCtrl.h"
#include "support/TAfuClock.h"
#include "terminal/ui/TMyInputMemo.h"
#include "terminal/ui/TfrmMainHf.h"
#include "widgets/TSpeedDisplay.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Members are built in declaration order, so the setup, styles, state and clock exist before the
// window that takes them, and both spies are attached right after it, before any test code runs.
struct THfFixture {
    TSetupFixture setupFixture;
    TRvStyleSheet styles;
    TKtrState state;
    TAfuClock clock;
    TfrmMainHf frmHf{styles, state, setupFixture.setup, clock};
    QSignalSpy spyData{&frmHf, &TfrmMainHf::TxData};
    QSignalSpy spyCmd{&frmHf, &TfrmMainHf::TxCmd};

    // Joins the payloads of all TxData emissions in order, so one comparison covers several sends.
    QByteArray SentData() const {
        QByteArray bytAll;
        for (const QList<QVariant>& lisArgs : spyData) {
            bytAll += lisArgs.at(0).toByteArray();
        }
        return bytAll;
    }
    // Each TxCmd payload becomes one list entry, read as Latin-1.
    QStringList SentCommands() const {
        QStringList lisAll;
        for (const QList<QVariant>& lisArgs : spyCmd) {
            lisAll << QString::fromLatin1(lisArgs.at(0).toByteArray());
        }
        return lisAll;
    }
    QToolButton* Button(const char* strName) {
        return frmHf.findChild<QToolButton*>(QString::fromLatin1(strName));
    }
};

// The style number of the text at a position (by the colour the style sheet gives it).
QColor ColorAt(QTextDocument& doc, int intBlock) {
    // Only the first fragment of the block is read, so a block that mixes styles reports the style
    // at its start.
    const QTextBlock blk = doc.findBlockByNumber(intBlock);
    return blk.begin().fragment().charFormat().foreground().color();
}

} // namespace

class TstTfrmMainHf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receivedAndEchoedTextGoToTheirPanes() {
        THfFixture fx;
        // The CR ends the first line; a false flag sends text to the main pane and true sends it
        // to the duplex pane.
        fx.frmHf.AddHfRxText("Hello\rWorld", false);
        fx.frmHf.AddHfEchoText("ok");
        fx.frmHf.AddHfRxText("dup\xe4", true);
        // Read straight from RxDocument and at once, with no wait for the event loop.
        QTextDocument& docRx = fx.frmHf.RxDocument().Document();
        QCOMPARE(docRx.toPlainText(), QString("Hello\nWorldok"));
        QCOMPARE(fx.frmHf.DupRxDocument().Document().toPlainText(), QString::fromUtf8("dupä"));
        // Received text carries style 3 of the sheet and echoed text style 4, compared by
        // foreground colour.
        QCOMPARE(ColorAt(docRx, 0), fx.styles.Format(3).foreground().color());
        const QTextBlock blk = docRx.findBlockByNumber(1);
        auto it = blk.begin();
        // The second fragment of block 1 is the echoed "ok" following the received "World".
        ++it;
        QCOMPARE(it.fragment().text(), QString("ok"));
        QCOMPARE(it.fragment().charFormat().foreground().color(),
                 fx.styles.Format(4).foreground().color());
    }

    void burstOfReceivedTextKeepsAbout300Lines() {
        THfFixture fx;
        fx.frmHf.show();
        QByteArray bytBurst;
        // 5000 short lines arrive in 200-byte pieces, cut anywhere, including in the middle of a
        // line.
        for (int n = 0; n < 5000; ++n) {
            bytBurst += "line " + QByteArray::number(n) + "\r";
        }
        // In pieces as the dispatcher delivers them.
        for (qsizetype n = 0; n < bytBurst.size(); n += 200) {
            fx.frmHf.AddHfRxText(bytBurst.mid(n, 200), false);
        }
        const int intLines = fx.frmHf.RxDocument().LineCount();
        // Trimming leaves slack, so the count may sit anywhere from kKeepLines up to kKeepLines +
        // kTrimSlack + 1 rather than exactly at the limit.
        QVERIFY2(intLines >= TRvDocument::kKeepLines &&
                     intLines <= TRvDocument::kKeepLines + TRvDocument::kTrimSlack + 1,
                 qPrintable(QString::number(intLines)));
        // The newest line survives the trim, and its CR ends in a line break.
        QVERIFY(fx.frmHf.RxDocument().Document().toPlainText().endsWith("line 4999\n"));
    }

    // Received text reaches the panes in batches: in order across the received and echo
    // styles, by itself after the short delay, before a layout change, and never after the
    // panes were cleared.
    void receivedTextReachesThePanesInBatches() {
        THfFixture fx;
        fx.frmHf.show();
        QTextDocument* docRx = fx.frmHf.findChild<QTextEdit*>("rveRxHf")->document();
        QTextDocument* docDup = fx.frmHf.findChild<QTextEdit*>("rveDupRxHf")->document();
        fx.frmHf.AddHfRxText("cq de", false);
        fx.frmHf.AddHfEchoText(" dl1\bX");
        fx.frmHf.AddHfRxText("\b\bYZ\rnext", false);
        fx.frmHf.AddHfRxText("dup", true);
        // Right after the calls, the pane's own document is still empty: text reaches it only in a
        // later batch.
        QVERIFY(docRx->isEmpty());
        // Backspaces act across styles: " dl1" loses the 1 to X, then the two received backspaces
        // remove X and l, leaving " d" before YZ, and the CR starts line two.
        QTRY_COMPARE(docRx->toPlainText(), QString("cq de dYZ\nnext"));
        QTRY_COMPARE(docDup->toPlainText(), QString("dup"));
        const QTextBlock blk = docRx->firstBlock();
        QStringList lisRuns;
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            const QColor colRun = it.fragment().charFormat().foreground().color();
            lisRuns << it.fragment().text() +
                           (colRun == fx.styles.Format(4).foreground().color() ? "/tx" : "/rx");
        }
        // Each remaining run keeps the style of the side that wrote it: rx, then tx, then rx.
        QCOMPARE(lisRuns, (QStringList{"cq de/rx", " d/tx", "YZ/rx"}));

        fx.frmHf.AddHfRxText(" more", false);
        // Changing the layout writes the held " more" at once, so no QTRY is needed here.
        fx.frmHf.SetLayoutForMode(4);
        QCOMPARE(docRx->toPlainText(), QString("cq de dYZ\nnext more"));

        fx.frmHf.AddHfRxText("old", false);
        fx.frmHf.AddHfEchoText("echo");
        fx.frmHf.AddHfRxText("dup old", true);
        // Clearing drops text still held for both panes, so "old", "echo" and "dup old" never
        // appear later.
        fx.frmHf.ClearRxPanes();
        fx.frmHf.AddHfRxText("new", false);
        QTRY_COMPARE(docRx->toPlainText(), QString("new"));
        QVERIFY(!fx.frmHf.RxDocument().HasHeldText());
        QVERIFY(!fx.frmHf.DupRxDocument().HasHeldText());
        QVERIFY(docDup->isEmpty());

        // The pane follows the text that arrives in batches.
        for (int n = 0; n < 200; ++n) {
            fx.frmHf.AddHfRxText("line " + QByteArray::number(n) + "\r", false);
            if (n % 20 == 0) {
                // Events run only now and then, so several lines land in one batch.
                QCoreApplication::processEvents();
            }
        }
        const QScrollBar* pBar = fx.frmHf.findChild<QTextEdit*>("rveRxHf")->verticalScrollBar();
        QTRY_VERIFY(docRx->toPlainText().endsWith("line 199\n"));
        // After the batches the scroll bar sits at its end, and the content is long enough to
        // scroll.
        QTRY_VERIFY(pBar->maximum() > 0 && pBar->value() == pBar->maximum());
    }

    void typedTextIsReleasedToTheController() {
        THfFixture fx;
        fx.frmHf.show();
        TMyInputMemo& memo = fx.frmHf.InputMemo();
        memo.setFocus();
        QSignalSpy spyReleased(&fx.frmHf, &TfrmMainHf::TextReleased);
        // A word leaves as soon as a space ends it: "abc " is sent and "d" waits.
        QTest::keyClicks(&memo, "abc d");
        QCOMPARE(fx.SentData(), QByteArray("abc "));
        QTest::keyClick(&memo, Qt::Key_Return);
        // Return sends the held d followed by LF and CR, and TextReleased has fired once for each
        // release.
        QCOMPARE(fx.SentData(), QByteArray("abc d\n\r"));
        QCOMPARE(spyReleased.size(), 2);
        // Line by line: nothing leaves before CR.
        memo.SetNewTextMode(ntmCrOnly);
        QTest::keyClicks(&memo, "xy z");
        // With ntmCrOnly nothing leaves before Return, and then the whole line does.
        QCOMPARE(fx.SentData(), QByteArray("abc d\n\r"));
        QTest::keyClick(&memo, Qt::Key_Return);
        QCOMPARE(fx.SentData(), QByteArray("abc d\n\rxy z\n\r"));
    }

    void controlKeysAreSentAndShown() {
        THfFixture fx;
        fx.frmHf.show();
        TMyInputMemo& memo = fx.frmHf.InputMemo();
        QSignalSpy spyAction(&fx.frmHf, &TfrmMainHf::MainActionWanted);
        QSignalSpy spyAlert(&fx.frmHf, &TfrmMainHf::ConnectionAlertStopWanted);
        QTest::keyClicks(&memo, "ab");
        QTest::keyClick(&memo, Qt::Key_D, Qt::ControlModifier);
        // The held word goes first, then the control character with CR.
        QCOMPARE(fx.SentData(), QByteArray("ab \x04\r"));
        QVERIFY(memo.Text().contains("[CTRL-D]"));
        // Ctrl-D also asks once to stop the connection alert.
        QCOMPARE(spyAlert.size(), 1);
        // Escape is not sent; it asks the main window for actCmd instead.
        QTest::keyClick(&memo, Qt::Key_Escape);
        QCOMPARE(spyAction.size(), 1);
        QCOMPARE(spyAction.at(0).at(0).value<TMainActionId>(), TMainActionId::actCmd);
    }

    void newCallClearsTheRowButFillingDoesNot() {
        THfFixture fx;
        // A 15-field semicolon record: call at 0, QTH at 2, name at 7, selcall at 11 and locator
        // at 14, each taken by position.
        const QString strRecord = "DL1ABC;x1;Berlin;x3;x4;x5;x6;Hans;x8;x9;x10;SELC;x12;1;JO62QM";
        QSignalSpy spyRobust(&fx.frmHf, &TfrmMainHf::RobustWanted);
        fx.frmHf.SetCsvInfoToEdt(strRecord);
        QCOMPARE(fx.frmHf.Field(TfrmMainHf::hfCall), QString("DL1ABC"));
        QCOMPARE(fx.frmHf.Field(TfrmMainHf::hfSelCall), QString("SELC"));
        QCOMPARE(fx.frmHf.Field(TfrmMainHf::hfName), QString("Hans"));
        QCOMPARE(fx.frmHf.Field(TfrmMainHf::hfQth), QString("Berlin"));
        QCOMPARE(fx.frmHf.Field(TfrmMainHf::hfLocator), QString("JO62QM"));
        // Filling the row emits RobustWanted, here with true for this record.
        QCOMPARE(spyRobust.constLast().at(0).toBool(), true);
        // When no field is edited, the stored record comes back exactly.
        QCOMPARE(fx.frmHf.SavCsvInfo(), strRecord);
        QVERIFY(fx.frmHf.GetQsoInfo());

        // Editing the name keeps the record's other fields.
        fx.frmHf.SetField(TfrmMainHf::hfName, "Hansi");
        const QString strSaved = fx.frmHf.SavCsvInfo();
        QCOMPARE(CsvCtrl::GetField(7, strSaved), QString("Hansi"));
        QCOMPARE(CsvCtrl::GetField(1, strSaved), QString("x1"));
        QCOMPARE(CsvCtrl::GetField(10, strSaved), QString("x10"));
        QCOMPARE(CsvCtrl::GetField(13, strSaved), QString("1"));
        // The field count stays 15, so no field was added or lost by the edit.
        QCOMPARE(CsvCtrl::GetFields(strSaved).size(), 15);

        // A new call typed clears every other field and the record.
        fx.frmHf.SetField(TfrmMainHf::hfRstTx, "599");
        // A different call empties the other fields, including the RST just typed, and drops the
        // stored record.
        fx.frmHf.SetField(TfrmMainHf::hfCall, "OE3XYZ");
        for (auto enuField : {TfrmMainHf::hfSelCall, TfrmMainHf::hfName, TfrmMainHf::hfRstTx,
                              TfrmMainHf::hfQth, TfrmMainHf::hfLocator}) {
            QVERIFY(fx.frmHf.Field(enuField).isEmpty());
        }
        QVERIFY(fx.frmHf.SavCsvInfo().isEmpty());
        // After ResetQsoInfo(true), GetQsoInfo reports no QSO data.
        fx.frmHf.ResetQsoInfo(true);
        QVERIFY(!fx.frmHf.GetQsoInfo());
    }

    void counterStaysInItsRange() {
        THfFixture fx;
        fx.frmHf.SetCounter(0);
        // Down at 0 stays at 0, and Up at kCounterMax stays at kCounterMax.
        fx.frmHf.CounterDown();
        QCOMPARE(fx.frmHf.Counter(), 0);
        fx.frmHf.SetCounter(TfrmMainHf::kCounterMax);
        fx.frmHf.CounterUp();
        QCOMPARE(fx.frmHf.Counter(), TfrmMainHf::kCounterMax);
        fx.frmHf.CounterDown();
        // One step down from kCounterMax is stored in the setup as 9999998, so the maximum here is
        // 9999999.
        QCOMPARE(fx.setupFixture.setup.Text({kKeyHfChannel, "Counter"}), QString("9999998"));
        // Reset only after the operator confirms.
        bool bolAnswer = false;
        // The confirmation is a replaceable callback; answering false leaves the counter as it is.
        fx.frmHf.SetQuestion([&bolAnswer](const QString&) { return bolAnswer; });
        fx.frmHf.CounterReset();
        QCOMPARE(fx.frmHf.Counter(), 9999998);
        bolAnswer = true;
        fx.frmHf.CounterReset();
        QCOMPARE(fx.frmHf.Counter(), 0);
    }

    void layoutForModeShowsTheToolPanel_data() {
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<int>("intPanel");
        QTest::newRow("RTTY") << 4 << 4;
        QTest::newRow("PSK31") << 6 << 6;
        QTest::newRow("CW") << 5 << 5;
        QTest::newRow("Dovrix") << 1 << 0;
        QTest::newRow("AMTOR") << 2 << 0;
        QTest::newRow("packet radio") << 10 << 0;
    }
    void layoutForModeShowsTheToolPanel() {
        QFETCH(int, intPrompt);
        QFETCH(int, intPanel);
        THfFixture fx;
        // Starting from the RTTY layout makes each row also prove that the old panel goes away;
        // modes without a panel report 0.
        fx.frmHf.SetLayoutForMode(4);
        fx.frmHf.SetLayoutForMode(static_cast<std::uint8_t>(intPrompt));
        QCOMPARE(int(fx.frmHf.ShownToolPanel()), intPanel);
        // PSK31 comes up with squelch and net on and the mode button off, showing DB; CW comes up
        // with auto on.
        if (intPrompt == 6) {
            QVERIFY(fx.Button("mbtnPsk31Squelch")->isChecked());
            QVERIFY(fx.Button("mbtnPsk31Net")->isChecked());
            QVERIFY(!fx.Button("mbtnPsk31Betriebsart")->isChecked());
            QCOMPARE(fx.Button("mbtnPsk31Betriebsart")->text(), QString("DB"));
        } else if (intPrompt == 5) {
            QVERIFY(fx.Button("mbtnCwAuto")->isChecked());
        }
    }

    void toolPanelsSendTheirCommands() {
        THfFixture fx;
        fx.frmHf.show();
        fx.frmHf.SetLayoutForMode(6);
        for (const char* strName : {"mbtnPsk31Up", "mbtnPsk31Down", "mbtnPsk31Reset",
                                    "mbtnPsk31Squelch", "mbtnPsk31Net", "mbtnPsk31Betriebsart"}) {
            fx.Button(strName)->click();
        }
        // Six clicks send six single bytes in click order and no commands.
        QCOMPARE(fx.SentData(), QByteArray("\x0c\x0b\x06\x03\x0e\x02"));
        // A toggle shows the controller's answer, not the click.
        QVERIFY(fx.Button("mbtnPsk31Squelch")->isChecked());
        fx.frmHf.ShowHfButton(THfButton::Psk31Squelch, false, QString());
        QVERIFY(!fx.Button("mbtnPsk31Squelch")->isChecked());
        // ShowHfButton also sets the button's text.
        fx.frmHf.ShowHfButton(THfButton::Psk31Betriebsart, true, "inv. DQ");
        QCOMPARE(fx.Button("mbtnPsk31Betriebsart")->text(), QString("inv. DQ"));

        // The spies are cleared between panels, so each check sees only that panel's sends.
        fx.spyData.clear();
        fx.frmHf.SetLayoutForMode(5);
        for (const char* strName : {"mbtnCwUp", "mbtnCwDown", "mbtnCwAuto", "mbtnCwSpeed"}) {
            fx.Button(strName)->click();
        }
        QCOMPARE(fx.SentData(), QByteArray("\x15\x04\x06"));
        // Of the four CW clicks, three send data bytes and one sends the command SHow.
        QCOMPARE(fx.SentCommands(), QStringList{"SHow"});

        fx.spyCmd.clear();
        fx.frmHf.SetLayoutForMode(4);
        const QList<QAction*> lisBaud = fx.Button("mbtnRttyBaud")->menu()->actions();
        const QList<QAction*> lisShift = fx.Button("mbtnRttyShift")->menu()->actions();
        // Each RTTY menu offers four entries; triggering all of them in order gives the BAUD and
        // TR commands in the same order.
        QCOMPARE(lisBaud.size(), 4);
        QCOMPARE(lisShift.size(), 4);
        QCOMPARE(lisBaud.at(2)->text(), QString("75 Baud"));
        QCOMPARE(lisShift.at(3)->text(), QString("TX und RX reverse"));
        for (QAction* act : lisBaud + lisShift) {
            act->trigger();
        }
        QCOMPARE(fx.SentCommands(), QStringList({"BAUD 45", "BAUD 50", "BAUD 75", "BAUD 100",
                                                 "TR 0", "TR 1", "TR 2", "TR 3"}));
    }

    void switchButtonsAskForTheActionAndFollowTheController() {
        THfFixture fx;
        fx.frmHf.show();
        QSignalSpy spyAction(&fx.frmHf, &TfrmMainHf::MainActionWanted);
        fx.Button("mbtnListen")->click();
        fx.Button("mbtnDovrixDuplex")->click();
        QCOMPARE(spyAction.size(), 2);
        QCOMPARE(spyAction.at(0).at(0).value<TMainActionId>(), TMainActionId::actListen);
        QCOMPARE(spyAction.at(1).at(0).value<TMainActionId>(), TMainActionId::actDovrixDuplex);
        // The click alone does not press the button; it goes down only when ShowSwitchButton
        // reports the controller's state.
        QVERIFY(!fx.frmHf.SwitchButtonDown(TfrmMainHf::sbListen));
        fx.frmHf.ShowSwitchButton(TKtrSwitch::Listen, true);
        QVERIFY(fx.frmHf.SwitchButtonDown(TfrmMainHf::sbListen));
        // The duplex pane shows while duplex is on.
        QWidget* rveDup = fx.frmHf.findChild<QWidget*>("rveDupRxHf");
        QVERIFY(rveDup->isHidden());
        fx.frmHf.ShowSwitchButton(TKtrSwitch::DovrixDuplex, true);
        // Turning duplex on also shows the duplex pane.
        QVERIFY(!rveDup->isHidden());
        QVERIFY(fx.frmHf.SwitchButtonDown(TfrmMainHf::sbDuplex));
        // The remote button belongs to the Velmar layout.
        QVERIFY(fx.Button("mbtnRemote")->isHidden());
        // The Velmar layout swaps Listen for Remote and renames the window.
        fx.frmHf.SetVelmarLayout(true);
        QVERIFY(!fx.Button("mbtnRemote")->isHidden());
        QVERIFY(fx.Button("mbtnListen")->isHidden());
        QCOMPARE(fx.frmHf.windowTitle(), QString("Velmar - Edition"));
    }

    void transferStatisticsFollowTheEcho() {
        THfFixture fx;
        fx.frmHf.InitialSpeedTimer(2);
        fx.frmHf.SetTransferTotal(1000);
        fx.frmHf.StartSpeedTimer();
        QVERIFY(fx.frmHf.SpeedTimerRunning());
        QVERIFY(fx.frmHf.TransferStart().has_value());
        // 500 of 1000 gives 50.00%, shown in lblRx with the TX prefix.
        fx.frmHf.SetTransferCount(500, false);
        QCOMPARE(fx.frmHf.TransferLabel("lblRx"), QString("TX:500/1000 (50.00%)"));
        // Reaching the total stops the timer and clears the start time, and the label then shows
        // 100.00%.
        fx.frmHf.SetTransferCount(1000, false);
        QVERIFY(!fx.frmHf.SpeedTimerRunning());
        QVERIFY(!fx.frmHf.TransferStart().has_value());
        QCOMPARE(fx.frmHf.TransferLabel("lblRx"), QString("TX:1000/1000 (100.00%)"));
    }

    void speedTimerTicksIntoTheGraph() {
        THfFixture fx;
        fx.frmHf.SpeedDisplay().SetMaxSpeed(300);
        fx.frmHf.InitialSpeedTimer(1);
        fx.frmHf.SetTransferTotal(100);
        fx.frmHf.Stats().SetCount(60);
        // One tick is driven by hand, with no wait for a timer.
        fx.frmHf.SpeedTimerTick();
        // 60 characters per 5 s: 96 bps instant, 58 smoothed.
        QCOMPARE(fx.frmHf.TransferLabel("lblSpeedA"), QString("58 bps"));
        const QImage img = fx.frmHf.SpeedDisplay().SavedImage();
        const int intX = img.width() - TSpeedDisplay::kMarkArea;
        // The marker row scales 58 of a 300 maximum onto 50 rows: 58 * 50 / 300 = 9.67, rounded to
        // 10, so y = 49 - 10 = 39, at x = width minus kMarkArea.
        const int intY = 49 - qRound(58 * 50 / 300.0);
        QCOMPARE(img.pixelColor(intX, intY), fx.frmHf.SpeedDisplay().ColorMarker1());
    }

    void abortSendsTheMarkerWhileAUueReceptionRuns() {
        THfFixture fx;
        fx.frmHf.show();
        QSignalSpy spyAbort(&fx.frmHf, &TfrmMainHf::AbortTxWanted);
        QToolButton* btnAbort = fx.Button("mbtnAbort");
        btnAbort->click(); // neither transmitting nor receiving: nothing
        QVERIFY(fx.SentData().isEmpty());
        QCOMPARE(spyAbort.size(), 0);
        // Once a UUE reception is reported, abort sends the marker text with both macros expanded
        // by the injected expander, framed by the same byte at both ends, and emits no abort
        // signal.
        fx.frmHf.SetUueReceptionQuery([] { return true; });
        fx.frmHf.SetMacroExpander([](const QString& strText) {
            return QString(strText).replace("%hiscall%", "DL2XYZ").replace("%mycall%", "DL1ABC");
        });
        btnAbort->click();
        QCOMPARE(fx.SentData(),
                 QByteArray("\x19\r\r###ABORT###\r---[DL2XYZ de DL1ABC]---\r\r\x19"));
        // While transmitting, the click asks for a TX abort through AbortTxWanted.
        fx.state.bolTx = true;
        btnAbort->click();
        QCOMPARE(spyAbort.size(), 1);
    }

    void windowContentsSurviveARun() {
        QTemporaryDir tmpDir;
        {
            THfFixture fx;
            fx.frmHf.AddHfRxText("received", false);
            fx.frmHf.AddHfRxText("duplex", true);
            fx.frmHf.InputMemo().SetText("typed\r\n");
            fx.frmHf.SaveContents(tmpDir.path());
        }
        // One file each for the input, received and duplex panes.
        for (const char* strName : {"HFtx.dat", "HFrx.dat", "DupHFrx.dat"}) {
            QVERIFY(QFile::exists(tmpDir.filePath(strName)));
        }
        THfFixture fx;
        fx.frmHf.LoadContents(tmpDir.path());
        QCOMPARE(fx.frmHf.RxDocument().Document().toPlainText(), QString("received"));
        QCOMPARE(fx.frmHf.DupRxDocument().Document().toPlainText(), QString("duplex"));
        // Only the start of the input text is compared.
        QVERIFY(fx.frmHf.InputMemo().Text().startsWith("typed"));
        // Nothing loaded is sent again.
        QVERIFY(fx.SentData().isEmpty());
    }
};

QTEST_MAIN(TstTfrmMainHf)
#include "tst_TfrmMainHf.moc"
