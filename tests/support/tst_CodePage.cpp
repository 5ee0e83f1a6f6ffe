/*
 * Checks the conversion between Windows-1252 bytes and Unicode characters in both directions.
 * Single-character functions are compared with the bulk string functions, so the two must agree.
 * Characters with no byte must fall back to '?', and DosToAnsi must move seven DOS bytes to their
 * Windows-1252 counterparts and leave every other byte alone.
 */
#include "support/CodePage.h"

#include <QSet>
#include <QtTest>

using namespace CodePage;

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void byteToChar_data();
    void byteToChar();
    void charsWithoutByte_data();
    void charsWithoutByte();
    void dosToAnsi();
};

// Decoding all 256 bytes must give 256 different characters, so no two bytes share a character.
// Encoding them must give the same bytes back. Each decoded character must also report that it has
// a byte.
void TestCodePage::everyByteRoundTrips() {
    QByteArray bytAll;
    for (int n = 0; n < 256; ++n) {
        bytAll.append(char(n));
    }
    const QString strText = Cp1252ToUnicode(bytAll);
    QCOMPARE(strText.size(), 256);
    QCOMPARE(UnicodeToCp1252(strText), bytAll);
    QSet<char16_t> setChars;
    for (const QChar chrChar : strText) {
        setChars.insert(chrChar.unicode());
        QVERIFY(HasCp1252(chrChar));
    }
    QCOMPARE(setChars.size(), 256);
    for (int n = 0; n < 256; ++n) {
        QCOMPARE(quint8(CharToCp1252(Cp1252ToChar(quint8(n)))), quint8(n));
    }
}

// Rows cover ASCII, the 0x80 to 0x9F range where this code page differs from Latin-1, the five
// undefined bytes there, which map straight to the matching C1 code point, and bytes above 0x9F,
// which equal their code point.
void TestCodePage::byteToChar_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");

    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("nul") << 0x00 << 0x00;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("low quote") << 0x84 << 0x201E;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("Z caron") << 0x8E << 0x017D;
    QTest::newRow("right quote") << 0x94 << 0x201D;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("undefined 81") << 0x81 << 0x0081;
    QTest::newRow("undefined 8D") << 0x8D << 0x008D;
    QTest::newRow("undefined 8F") << 0x8F << 0x008F;
    QTest::newRow("undefined 90") << 0x90 << 0x0090;
    QTest::newRow("undefined 9D") << 0x9D << 0x009D;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("a umlaut") << 0xE4 << 0x00E4;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void TestCodePage::byteToChar() {
    QFETCH(int, byte);
    QFETCH(int, code);
    QCOMPARE(int(Cp1252ToChar(quint8(byte)).unicode()), code);
    QCOMPARE(Cp1252ToUnicode(QByteArray(1, char(byte))), QString(QChar(char16_t(code))));
    QCOMPARE(UnicodeToCp1252(QString(QChar(char16_t(code)))), QByteArray(1, char(byte)));
}

void TestCodePage::charsWithoutByte_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // U+0080 and U+009F get no byte because bytes 0x80 and 0x9F already decode to the euro sign
    // and Y diaeresis.
    QTest::newRow("control 80 has no byte") << QString(QChar(0x0080)) << QByteArray("?");
    QTest::newRow("control 9F has no byte") << QString(QChar(0x009F)) << QByteArray("?");
    QTest::newRow("A macron") << QString(QChar(0x0100)) << QByteArray("?");
    QTest::newRow("ideograph between") << "a" + QString(QChar(0x4E2D)) + "b" << QByteArray("a?b");
    QTest::newRow("surrogate pair is one character")
        << "x" + QString::fromUcs4(U"\U0001F600") + "y" << QByteArray("x?y");
    QTest::newRow("lone high surrogate") << "x" + QString(QChar(0xD83D)) + "y" << QByteArray("x?y");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QByteArray("?");
}

void TestCodePage::charsWithoutByte() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(UnicodeToCp1252(text), bytes);
    // Only characters above 0x7F are checked one by one, so the ASCII letters around them are
    // skipped. Each half of a surrogate pair must fail on its own.
    for (const QChar chrChar : text) {
        if (chrChar.unicode() > 0x7F) {
            QVERIFY(!HasCp1252(chrChar));
            QCOMPARE(CharToCp1252(chrChar), '?');
        }
    }
}

void TestCodePage::dosToAnsi() {
    const QByteArray bytDos("\x84\x8E\x94\x99\x81\x9A\xE1");
    QCOMPARE(DosToAnsi(bytDos), QByteArray("\xE4\xC4\xF6\xD6\xFC\xDC\xDF"));
    QCOMPARE(Cp1252ToUnicode(DosToAnsi(bytDos)), QString::fromUtf8("äÄöÖüÜß"));
    // Every other byte stays as it is.
    QByteArray bytOthers;
    for (int n = 0; n < 256; ++n) {
        if (!bytDos.contains(char(n))) {
            bytOthers.append(char(n));
        }
    }
    // 256 minus the seven mapped bytes leaves 249, which also proves the seven are distinct.
    QCOMPARE(bytOthers.size(), 249);
    QCOMPARE(DosToAnsi(bytOthers), bytOthers);
    QCOMPARE(DosToAnsi(QByteArray()), QByteArray());
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_CodePage.moc"
