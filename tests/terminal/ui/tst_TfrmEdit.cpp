/*
 * Drives the text editor window through its named menu actions and public calls, using a subclass
 * that replaces the yes/no questions, error boxes and file dialogs with recorded lists and preset
 * answers. Each test function gets a fresh temporary folder and a fresh editor built on that
 * folder, so files, dialog folders and queued answers never carry over from one test to the next.
 * The tests cover the new-text state, the save/open round trip with CR LF and one byte per
 * character, the extension check, the save prompts before open, new and close, failed saves, line
 * commenting, appended text, the activation signal and the clamped wrap column.
 */
#include "terminal/ui/TfrmEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// The editor with its questions, boxes and file dialogs answered by the test.
class TTestEdit : public TfrmEdit {
public:
    using TfrmEdit::TfrmEdit;

    QList<bool> lisAnswers; // taken in order; "no" once they run out
    // Every question text, in the order asked, including questions answered "no" because the
    // answer queue was empty.
    QStringList strlQuestions;
    // Texts passed to ShowError; tests expect this list to be empty whenever an operation
    // succeeds.
    QStringList strlErrors;
    QString strOpenPath;
    // Returned by each save dialog; left empty, the dialog acts as cancelled, which the close and
    // new tests rely on.
    QString strSavePath;
    // Start folder of every open or save dialog, so a test can check that dialogs open in the
    // folder given to the constructor.
    QStringList strlDialogFolders;
    // Counts save dialogs only, so a plain save to a known file can be told apart from a save as.
    int intSaveDialogs = 0;

protected:
    bool AskYesNo(const QString& strText) override {
        strlQuestions << strText;
        // Pops the next preset answer, so a test that expects two questions must queue two answers
        // or the second one gets false.
        return lisAnswers.isEmpty() ? false : lisAnswers.takeFirst();
    }
    void ShowError(const QString& strText) override { strlErrors << strText; }
    QString AskOpenFileName(const QString& strFolder) override {
        strlDialogFolders << strFolder;
        return strOpenPath;
    }
    QString AskSaveFileName(const QString& strFolder, const QString&) override {
        strlDialogFolders << strFolder;
        ++intSaveDialogs;
        return strSavePath;
    }
};

QByteArray ReadBytes(const QString& strPath) {
    QFile fileText(strPath);
    // Returns a visible marker instead of empty bytes when the file cannot be opened, so a missing
    // file shows plainly in a failed comparison.
    return fileText.open(QIODevice::ReadOnly) ? fileText.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& strPath, const QByteArray& bytData) {
    QFile fileText(strPath);
    QVERIFY(fileText.open(QIODevice::WriteOnly));
    fileText.write(bytData);
}

} // namespace

class TstTfrmEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_pDir;
    std::unique_ptr<TTestEdit> m_pEdit;

    TTestEdit& Edit() { return *m_pEdit; }
    // The text widget is found by object name, so renaming memEdit in the editor breaks every test
    // that types or sets text.
    QTextEdit* Memo() { return Edit().findChild<QTextEdit*>(QStringLiteral("memEdit")); }
    void Trigger(const char* szAction) {
        // Actions are looked up by object name and triggered as the menu would trigger them; a
        // missing name fails with that name as the message.
        QAction* act = Edit().findChild<QAction*>(QString::fromLatin1(szAction));
        QVERIFY2(act != nullptr, szAction);
        act->trigger();
    }
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }

