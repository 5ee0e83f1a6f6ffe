/*
 * Drives the macro editing dialog through its child widgets, looked up by object name, against an
 * expander fed from a test double source. Each test gets a fresh source, expander and dialog, so
 * neither preview mode nor the text taken over carries from one test to the next. The tests cover
 * the insert menus and their captions, insertion at the cursor, the read-only preview and the
 * return to editing, and how Shift+Enter, Escape, accept and reject take over or restore the macro
 * text and the description.
 */
#include "link/TKtrState.h"
#include "support/TAfuClock.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMacroSourceDouble.h"
#include "terminal/ui/TfrmMakroEdit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>

#include <memory>

class TstTfrmMakroEdit : public QObject {
    Q_OBJECT

    TKtrState m_state;
    TAfuClock m_clock;
    TMacroSourceDouble m_source;
    std::unique_ptr<TMacroExpander> m_pExpander;
    std::unique_ptr<TfrmMakroEdit> m_pEdit;

    TfrmMakroEdit& Edit() { return *m_pEdit; }
    QPlainTextEdit* Memo() { return Edit().findChild<QPlainTextEdit*>(QStringLiteral("memMakro")); }
    QString Head() { return Edit().findChild<QLabel*>(QStringLiteral("lblHead"))->text(); }
    QAction* Action(const QString& strName) { return Edit().findChild<QAction*>(strName); }
    QMenu* Menu(const QString& strName) { return Edit().findChild<QMenu*>(strName); }

private Q_SLOTS:
    // Qt's test mode points standard locations at test-only directories, so any use of them by the
    // code under test stays out of the user's real directories.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // Resets the double, including recStation and strlActions, before anything is built on it.
        m_source = TMacroSourceDouble();
        m_pExpander = std::make_unique<TMacroExpander>(m_state, m_clock, m_source);
        m_pEdit = std::make_unique<TfrmMakroEdit>(*m_pExpander);
    }
    void cleanup() {
        // The dialog is released before the expander it was constructed from.
        m_pEdit.reset();
        m_pExpander.reset();
    }

    // One row per insert menu: its object name, its title and the macro texts of its actions in
    // menu order.
    void menusListTheirMacros_data() {
        QTest::addColumn<QString>("strMenu");
        QTest::addColumn<QString>("strCaption");
        QTest::addColumn<QStringList>("strlMakros");
        QTest::newRow("control") << QStringLiteral("mnuControl") << QStringLiteral("Steuerung")
                                 << QStringList{"%tx%", "%chov%", "%bk%", "%qrt%"};
        QTest::newRow("own") << QStringLiteral("mnuMyStation") << QStringLiteral("Eigene Station")
                             << QStringList{"%mycall%",  "%mycallonly%", "%myscall%", "%mymail%",
                                            "%myalias%", "%myname%",     "%myqth%",   "%myloc%"};
        QTest::newRow("partner") << QStringLiteral("mnuHisStation")
                                 << QStringLiteral("Gegenstation")
                                 << QStringList{"%hiscall%", "%hisselcall%", "%hisname%",
                                                "%hisqth%",  "%hisloc%",     "%hisrpt%"};
    }
    void menusListTheirMacros() {
        QFETCH(QString, strMenu);
        QFETCH(QString, strCaption);
        QFETCH(QStringList, strlMakros);
        QMenu* mnuMakro = Menu(strMenu);
        QVERIFY(mnuMakro != nullptr);
        QCOMPARE(mnuMakro->title(), strCaption);
        QStringList strlShown;
        // Separators are not skipped here, so one would show up as an empty entry and fail the
        // comparison.
        for (const QAction* act : mnuMakro->actions()) {
            strlShown << act->text();
        }
        QCOMPARE(strlShown, strlMakros);
    }

    void systemMenuHoldsTimeAndProgramMacros() {
        QStringList strlShown;
        for (const QAction* act : Menu(QStringLiteral("mnuSystem"))->actions()) {
            if (!act->isSeparator()) {
                strlShown << act->text();
            }
        }
        // Separators are skipped above, so 38 counts only insertable macros; the loop below then
        // spot-checks a few of them by text.
        QCOMPARE(strlShown.size(), 38);
        for (const char* szMakro : {"%time%", "%umonthwl%", "%uyearl%", "%qsonum%", "%prgautor%",
                                    "%clrqsoinfo%", "%winaprs%", "%ktrbiosv%"}) {
            QVERIFY2(strlShown.contains(QString::fromLatin1(szMakro)), szMakro);
        }
        // Every entry expands to something the expander knows.
        for (const QString& strMakro : std::as_const(strlShown)) {
            // Strips the enclosing percent signs, so "%time%" becomes "time", the name ExpandMacro
            // takes.
            const QString strName = strMakro.mid(1, strMakro.size() - 2);
            // The test reads a leading '?' as an unknown name, so every menu entry must be a name
            // the expander resolves in preview mode.
            QVERIFY2(!m_pExpander->ExpandMacro(strName, kMacroPreview).startsWith(u'?'),
                     qPrintable(strMakro));
        }
    }

    void menuInsertsAtTheCursor() {
        Edit().SetMakroText(QStringLiteral("CQ de  pse k"));
        QTextCursor cursor = Memo()->textCursor();
        // Offset 6 falls between the two spaces of "CQ de  pse k"; each insertion leaves the
        // cursor after it, so %bk% follows %mycall% directly.
        cursor.setPosition(6);
        Memo()->setTextCursor(cursor);
        Action(QStringLiteral("mnuMakroMycall"))->trigger();
        Action(QStringLiteral("mnuMakroBk"))->trigger();
        QCOMPARE(Edit().MakroText(), QStringLiteral("CQ de %mycall%%bk% pse k"));
    }

    void previewShowsTheExpansionReadOnly() {
        // Preview draws on the source double, so %MyCall%, written in mixed case here, expands to
        // DL1ABC.
        m_source.recStation.strCall = QStringLiteral("DL1ABC");
        Edit().SetMakroText(QStringLiteral("de %MyCall% %bk%\r\nname: %hisname% ok%cr%end"));
        QCOMPARE(Head(), QStringLiteral("Makrotext bearbeiten"));

        Action(QStringLiteral("mnuPreview"))->trigger();
        QVERIFY(Edit().Preview());
        // The stored CRLF shows as one line break in the memo, and %bk% and %cr% appear as their
        // bracketed names.
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("de DL1ABC [BREAK IN]\nname: ok[CR]end"));
        QVERIFY(Memo()->isReadOnly());
        QCOMPARE(Head(), QStringLiteral("Makrotext Vorschau"));
        for (const char* szMenu : {"mnuControl", "mnuMyStation", "mnuHisStation", "mnuSystem"}) {
            QVERIFY2(!Menu(QString::fromLatin1(szMenu))->menuAction()->isEnabled(), szMenu);
        }
        QVERIFY(!Action(QStringLiteral("mnuPreview"))->isEnabled());
        // The macro text itself is unchanged and nothing can be inserted.
        Action(QStringLiteral("mnuMakroTx"))->trigger();
        QCOMPARE(Edit().MakroText(),
                 QStringLiteral("de %MyCall% %bk%\r\nname: %hisname% ok%cr%end"));

        Action(QStringLiteral("mnuEditMode"))->trigger();
        QVERIFY(!Edit().Preview());
        QVERIFY(!Memo()->isReadOnly());
        // Back in edit mode the memo holds the original text again, with CRLF shown as a single
        // line break.
        QCOMPARE(Memo()->toPlainText(),
                 QStringLiteral("de %MyCall% %bk%\nname: %hisname% ok%cr%end"));
        QCOMPARE(Head(), QStringLiteral("Makrotext bearbeiten"));
        QVERIFY(Menu(QStringLiteral("mnuSystem"))->menuAction()->isEnabled());
        // Preview mode does not act: no log entry, counter or window was touched.
        QVERIFY(m_source.strlActions.isEmpty());
    }

    void shiftEnterTakesTheTextOver() {
        Edit().SetDescription(QStringLiteral("CQ"));
        Edit().SetMakroText(QStringLiteral("cq"));
        Edit().open();
        Memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(Memo(), Qt::Key_Return); // plain Enter is a line break
        QVERIFY(Edit().isVisible());
        QTest::keyClicks(Memo(), QStringLiteral("de %mycall%"));
        // Shift+Return accepts the dialog; MakroText then hands the memo's line break back as
        // CRLF, as in "cq\r\nde %mycall%".
        QTest::keyClick(Memo(), Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(!Edit().isVisible());
        QCOMPARE(Edit().result(), int(QDialog::Accepted));
        QCOMPARE(Edit().MakroText(), QStringLiteral("cq\r\nde %mycall%"));
        QCOMPARE(Edit().Description(), QStringLiteral("CQ"));
    }

    void escapeRestoresTheTextTakenOver() {
        Edit().SetDescription(QStringLiteral("old"));
        Edit().SetMakroText(QStringLiteral("taken"));
        Edit().open();
        QTest::keyClicks(Memo(), QStringLiteral("edit "));
        // The description is edited too, so the checks below show that Escape restores both
        // fields.
        Edit().findChild<QLineEdit*>(QStringLiteral("edtDescription"))->setText("new");
        Action(QStringLiteral("mnuPreview"))->trigger();
        // Escape while previewing must reject the dialog and also leave preview mode, so the next
        // open starts editable.
        QTest::keyClick(Memo(), Qt::Key_Escape);
        QVERIFY(!Edit().isVisible());
        QCOMPARE(Edit().result(), int(QDialog::Rejected));
        QVERIFY(!Edit().Preview());
        QVERIFY(!Memo()->isReadOnly());
        QCOMPARE(Edit().MakroText(), QStringLiteral("taken"));
        QCOMPARE(Edit().Description(), QStringLiteral("old"));

        // Taken over with OK in preview: the edited text, not the expansion.
        Edit().open();
        // The typed text lands before "taken", at the cursor's position after opening.
        QTest::keyClicks(Memo(), QStringLiteral("%bk%"));
        Action(QStringLiteral("mnuPreview"))->trigger();
        Edit().accept();
        // Accepting from preview puts the edited text back in the memo rather than the expansion.
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("%bk%taken"));
        Edit().open();
        QTest::keyClicks(Memo(), QStringLiteral("x"));
        // Rejecting now restores the text taken over by the accept above, not the original
        // "taken".
        Edit().reject();
        QCOMPARE(Edit().MakroText(), QStringLiteral("%bk%taken"));
    }
};

QTEST_MAIN(TstTfrmMakroEdit)
#include "tst_TfrmMakroEdit.moc"
