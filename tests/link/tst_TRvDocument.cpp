/*
 * Checks TRvDocument, which writes styled text into a QTextDocument: it interprets control
 * characters, starts or continues lines, trims old lines depending on what the attached view
 * reports, saves and loads its contents, and can hold writes back for a delay on a TAfuClock.
 * TFakeView takes the IRvView role with answers the tests set and a scroll counter. Lines and Runs
 * turn a document into plain lines or colour runs so results compare as string lists.
 */
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "support/TAfuClock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// HasSelection forwards to a cursor a test may attach, and each ScrollToEnd call is counted.
class TFakeView : public IRvView {
public:
    bool bolShowsEnd = true;
    QTextCursor* pSelection = nullptr;
    int intScrolls = 0;
    bool ShowsEnd() const override { return bolShowsEnd; }
    bool HasSelection() const override {
        return pSelection != nullptr && pSelection->hasSelection();
    }
    void ScrollToEnd() override { ++intScrolls; }
};

// Splitting on U+2029 and '\n' alike gives one entry per line whichever separator the text
// carries.
QStringList Lines(const QTextDocument& doc) {
    return doc.toPlainText().split(QChar(0x2029)).join('\n').split('\n');
}

// The text as runs of one colour, line by line: "text@#rrggbb".
QStringList Runs(const QTextDocument& doc) {
    QStringList lisRuns;
    // Each block is one line and each fragment a run of one format, so equal text in different
    // colours compares as different.
    for (QTextBlock blk = doc.begin(); blk.isValid(); blk = blk.next()) {
        QString strLine;
        for (auto it = blk.begin(); !it.atEnd(); ++it) {
            strLine += it.fragment().text() + '@' +
                       it.fragment().charFormat().foreground().color().name() + ' ';
        }
        lisRuns << strLine;
    }
    return lisRuns;
}
} // namespace

class TstRvDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each write is "paragraph|text", split at the first '|' and sent with style 2 and trim 0;
    // paragraph 0 starts a new line unless the current one is empty, -1 continues it.
    void controlCharactersAndLines_data() {
        QTest::addColumn<QStringList>("writes"); // "paragraph|text"
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("lf and bel dropped, cr ends line")
            << QStringList{"-1|AB\aC\nD\rF"} << QStringList{"ABCD", "F"};
        QTest::newRow("backspace deletes last shown character")
            << QStringList{"-1|ABC", "-1|\b\bX"} << QStringList{"AX"};
        QTest::newRow("backspace at line start keeps the line break")
            << QStringList{"-1|AB\r\bC"} << QStringList{"AB", "C"};
        QTest::newRow("continue current line")
            << QStringList{"-1|AB", "-1|CD"} << QStringList{"ABCD"};
        QTest::newRow("paragraph starts a new line")
            << QStringList{"-1|AB", "0|CD"} << QStringList{"AB", "CD"};
        QTest::newRow("paragraph after cr uses the empty line")
            << QStringList{"-1|AB\r", "0|CD"} << QStringList{"AB", "CD"};
        QTest::newRow("message pane form")
            << QStringList{"0|\r\nLINE1", "0|\r\nLINE2"} << QStringList{"", "LINE1", "LINE2"};
    }
    void controlCharactersAndLines() {
        QFETCH(QStringList, writes);
        QFETCH(QStringList, lines);
        QTextDocument doc;
        TRvStyleSheet styles;
        TRvDocument view(doc, styles);
        for (const QString& w : writes) {
            const int intSep = w.indexOf('|');
            // The values go to AddRvText as text, style, trim mode and paragraph; toInt turns "-1"
            // and "0" into the paragraph value.
            view.AddRvText(w.mid(intSep + 1), 2, 0, w.left(intSep).toInt());
        }
        QCOMPARE(Lines(doc), lines);
    }

    // Trim 1 removes an empty last line before writing and trim 2 after writing; trim 3 with a
    // lone CR leaves the lines unchanged.
    void trimModesRemoveAnEmptyLastLine() {
        QTextDocument doc;
        TRvStyleSheet styles;
        TRvDocument view(doc, styles);
        view.AddRvText("A\r", 0);
        view.AddRvText("B", 0, 1); // empty last line removed first: B continues A's line
        QCOMPARE(Lines(doc), QStringList{"AB"});
        view.AddRvText("C\r", 0, 2); // removed after writing
        QCOMPARE(Lines(doc), QStringList{"ABC"});
        view.AddRvText("\r", 0, 3);
        QCOMPARE(Lines(doc), QStringList{"ABC"});
    }

    // Style 3 takes the colour set on the sheet, style 4 keeps the sheet's own format; positions 1
    // and 3 read the characters "r" and "t", since charFormat reports the character before the
    // cursor.
    void textTakesTheStyleColour() {
        QTextDocument doc;
        TRvStyleSheet styles;
        styles.SetColor(3, QColor(1, 2, 3));
        TRvDocument view(doc, styles);
        view.AddRvText("rx", 3);
        view.AddRvText("tx", 4);
        QTextCursor cursor(&doc);
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(1, 2, 3));
        cursor.setPosition(3);
        QCOMPARE(cursor.charFormat().foreground().color(), styles.Format(4).foreground().color());
    }

    // With the view at its end, 1000 CR-ended lines are trimmed to between kKeepLines and
    // kKeepLines plus kTrimSlack, the newest kept, and every write scrolls.
    void keepsAboutThreeHundredLinesWhileAtTheEnd() {
        QTextDocument doc;
        TRvStyleSheet styles;
        TRvDocument view(doc, styles);
        TFakeView fake;
        view.SetView(&fake);
        for (int n = 0; n < 1000; ++n) {
            view.AddRvText(QString("line %1\r").arg(n), 2);
        }
        QVERIFY(view.LineCount() >= TRvDocument::kKeepLines);
        QVERIFY(view.LineCount() <= TRvDocument::kKeepLines + TRvDocument::kTrimSlack);
        QVERIFY(doc.toPlainText().contains("line 999"));
        QVERIFY(!doc.toPlainText().contains("line 600\n"));
        QVERIFY(fake.intScrolls >= 1000);
    }

    // With the view scrolled up nothing is trimmed before kHardLimit: 1000 lines plus the empty
    // line after the last CR make 1001, and nothing scrolls.
    void scrolledUpViewKeepsItsLinesUpToTheHardLimit() {
        QTextDocument doc;
        TRvStyleSheet styles;
        TRvDocument view(doc, styles);
        TFakeView fake;
        fake.bolShowsEnd = false;
        view.SetView(&fake);
        for (int n = 0; n < 1000; ++n) {
            view.AddRvText(QString("line %1\r").arg(n), 2);
        }
        QCOMPARE(view.LineCount(), 1001);
        QCOMPARE(fake.intScrolls, 0);
        // kHardLimit more lines push past the limit, so the hard trim must engage.
        for (int n = 0; n < TRvDocument::kHardLimit; ++n) {
            view.AddRvText("x\r", 2);
        }
        QVERIFY(view.LineCount() <= TRvDocument::kHardLimit + TRvDocument::kTrimSlack);
    }

    void selectionSurvivesTheTrim() {
        QTextDocument doc;
        TRvStyleSheet styles;
        TRvDocument view(doc, styles);
        TFakeView fake;
        view.SetView(&fake);
        for (int n = 0; n < 320; ++n) {
            view.AddRvText(QString("line %1\r").arg(n), 2);
        }
        QTextCursor selection(&doc);
        // A QTextCursor tracks edits to its document, so the later comparison shows the trim
        // removed lines without cutting into the selected one.
        selection.setPosition(doc.findBlockByNumber(310).position());
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QCOMPARE(selection.selectedText(), QString("line 310"));
        fake.pSelection = &selection;
        const int intScrolls = fake.intScrolls;
        for (int n = 0; n < 40; ++n) {
            view.AddRvText("more\r", 2);
        }
        QVERIFY(view.LineCount() <= TRvDocument::kKeepLines + TRvDocument::kTrimSlack);
        QCOMPARE(selection.selectedText(), QString("line 310"));
        QCOMPARE(fake.intScrolls, intScrolls); // a selection keeps the view where it is
    }

    // Saves 400 lines with non-ASCII letters and loads them elsewhere: only the newest kKeepLines
    // return, as a tail of the saved text and in style 2's colour. Three contents that are not a
    // saved document must each fail and leave the document empty; a missing file must fail too.
    void contentsSurviveAFileAndDamagedFilesLeaveItEmpty() {
        QTemporaryDir tmp;
        TRvStyleSheet styles;
        QTextDocument docOut;
        TRvDocument viewOut(docOut, styles);
        for (int n = 0; n < 400; ++n) {
            viewOut.AddRvText(QString("\r\nline %1 äö").arg(n), 2, 0, 0);
        }
        const QString strPath = tmp.path() + "/Msg.dat";
        QVERIFY(viewOut.SaveToFile(strPath));

        QTextDocument docIn;
        TRvDocument viewIn(docIn, styles);
        QVERIFY(viewIn.LoadFromFile(strPath));
        // The newest lines come back, no more than a view at its end keeps.
        QVERIFY(docOut.toPlainText().endsWith(docIn.toPlainText()));
        QVERIFY(docIn.toPlainText().contains("line 399 äö"));
        QCOMPARE(viewIn.LineCount(), TRvDocument::kKeepLines);
        QTextCursor cursor(&docIn);
        cursor.movePosition(QTextCursor::End);
        // Right from the start of the last line puts the cursor after its first character, whose
        // format charFormat then reports.
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::Right);
        QCOMPARE(cursor.charFormat().foreground().color(), styles.Format(2).foreground().color());

        const QList<QByteArray> lisDamaged{QByteArray("\xff\xfe\x00garbage", 10),
                                           QByteArray("plain text, no markup"), QByteArray()};
        for (const QByteArray& bytDamaged : lisDamaged) {
            QFile file(strPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytDamaged);
            file.close();
            // Text is added first so the empty document afterwards is the failed load's doing.
            viewIn.AddRvText("old", 2);
            QVERIFY(!viewIn.LoadFromFile(strPath));
            QVERIFY(docIn.isEmpty());
        }
        QVERIFY(!viewIn.LoadFromFile(tmp.path() + "/missing.dat"));
    }

    // Writes held back and written together give the same lines, runs and styles as writes
    // made one by one: received and echoed text interleaved, BS across a change of style and
    // across writes, CR line ends, and writes that start a paragraph or remove an empty line.
    void heldWritesGiveTheSameTextAsSingleWrites() {
        // One write: text, style, trim mode and paragraph value, passed to AddRvText in that
        // order.
        struct TWrite {
            const char* strText;
            int intStyle;
            int intTrim;
            int intParagraph;
        };
        // For example "tnx" then "\b\bx" leaves "tx", and "\b\b\bQ" removes both letters across
        // the change of style while the third BS stops at the line start, so "Q" and "rx" form the
        // line "Qrx".
        const QList<TWrite> lisWrites{
            {"cq de ab", 3, 0, -1}, {"c\r", 3, 0, -1},  {"tnx", 4, 0, -1},    {"\b\bx", 4, 0, -1},
            {"\b\b\bQ", 3, 0, -1},  {"rx", 3, 0, -1},   {"\n\a\r", 3, 0, -1}, {"\r", 4, 0, -1},
            {"msg", 2, 1, 0},       {"more", 3, 0, -1}, {"\r", 3, 2, -1},     {"\rnext", 4, 3, -1},
            {"", 3, 0, 0},          {"end", 3, 0, -1},  {"\b", 4, 0, -1},     {"D\rE", 4, 0, -1}};
        TRvStyleSheet styles;
        styles.SetColor(2, QColor(1, 1, 1));
        styles.SetColor(3, QColor(3, 3, 3));
        styles.SetColor(4, QColor(4, 4, 4));
        QTextDocument docSingle;
        TRvDocument viewSingle(docSingle, styles);
        TAfuClock clock;
        QTextDocument docHeld;
        TRvDocument viewHeld(docHeld, styles);
        // No event loop runs below: the delay cannot end on its own.
        viewHeld.SetWriteDelay(clock, 60000);
        for (const TWrite& recWrite : lisWrites) {
            const QString strText = QString::fromLatin1(recWrite.strText);
            viewSingle.AddRvText(strText, recWrite.intStyle, recWrite.intTrim,
                                 recWrite.intParagraph);
            viewHeld.AddRvText(strText, recWrite.intStyle, recWrite.intTrim, recWrite.intParagraph);
        }
        QVERIFY(viewHeld.HasHeldText());
        QVERIFY(docHeld.isEmpty());
        // Document() writes the held text first, which is why docHeld is empty before this line
        // and filled after it; the runs must match colour by colour.
        QCOMPARE(Runs(viewHeld.Document()), Runs(docSingle));
        QCOMPARE(Lines(docHeld), (QStringList{"cq de abc", "Qrx", "msgmore", "nextenD", "E"}));
    }

    // What reads or changes the document writes the held text first; clearing drops it.
    void heldTextIsWrittenBeforeTheDocumentIsUsed() {
        QTemporaryDir tmp;
        TRvStyleSheet styles;
        TAfuClock clock;
        QTextDocument doc;
        TRvDocument view(doc, styles);
        view.SetWriteDelay(clock, 60000);

        view.AddRvText("one\rtwo", 3);
        // LineCount writes the held "one\rtwo" first, giving two lines.
        QCOMPARE(view.LineCount(), 2);
        view.AddRvText("old", 3);
        view.AddRvText("echo", 4);
        // Clear drops "old" and "echo" that were still held, so only "new" remains.
        view.Clear();
        view.AddRvText("new", 3);
        QCOMPARE(view.Document().toPlainText(), QString("new"));

        view.AddRvText("\rsaved", 4);
        const QString strPath = tmp.path() + "/Rx.dat";
        // Saving writes the held "\rsaved" first, so the file holds both lines.
        QVERIFY(view.SaveToFile(strPath));
        QTextDocument docIn;
        TRvDocument viewIn(docIn, styles);
        QVERIFY(viewIn.LoadFromFile(strPath));
        QCOMPARE(docIn.toPlainText(), QString("new\nsaved"));

        // Loading replaces what was held as well.
        view.AddRvText("held", 3);
        QVERIFY(view.LoadFromFile(strPath));
        QCOMPARE(doc.toPlainText(), QString("new\nsaved"));

        // A burst is written once enough text waits, without waiting for the delay.
        view.AddRvText(QString(TRvDocument::kMaxHeldChars, 'x'), 3);
        QVERIFY(!view.HasHeldText());
        QCOMPARE(doc.toPlainText(), "new\nsaved" + QString(TRvDocument::kMaxHeldChars, 'x'));
    }

    // Held text reaches the document by itself after the delay (program time on the clock).
    void heldTextIsWrittenAfterTheDelay() {
        TRvStyleSheet styles;
        TAfuClock clock;
        clock.SetScale(0.01);
        QTextDocument doc;
        TRvDocument view(doc, styles);
        // The 50 ms delay runs on the scaled clock; QTRY_COMPARE spins the event loop until the
        // held text appears, after which nothing is held.
        view.SetWriteDelay(clock, 50);
        view.AddRvText("rx ", 3);
        view.AddRvText("echo", 4);
        QVERIFY(doc.isEmpty());
        QTRY_COMPARE(doc.toPlainText(), QString("rx echo"));
        QVERIFY(!view.HasHeldText());
    }
};

QTEST_MAIN(TstRvDocument)
#include "tst_TRvDocument.moc"
