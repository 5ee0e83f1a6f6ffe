#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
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

QStringList Lines(const QTextDocument& doc) {
    return doc.toPlainText().split(QChar(0x2029)).join('\n').split('\n');
}
} // namespace

class TstRvDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
            view.AddRvText(w.mid(intSep + 1), 2, 0, w.left(intSep).toInt());
        }
        QCOMPARE(Lines(doc), lines);
    }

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
            viewIn.AddRvText("old", 2);
            QVERIFY(!viewIn.LoadFromFile(strPath));
            QVERIFY(docIn.isEmpty());
        }
        QVERIFY(!viewIn.LoadFromFile(tmp.path() + "/missing.dat"));
    }
};

QTEST_MAIN(TstRvDocument)
#include "tst_TRvDocument.moc"
