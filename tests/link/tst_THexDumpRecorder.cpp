/*
 * Checks that THexDumpRecorder turns bytes into dump lines: each block with a comment starts with
 * a three-line frame of 55 columns, then each line holds a six-digit counter and up to 16 hex
 * codes, with the characters from column 57 on. It also checks that the counter runs on across
 * blocks and Clear, that bytes sent without a comment fill the last line first, that nothing is
 * recorded while recording is off, and that SaveToFile writes the lines out. LinesAdded is counted
 * with a spy.
 */
#include "link/THexDumpRecorder.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Top and bottom line of each comment frame, 55 columns wide.
const QString kFrame(55, QLatin1Char('='));

// Consecutive byte values from intFrom on; for example Bytes(0x30, 3) gives "012".
QByteArray Bytes(int intFrom, int intCount) {
    QByteArray bytData;
    for (int n = 0; n < intCount; ++n) {
        bytData.append(char(intFrom + n));
    }
    return bytData;
}
} // namespace

class TstHexDumpRecorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keeps QStandardPaths away from the user's real folders while the tests run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void twentyByteBlock() {
        THexDumpRecorder rec;
        QSignalSpy spyAdded(&rec, &THexDumpRecorder::LinesAdded);
        rec.SetRecording(true);
        // The 20 bytes fill one line of 16 and start a second with 4, so the 3 frame lines plus 2
        // data lines make 5 lines.
        QByteArray bytBlock = QByteArray("ABCDEFGHIJKLMNO") + char(0x1B) + "xyz" + char(0xE4);
        QCOMPARE(bytBlock.size(), 20);
        rec.AddStr(bytBlock, QStringLiteral("%1 bytes follows...").arg(bytBlock.size()));
        const QStringList lisLines = rec.Lines();
        QCOMPARE(lisLines.size(), 5);
        QCOMPARE(lisLines[0], kFrame);
        // The width works out as "= " (2) + comment (19) + 33 blanks + "=" (1) = 55.
        QCOMPARE(lisLines[1], QStringLiteral("= 20 bytes follows...") + QString(33, ' ') + "=");
        QCOMPARE(lisLines[1].size(), 55);
        QCOMPARE(lisLines[2], kFrame);
        // Counter, codes padded to 57 columns, the characters from column 58; ESC shows as ".".
        QCOMPARE(lisLines[3], QStringLiteral("000000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F "
                                             "1B  ABCDEFGHIJKLMNO."));
        QCOMPARE(lisLines[3].indexOf("ABC"), 57);
        // "000001: 78 79 7A E4" is 19 characters, and the 38 blanks bring the characters to column
        // 57, as in a full line.
        QCOMPARE(lisLines[4], QStringLiteral("000001: 78 79 7A E4") + QString(38, ' ') + "xyz.");
        QCOMPARE(spyAdded.count(), 1);
    }

    void shownCharacters_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ESC") << 0x1B << "1B"
                             << ".";
        QTest::newRow("A") << 0x41 << "41"
                           << "A";
        QTest::newRow("NUL") << 0x00 << "00"
                             << ".";
        QTest::newRow("blank") << 0x20 << "20"
                               << " ";
        QTest::newRow("tilde") << 0x7E << "7E"
                               << "~";
        QTest::newRow("DEL") << 0x7F << "7F"
                             << ".";
        QTest::newRow("255") << 0xFF << "FF"
                             << ".";
    }
    void shownCharacters() {
        QFETCH(int, code);
        QFETCH(QString, hex);
        QFETCH(QString, shown);
        THexDumpRecorder rec;
        rec.SetRecording(true);
        rec.AddStr(QByteArray(1, char(code)), QStringLiteral("x"));
        // One byte makes a line of 8 + 2 + 47 = 57 characters before the character column, the
        // same as in a full line.
        QCOMPARE(rec.Lines().last(), QStringLiteral("000000: ") + hex + QString(47, ' ') + shown);
    }

    void counterRunsOnAcrossBlocksAndClear() {
        THexDumpRecorder rec;
        rec.SetRecording(true);
        rec.AddStr(Bytes(0x30, 20), QStringLiteral("a"));
        rec.AddStr(Bytes(0x30, 3), QStringLiteral("b"));
        QVERIFY(rec.Lines().last().startsWith(QStringLiteral("000002: 30 31 32 ")));
        rec.Clear();
        QVERIFY(rec.Lines().isEmpty());
        // Clear empties the lines but keeps the counter, so the next line is 000003 and
        // LineCounter gives 4.
        rec.AddStr(Bytes(0x30, 1), QStringLiteral("c"));
        QVERIFY(rec.Lines().last().startsWith(QStringLiteral("000003: 30 ")));
        QCOMPARE(rec.LineCounter(), 4);
    }

    void appendRuleFillsTheLastLine() {
        THexDumpRecorder rec;
        rec.SetRecording(true);
        rec.AddStr(Bytes(0x41, 4), QStringLiteral("head"));
        // Without a comment, bytes continue the last line until it holds 16.
        rec.AddStr(Bytes(0x45, 11));
        rec.AddChar('P');
        // Frame (3) plus one data line makes 4: the 4 + 11 + 1 bytes exactly fill the first data
        // line.
        QCOMPARE(rec.Lines().size(), 4);
        QCOMPARE(rec.Lines().last(), QStringLiteral("000000: 41 42 43 44 45 46 47 48 49 4A 4B 4C "
                                                    "4D 4E 4F 50  ABCDEFGHIJKLMNOP"));
        rec.AddChar('Q');
        QCOMPARE(rec.Lines().size(), 5);
        QCOMPARE(rec.Lines().last(), QStringLiteral("000001: 51") + QString(47, ' ') + "Q");
        // A comment longer than the frame is kept whole.
        const QString strLong(60, QLatin1Char('c'));
        rec.AddStr("Z", strLong);
        // "= " + 60 characters + "=" is 63 characters, wider than the frame, with no padding; it
        // is third from the end because one frame line and one data line follow.
        QCOMPARE(rec.Lines().at(rec.Lines().size() - 3), "= " + strLong + "=");
        QVERIFY(rec.Lines().last().startsWith(QStringLiteral("000002: 5A")));
    }

    // Recording starts off, so nothing is stored, no signal is sent and the counter stays at 0.
    void nothingWhileRecordingIsOff() {
        THexDumpRecorder rec;
        QSignalSpy spyAdded(&rec, &THexDumpRecorder::LinesAdded);
        rec.AddStr("abc", QStringLiteral("x"));
        rec.AddChar('a');
        QVERIFY(rec.Lines().isEmpty());
        QCOMPARE(spyAdded.count(), 0);
        QCOMPARE(rec.LineCounter(), 0);
    }

    void savesTheList() {
        QTemporaryDir tmp;
        THexDumpRecorder rec;
        rec.SetRecording(true);
        rec.AddStr("AB", QStringLiteral("c"));
        const QString strPath = tmp.filePath("dump.txt");
        QVERIFY(rec.SaveToFile(strPath));
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds every line ended by CR LF, compared as Latin-1 text; a path into a
        // missing folder makes SaveToFile return false.
        QCOMPARE(QString::fromLatin1(file.readAll()), rec.Lines().join("\r\n") + "\r\n");
        QVERIFY(!rec.SaveToFile(tmp.filePath("no/such/folder/dump.txt")));
    }
};

// The recorder needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstHexDumpRecorder)
#include "tst_THexDumpRecorder.moc"