private Q_SLOTS:
    // Puts QStandardPaths into test mode, so any standard location the editor asks for points to
    // test folders instead of the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_pDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pDir->isValid());
        // The folder handed to the constructor is the one the dialogs start in, as the round-trip
        // test checks.
        m_pEdit = std::make_unique<TTestEdit>(m_pDir->path());
    }
    void cleanup() {
        // The editor is destroyed before the temporary folder it was given.
        m_pEdit.reset();
        m_pDir.reset();
    }

    void startsAsNewTextWithItsMenu() {
        QCOMPARE(Edit().objectName(), QStringLiteral("frmEdit"));
        // The title is a fixed prefix plus the bare file name, with New while the text has no
        // file; FileName itself holds the full path.
        QCOMPARE(Edit().windowTitle(), QStringLiteral("Veska - Texteditor (New)"));
        QCOMPARE(Edit().FileName(), QStringLiteral("New"));
        QVERIFY(!Edit().Changed());
        QVERIFY(Memo() != nullptr);
        // Each menu action must exist under its object name and carry this German caption,
        // including its & accelerator.
        const QList<QPair<const char*, QString>> lisItems{
            {"mnuNew", QStringLiteral("&Neu")},
            {"mnuOpen", QStringLiteral("Ö&ffnen...")},
            {"mnuSave", QStringLiteral("&Speichern")},
            {"mnuSaveAs", QStringLiteral("Speichern &unter...")},
            {"mnuExit", QStringLiteral("&Beenden")},
            {"mnuCut", QStringLiteral("&Ausschneiden")},
            {"mnuCopy", QStringLiteral("&Kopieren")},
            {"mnuPaste", QStringLiteral("&Einfügen")},
            {"mnuComment", QStringLiteral("Auskommentieren")}};
        for (const auto& item : lisItems) {
            QAction* act = Edit().findChild<QAction*>(QString::fromLatin1(item.first));
            QVERIFY2(act != nullptr, item.first);
            QCOMPARE(act->text(), item.second);
        }
    }

    // Save as, save, new and open again: CR LF and Windows-1252 bytes, also the ones whose
    // characters a plain-text view would change (the non-breaking space).
    void saveAndOpenRoundTrip() {
        // Characters outside ASCII, an empty line and a non-breaking space before the euro sign;
        // inside the editor, lines end in LF only.
        const QString strText = QStringLiteral("Grüße aus Köln\n\nPreis: 5\u00a0€\nÄÖÜß");
        // Expected file bytes, with every LF written as CR LF and every character as one byte; the
        // literal is split so the hex escape before "e" does not take that letter in as another
        // hex digit.
        const QByteArray bytFile("Gr\xfc\xdf"
                                 "e aus K\xf6ln\r\n\r\nPreis: 5\xa0\x80\r\n"
                                 "\xc4\xd6\xdc\xdf");
        Memo()->setPlainText(strText);
        QVERIFY(Edit().Changed());

        Edit().strSavePath = Path(QStringLiteral("brief"));
        Trigger("mnuSave"); // still "New": runs save as, which adds the extension
        // Save as appended .txt to the name "brief" returned by the dialog, so the file and
        // FileName both carry the full path with the extension.
        const QString strFile = Path(QStringLiteral("brief.txt"));
        QCOMPARE(ReadBytes(strFile), bytFile);
        QCOMPARE(Edit().FileName(), strFile);
        QCOMPARE(Edit().windowTitle(), QStringLiteral("Veska - Texteditor (brief.txt)"));
        QVERIFY(!Edit().Changed());
        // Exactly one dialog was shown, and it started in the folder given to the editor.
        QCOMPARE(Edit().strlDialogFolders, QStringList{m_pDir->path()});

        // Save writes to the current file without a dialog.
        QTextCursor cursor(Memo()->document());
        // Inserting through a cursor edits the document as typing would, so Changed turns true
        // again.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n73"));
        QVERIFY(Edit().Changed());
        Trigger("mnuSave");
        // The count is still the 1 from the first save as, and the file gains CR LF and 73 at its
        // end.
        QCOMPARE(Edit().intSaveDialogs, 1);
        QCOMPARE(ReadBytes(strFile), bytFile + "\r\n73");

        // New asks before clearing a non-empty text; the queued yes lets it clear.
        Edit().lisAnswers = {true};
        Trigger("mnuNew");
        QCOMPARE(Edit().Text(), QString());
        QCOMPARE(Edit().FileName(), QStringLiteral("New"));

        Edit().strOpenPath = strFile;
        Trigger("mnuOpen");
        // Open turns each CR LF back into LF and restores the non-breaking space and the other
        // single bytes, giving back the saved text exactly.
        QCOMPARE(Edit().Text(), strText + QStringLiteral("\n73"));
        QVERIFY(!Edit().Changed());
        QCOMPARE(Edit().windowTitle(), QStringLiteral("Veska - Texteditor (brief.txt)"));
        QVERIFY(Edit().strlErrors.isEmpty());
    }

    void openReadsLineEnds() {
        const QString strFile = Path(QStringLiteral("mixed.txt"));
        // The file mixes CR LF, LF and a lone CR; each becomes one LF, and byte e4 is read as ä.
        WriteBytes(strFile, QByteArray("a\r\nb\nc\rd\xe4\r\n"));
        // LoadFromFile is called directly, without the open dialog.
        QVERIFY(Edit().LoadFromFile(strFile));
        QCOMPARE(Edit().Text(), QStringLiteral("a\nb\nc\nd\u00e4\n"));
    }

    void openRefusesOtherExtensions_data() {
        QTest::addColumn<QString>("strName");
        QTest::addColumn<bool>("bolAccepted");
        // The check ignores case and looks only at the last suffix, so b.TXT passes while
        // e.txt.bak is refused.
        QTest::newRow("txt") << QStringLiteral("a.txt") << true;
        QTest::newRow("upper case") << QStringLiteral("b.TXT") << true;
        QTest::newRow("log") << QStringLiteral("c.log") << false;
        QTest::newRow("none") << QStringLiteral("d") << false;
        QTest::newRow("txt inside") << QStringLiteral("e.txt.bak") << false;
    }
    void openRefusesOtherExtensions() {
        QFETCH(QString, strName);
        QFETCH(bool, bolAccepted);
        WriteBytes(Path(strName), "loaded");
        Edit().strOpenPath = Path(strName);
        Trigger("mnuOpen");
        if (bolAccepted) {
            QVERIFY(Edit().strlErrors.isEmpty());
            QCOMPARE(Edit().Text(), QStringLiteral("loaded"));
            QCOMPARE(Edit().FileName(), Path(strName));
        } else {
            // A refused file shows exactly one error and leaves the editor as it was: empty and
            // still New.
            QCOMPARE(Edit().strlErrors, QStringList{QStringLiteral("Ungültiges Dateiformat !")});
            QCOMPARE(Edit().Text(), QString());
            QCOMPARE(Edit().FileName(), QStringLiteral("New"));
        }
    }

    void openAsksToSaveChangesFirst() {
        const QString strOld = Path(QStringLiteral("old.txt"));
        const QString strOther = Path(QStringLiteral("other.txt"));
        WriteBytes(strOld, "old");
        WriteBytes(strOther, "other");
        QVERIFY(Edit().LoadFromFile(strOld));
        // After loading, the cursor sits at the start, so typing x gives xold.
        QTest::keyClicks(Memo(), QStringLiteral("x"));
        QVERIFY(Edit().Changed());

        // "Ja": the changed text is saved before the other file comes.
        Edit().lisAnswers = {true};
        Edit().strOpenPath = strOther;
        Trigger("mnuOpen");
        QCOMPARE(Edit().strlQuestions.size(), 1);
        // The question names the file being left, between a fixed prefix and a fixed suffix.
        QVERIFY(Edit().strlQuestions.at(0).startsWith(QStringLiteral("Änderung in ")));
        QVERIFY(Edit().strlQuestions.at(0).contains(QStringLiteral("old.txt")));
        QVERIFY(Edit().strlQuestions.at(0).endsWith(QStringLiteral(" speichern ?")));
        // The yes saved the typed x into old.txt before other.txt was loaded.
        QCOMPARE(ReadBytes(strOld), QByteArray("xold"));
        QCOMPARE(Edit().Text(), QStringLiteral("other"));

        // "Nein": the changes are dropped.
        QTest::keyClicks(Memo(), QStringLiteral("y"));
        Edit().strOpenPath = strOld;
        Trigger("mnuOpen");
        // The second question had no queued answer, so it counted as no.
        QCOMPARE(Edit().strlQuestions.size(), 2);
        // other.txt keeps its bytes, the typed y is dropped, and old.txt is loaded with the x
        // saved earlier.
        QCOMPARE(ReadBytes(strOther), QByteArray("other"));
        QCOMPARE(Edit().Text(), QStringLiteral("xold"));
    }

    // A new text, with "yes" wanted only while the editor holds text.
    void newAsksBeforeClearing() {
        // With an empty editor, New clears without asking.
        Trigger("mnuNew");
        QVERIFY(Edit().strlQuestions.isEmpty());

        Memo()->setPlainText(QStringLiteral("keep"));
        Trigger("mnuNew"); // answered "no"
        QCOMPARE(Edit().strlQuestions, QStringList{QStringLiteral("Den Text wirklich löschen ?")});
        QCOMPARE(Edit().Text(), QStringLiteral("keep"));

        const QString strFile = Path(QStringLiteral("keep.txt"));
        // Saving first gives the editor a file name, so the checks below can show that New forgets
        // it.
        QVERIFY(Edit().SaveToFile(strFile));
        Edit().lisAnswers = {true};
        Trigger("mnuNew");
        QCOMPARE(Edit().Text(), QString());
        QVERIFY(!Edit().Changed());
        QCOMPARE(Edit().FileName(), QStringLiteral("New"));
        // The next save asks for a name instead of overwriting the old file.
        Memo()->setPlainText(QStringLiteral("new"));
        // An empty save path makes the dialog act as cancelled, so nothing is written anywhere.
        Edit().strSavePath.clear();
        Trigger("mnuSave");
        QCOMPARE(Edit().intSaveDialogs, 1);
        // keep.txt still holds the old text, because New dropped the file name instead of keeping
        // it.
        QCOMPARE(ReadBytes(strFile), QByteArray("keep"));
    }

    void closeAsksToSaveChanges() {
        Edit().show();
        Edit().close(); // unchanged: no question
        QVERIFY(Edit().strlQuestions.isEmpty());
        QVERIFY(!Edit().isVisible());

        Edit().show();
        QTest::keyClicks(Memo(), QStringLiteral("abc"));
        // "Ja" but the save dialog is cancelled: the window stays with its text.
        Edit().lisAnswers = {true};
        // close() returns false because the cancelled dialog stopped the save, so the window
        // refuses to close.
        QVERIFY(!Edit().close());
        // While the text was never saved, the question uses the name New.
        QCOMPARE(Edit().strlQuestions, QStringList{QStringLiteral("Änderung in New speichern ?")});
        QVERIFY(Edit().isVisible());
        QVERIFY(Edit().Changed());

        // "Ja" and a file name: saved, then closed.
        Edit().lisAnswers = {true};
        Edit().strSavePath = Path(QStringLiteral("closed.txt"));
        // The queued yes together with a save path lets the save succeed, and the close goes
        // through.
        QVERIFY(Edit().close());
        QVERIFY(!Edit().isVisible());
        QCOMPARE(ReadBytes(Edit().strSavePath), QByteArray("abc"));

        // "Nein": closed, the text stays in the editor.
        Edit().show();
        QTest::keyClicks(Memo(), QStringLiteral("d"));
        // Exit closes like the window's own close; its question is the third one and, with no
        // answer queued, counts as no.
        Trigger("mnuExit");
        QCOMPARE(Edit().strlQuestions.size(), 3);
        QVERIFY(!Edit().isVisible());
        // Closing hides the window without clearing it, so the unsaved text stays in the editor.
        QCOMPARE(Edit().Text(), QStringLiteral("abcd"));
    }

    void failedSaveKeepsTheChange() {
        Memo()->setPlainText(QStringLiteral("text"));
        // The folder does not exist, so writing fails: one error is shown, and the changed flag
        // and the New name both stay.
        QVERIFY(!Edit().SaveToFile(Path(QStringLiteral("missing/folder/x.txt"))));
        QCOMPARE(Edit().strlErrors.size(), 1);
        QVERIFY(Edit().Changed());
        QCOMPARE(Edit().FileName(), QStringLiteral("New"));
    }

    void commentMarksEveryLine_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strExpected");
        // An empty text stays empty, every line including an empty one gets "> ", and a final line
        // break adds no marker after it.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one line") << QStringLiteral("hallo") << QStringLiteral("> hallo");
        QTest::newRow("empty lines") << QStringLiteral("a\n\nb") << QStringLiteral("> a\n> \n> b");
        QTest::newRow("final break") << QStringLiteral("a\nb\n") << QStringLiteral("> a\n> b\n");
    }
    void commentMarksEveryLine() {
        QFETCH(QString, strText);
        QFETCH(QString, strExpected);
        Memo()->setPlainText(strText);
        // Saving first clears the changed flag, so the check below sees only the change made by
        // commenting.
        QVERIFY(Edit().SaveToFile(Path(QStringLiteral("c.txt"))));
        Trigger("mnuComment");
        QCOMPARE(Edit().Text(), strExpected);
        // Commenting an empty text changes nothing, so the flag stays false for that row.
        QCOMPARE(Edit().Changed(), !strText.isEmpty());
    }

    void strToEditAppendsAndShows() {
        QVERIFY(!Edit().isVisible());
        // StrToEdit shows the hidden window and puts the text into the empty editor.
        Edit().StrToEdit(QStringLiteral("first"));
        QVERIFY(Edit().isVisible());
        QCOMPARE(Edit().Text(), QStringLiteral("first"));
        // Later calls append directly after the current text and turn CR LF into LF, so "first"
        // plus "second\r\nthird\r\n" gives first, second, third on separate lines with a final
        // break.
        Edit().StrToEdit(QStringLiteral("second\r\nthird\r\n"));
        QCOMPARE(Edit().Text(), QStringLiteral("first\nsecond\nthird\n"));
        Edit().StrToEdit(QStringLiteral("fourth"));
        QCOMPARE(Edit().Text(), QStringLiteral("first\nsecond\nthird\nfourth"));
        // Appended text counts as a change to be saved.
        QVERIFY(Edit().Changed());
    }

    void activationReportsTheEditor() {
        QSignalSpy spyActive(&Edit(), &TfrmEdit::TerminalWindowActivated);
        QEvent evtActivate(QEvent::WindowActivate);
        // A synthetic activation event is delivered straight to the editor, with no real window
        // manager involved.
        QApplication::sendEvent(&Edit(), &evtActivate);
        QCOMPARE(spyActive.size(), 1);
        // The editor reports itself with the value 3 as the signal's only argument.
        QCOMPARE(spyActive.at(0).at(0).value<std::uint8_t>(), std::uint8_t(3));
    }

    void wordWrapSetsTheRightMargin() {
        // Wrapping is by a fixed column count, not by pixel width.
        QCOMPARE(Memo()->lineWrapMode(), QTextEdit::FixedColumnWidth);
        Edit().SetWordWrap(40);
        QCOMPARE(Memo()->lineWrapColumnOrWidth(), 40);
        // SetWordWrap clamps its value to the range 10 to 80: 40 stays 40, 5 becomes 10 and 200
        // becomes 80.
        Edit().SetWordWrap(5);
        QCOMPARE(Edit().WordWrap(), 10);
        Edit().SetWordWrap(200);
        QCOMPARE(Memo()->lineWrapColumnOrWidth(), 80);
    }
};

QTEST_MAIN(TstTfrmEdit)
#include "tst_TfrmEdit.moc"
