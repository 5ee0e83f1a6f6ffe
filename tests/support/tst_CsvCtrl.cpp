/*
 * Checks the helpers for semicolon-separated records: reading fields with quote rules, replacing,
 * deleting and appending fields, padding a table to a column count, case-blind key lookup in a
 * sorted table, sorted insertion, and an escape scheme for field text. Many tests check one
 * function against another: GetField against GetFields, FindKeyRange against a linear scan over
 * RecordKey, and UnescapeText against EscapeText. A change to the parser therefore shows up in
 * several places.
 */
#include "support/CsvCtrl.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CsvCtrl;

class TestCsvCtrl : public QObject {
    Q_OBJECT

private slots:
    void getField_data();
    void getField();
    void getFieldsMatchesGetField();
    void setField_data();
    void setField();
    void deleteField_data();
    void deleteField();
    void appendField();
    void normaliseTable();
    void findKeyRangeCaseVariants();
    void findKeyRangeAgainstLinearScan();
    void insertSortedKeepsOrder();
    void escapeText_data();
    void escapeText();
    void escapeRoundTrip();
    void unescapeLenient_data();
    void unescapeLenient();
};

// A quote opens a quoted field only at the field's start. Elsewhere a single quote is kept as text
// and a doubled one reads as one quote. Text after a closing quote joins the field, and an
// unterminated quote runs to the end of the record.
void TestCsvCtrl::getField_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first") << "a;b;c" << 0 << "a";
    QTest::newRow("last") << "a;b;c" << 2 << "c";
    QTest::newRow("beyond") << "a;b" << 3 << "";
    QTest::newRow("negative") << "a;b" << -1 << "";
    QTest::newRow("quoted separator") << "x;\"p;q\";y" << 1 << "p;q";
    QTest::newRow("after quoted separator") << "x;\"p;q\";y" << 2 << "y";
    QTest::newRow("doubled quote") << "\"a\"\"b\";c" << 0 << "a\"b";
    QTest::newRow("doubled quote bare") << "a\"\"b;c" << 0 << "a\"b";
    QTest::newRow("single quote bare") << "ab\"c;d" << 0 << "ab\"c";
    QTest::newRow("after single quote bare") << "ab\"c;d" << 1 << "d";
    // Four quotes read as an opening quote, a doubled quote that gives one quote, and a closing
    // quote, so the field is a single quote character.
    QTest::newRow("only a quote") << "\"\"\"\"" << 0 << "\"";
    QTest::newRow("empty quoted") << "\"\";b" << 0 << "";
    // The record is trimmed as a whole, but blanks inside a field are kept, as the next row shows.
    QTest::newRow("record trimmed") << "  a;b \t" << 1 << "b";
    QTest::newRow("inner blanks kept") << "a; b ;c" << 1 << " b ";
    QTest::newRow("unterminated quote") << "a;\"b;c" << 1 << "b;c";
    QTest::newRow("nothing after unterminated") << "a;\"b;c" << 2 << "";
    QTest::newRow("text after closing quote") << "\"ab\"cd;e" << 0 << "abcd";
    QTest::newRow("field after closing quote") << "\"ab\"cd;e" << 1 << "e";
    QTest::newRow("empty trailing field") << "a;" << 1 << "";
    QTest::newRow("empty fields") << ";;x" << 2 << "x";
    QTest::newRow("empty record") << "" << 0 << "";
}

void TestCsvCtrl::getField() {
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(GetField(index, record), expected);
}

// For each record, reading up to two places past the last field must give an empty string, and
// every other index must match GetFields.
void TestCsvCtrl::getFieldsMatchesGetField() {
    const QStringList strlRecords = {"",      "a",          "a;\"b;c\";d", "\"x\"\"y\";;z;",
                                     "a;\"b", "\"ab\"cd;e", " ;x; ",       "\"\";\"\""};
    for (const QString& strRecord : strlRecords) {
        const QStringList strlFields = GetFields(strRecord);
        for (int n = 0; n < strlFields.size() + 2; ++n) {
            QCOMPARE(GetField(n, strRecord), n < strlFields.size() ? strlFields[n] : QString());
        }
    }
    QCOMPARE(GetFields("a;\"b;c\";d"), QStringList({"a", "b;c", "d"}));
}

// A replaced field keeps the old field's quoting unless the value needs quotes. It needs them when
// it holds a separator or a quote, or a blank at the start of the first field or the end of the
// last, where trimming the record would lose it.
void TestCsvCtrl::setField_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare stays bare") << "a;b;c" << 1 << "x"
                                     << "a;x;c";
    QTest::newRow("quoted stays quoted") << "\"a\";\"b\"" << 1 << "x\"y"
                                         << "\"a\";\"x\"\"y\"";
    QTest::newRow("first field") << "a;b" << 0 << "z"
                                 << "z;b";
    QTest::newRow("to empty") << "a;b;c" << 1 << ""
                              << "a;;c";
    QTest::newRow("bare with separator") << "a;b;c" << 1 << "p;q"
                                         << "a;\"p;q\";c";
    QTest::newRow("bare with quote") << "a;b" << 1 << "x\"y"
                                     << "a;\"x\"\"y\"";
    QTest::newRow("bare last with trailing blank") << "a;b" << 1 << "x "
                                                   << "a;\"x \"";
    QTest::newRow("bare first with leading blank") << "a;b" << 0 << " x"
                                                   << "\" x\";b";
    // Blanks inside an inner field survive without quotes because only the ends of the record are
    // trimmed.
    QTest::newRow("bare inner with blanks") << "a;b;c" << 1 << " x "
                                            << "a; x ;c";
    // The tail after the closing quote is dropped along with the old value, and the new value
    // stays quoted.
    QTest::newRow("quoted with tail") << "\"ab\"cd;e" << 0 << "z"
                                      << "\"z\";e";
    // Writing past the end pads with empty quoted fields. Index 3 on a two-field record adds one
    // empty field for index 2, then the quoted x.
    QTest::newRow("beyond the end") << "a;b" << 3 << "x"
                                    << "a;b;\"\";\"x\"";
    QTest::newRow("just beyond") << "a;b" << 2 << "x"
                                 << "a;b;\"x\"";
    QTest::newRow("record trimmed") << " a;b " << 1 << "x"
                                    << "a;x";
    // The last field ends inside its quote after a doubled quote, so it reads as b followed by a
    // quote. It is closed before the padding is added.
    QTest::newRow("beyond an open quote") << "a;\"b\"\"" << 3 << "x"
                                          << "a;\"b\"\"\";\"\";\"x\"";
}

// The result must match exactly, read back as the value at the index, and leave every other old
// field reading as before. A negative index returns only the trimmed record.
void TestCsvCtrl::setField() {
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    const QString strResult = SetField(index, record, value);
    QCOMPARE(strResult, expected);
    QCOMPARE(GetField(index, strResult), value);
    // The other fields read as before.
    const QStringList strlBefore = GetFields(record);
    for (int n = 0; n < strlBefore.size(); ++n) {
        if (n != index) {
            QCOMPARE(GetField(n, strResult), strlBefore[n]);
        }
    }
    QCOMPARE(SetField(-1, record, value), record.trimmed());
}

// A field is removed with one separator: the one after it, or for the last field the one before
// it. An index outside the record changes nothing. Field 1 of the unterminated row runs to the
// end, so deleting it leaves only a.
void TestCsvCtrl::deleteField_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("middle") << "a;b;c" << 1 << "a;c";
    QTest::newRow("first") << "a;b;c" << 0 << "b;c";
    QTest::newRow("last drops separator") << "a;b;c" << 2 << "a;b";
    QTest::newRow("quoted with separator") << "\"a;x\";b" << 0 << "b";
    QTest::newRow("empty field") << "a;;c" << 1 << "a;c";
    QTest::newRow("only field") << "a" << 0 << "";
    QTest::newRow("missing field") << "a;b" << 5 << "a;b";
    QTest::newRow("negative") << "a;b" << -1 << "a;b";
    QTest::newRow("unterminated quote") << "a;\"b;c" << 1 << "a";
}

void TestCsvCtrl::deleteField() {
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(DeleteField(index, record), expected);
}

// Appended values are quoted, a record of blanks counts as empty, and an open quote in the last
// field is closed first. The third value loses its surrounding blanks, since it reads back as p;q.
void TestCsvCtrl::appendField() {
    QString strRecord = AppendField("abc", "");
    QCOMPARE(strRecord, QString("\"abc\""));
    // Length 5 shows that no separator was put before the first field.
    QCOMPARE(strRecord.size(), 5);
    strRecord = AppendField("x\"y", strRecord);
    QCOMPARE(strRecord, QString("\"abc\";\"x\"\"y\""));
    strRecord = AppendField("  p;q \t", strRecord);
    QCOMPARE(GetFields(strRecord), QStringList({"abc", "x\"y", "p;q"}));
    QCOMPARE(AppendField("v", "   "), QString("\"v\""));
    QCOMPARE(AppendField("", "a"), QString("a;\"\""));
    // A last field without its closing quote is closed first and keeps its content.
    strRecord = AppendField("x", "a;\"b;c");
    QCOMPARE(strRecord, QString("a;\"b;c\";\"x\""));
    QCOMPARE(GetFields(strRecord), QStringList({"a", "b;c", "x"}));
}

// With 2, every record gets exactly three fields, indices 0 to 2. Short records are padded, the
// fourth field f is dropped, all fields are quoted, and the blanks around x are trimmed. A
// negative count leaves the table untouched.
void TestCsvCtrl::normaliseTable() {
    QStringList strlTable = {"a;b", "\"c\";d;e;f", "", "\" x \";\"y;z\""};
    NormaliseTable(strlTable, 2);
    QCOMPARE(strlTable, QStringList({"\"a\";\"b\";\"\"", "\"c\";\"d\";\"e\"", "\"\";\"\";\"\"",
                                     "\"x\";\"y;z\";\"\""}));

    QStringList strlUnchanged = {"a;b", "c"};
    NormaliseTable(strlUnchanged, -1);
    QCOMPARE(strlUnchanged, QStringList({"a;b", "c"}));
}

// Keys match without regard to case or surrounding blanks, and the range spans every case variant
// of a key. A prefix such as brav does not match. No match, or an empty table, gives -1 for both
// ends.
void TestCsvCtrl::findKeyRangeCaseVariants() {
    const QStringList strlTable = {"alpha;1", "Bravo;1", "bravo;2", "BRAVO;3", "charlie;1"};
    TKeyRange recRange = FindKeyRange("bravo", strlTable);
    QCOMPARE(recRange.intFirst, 1);
    QCOMPARE(recRange.intLast, 3);
    recRange = FindKeyRange(" BrAvO ", strlTable);
    QCOMPARE(recRange.intFirst, 1);
    QCOMPARE(recRange.intLast, 3);
    recRange = FindKeyRange("ALPHA", strlTable);
    QCOMPARE(recRange.intFirst, 0);
    QCOMPARE(recRange.intLast, 0);
    recRange = FindKeyRange("Charlie", strlTable);
    QCOMPARE(recRange.intFirst, 4);
    QCOMPARE(recRange.intLast, 4);
    recRange = FindKeyRange("brav", strlTable);
    QCOMPARE(recRange.intFirst, -1);
    QCOMPARE(recRange.intLast, -1);
    recRange = FindKeyRange("x", QStringList());
    QCOMPARE(recRange.intFirst, -1);
    QCOMPARE(recRange.intLast, -1);
    // Quoted keys are keys like any other.
    recRange = FindKeyRange("b;c", QStringList({"\"a\";1", "\"B;C\";2", "\"b;c\";3"}));
    QCOMPARE(recRange.intFirst, 1);
    QCOMPARE(recRange.intLast, 2);
}

// Random keys over characters whose order differs between upper-case and lower-case folding
// ("_" lies between "Z" and "a"): sorting and searching must agree.
void TestCsvCtrl::findKeyRangeAgainstLinearScan() {
    // The fixed seed builds the same 3000 records on every run.
    QRandomGenerator rng(4711);
    const QString strAlphabet = "aAbB_[z";
    QStringList strlTable;
    for (int n = 0; n < 3000; ++n) {
        QString strKey;
        const int intLen = rng.bounded(1, 4);
        for (int c = 0; c < intLen; ++c) {
            strKey.append(strAlphabet[rng.bounded(int(strAlphabet.size()))]);
        }
        strlTable.append(strKey + ";" + QString::number(n));
    }
    // After sorting, each pair of neighbours must be in non-decreasing order by CompareRecordKeys.
    SortTable(strlTable);
    for (int n = 1; n < strlTable.size(); ++n) {
        QVERIFY(CompareRecordKeys(strlTable[n - 1], strlTable[n]) <= 0);
    }
    QStringList strlKeys;
    for (const QString& strRecord : strlTable) {
        strlKeys.append(RecordKey(strRecord));
    }
    // The probes are the distinct keys in lower case, plus four more that include the empty key, a
    // key longer than any in the table and one using a letter outside the alphabet. The scan
    // compares RecordKey with the upper-cased probe.
    QStringList strlProbes = strlKeys;
    strlProbes.removeDuplicates();
    for (QString& strProbe : strlProbes) {
        strProbe = strProbe.toLower();
    }
    strlProbes << ""
               << "zzzz"
               << "__a"
               << "c";
    for (const QString& strProbe : strlProbes) {
        const QString strProbeKey = strProbe.toUpper();
        int intFirst = -1;
        int intLast = -1;
        for (int n = 0; n < strlKeys.size(); ++n) {
            if (strlKeys[n] == strProbeKey) {
                if (intFirst < 0) {
                    intFirst = n;
                }
                intLast = n;
            }
        }
        const TKeyRange recRange = FindKeyRange(strProbe, strlTable);
        QCOMPARE(recRange.intFirst, intFirst);
        QCOMPARE(recRange.intLast, intLast);
    }
}

// Keys a to e are inserted in random case. The returned position must hold the new record, and
// equal keys must stay in insertion order, which the loop counter in the second field shows.
void TestCsvCtrl::insertSortedKeepsOrder() {
    QRandomGenerator rng(99);
    QStringList strlTable;
    for (int n = 0; n < 500; ++n) {
        const QString strKey = QString(QChar(u'a' + rng.bounded(5)));
        const QString strRecord =
            (rng.bounded(2) ? strKey.toUpper() : strKey) + ";" + QString::number(n);
        const int intPos = InsertSorted(strRecord, strlTable);
        QCOMPARE(strlTable[intPos], strRecord);
    }
    for (int n = 1; n < strlTable.size(); ++n) {
        const int intCmp = CompareRecordKeys(strlTable[n - 1], strlTable[n]);
        QVERIFY(intCmp <= 0);
        if (intCmp == 0) { // equal keys in insertion order
            QVERIFY(GetField(1, strlTable[n - 1]).toInt() < GetField(1, strlTable[n]).toInt());
        }
    }
    // An empty table gives position 0.
    QCOMPARE(InsertPosition("x;1", QStringList()), 0);
}

// #, $ and % are markers and are written doubled. Tab and NUL become # plus the decimal code,
// while CR, LF, blank, quote and semicolon become $ plus the code. Non-ASCII characters are
// copied.
void TestCsvCtrl::escapeText_data() {
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain text") << "abcXYZ09"
                                << "abcXYZ09";
    QTest::newRow("markers doubled") << "#$%"
                                     << "##$$%%";
    QTest::newRow("tab") << "a\tb"
                         << "a#9b";
    QTest::newRow("nul") << QString(QChar(0)) << "#0";
    QTest::newRow("line ends") << "\r\n"
                               << "$13$10";
    QTest::newRow("blank quote separator") << " \";"
                                           << "$32$34$59";
    QTest::newRow("other characters copied") << "\xC3\xA4\xE2\x82\xAC!"
                                             << "\xC3\xA4\xE2\x82\xAC!";
}

void TestCsvCtrl::escapeText() {
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeText(plain), escaped);
    QCOMPARE(UnescapeText(escaped), plain);
}

// The inputs are the first 512 code points, marker-like strings and 300 random strings drawn from
// markers, digits, separators and a lone high surrogate. The escaped form must hold no character
// at or below a blank and no quote or semicolon.
void TestCsvCtrl::escapeRoundTrip() {
    QStringList strlTexts;
    QString strAll;
    for (int n = 0; n < 512; ++n) {
        strAll.append(QChar(char16_t(n)));
    }
    strlTexts << strAll << ""
              << "#"
              << "$"
              << "%"
              << "#1"
              << "$$12"
              << "%%123"
              << "##9;";
    QRandomGenerator rng(17);
    const QString strPool = QString("#$%0123456789;\" \t\r\nab") + QChar(0x20AC) + QChar(0xD83D);
    for (int n = 0; n < 300; ++n) {
        QString strText;
        const int intLen = rng.bounded(0, 40);
        for (int c = 0; c < intLen; ++c) {
            strText.append(strPool[rng.bounded(int(strPool.size()))]);
        }
        strlTexts << strText;
    }
    for (const QString& strText : strlTexts) {
        const QString strEscaped = EscapeText(strText);
        QCOMPARE(UnescapeText(strEscaped), strText);
        for (const QChar chrChar : strEscaped) {
            QVERIFY(chrChar.unicode() > 32 && chrChar != u'"' && chrChar != u';');
        }
        // An escaped text survives a trip through a record field.
        QCOMPARE(GetField(1, SetField(1, "a;b;c", strEscaped)), strEscaped);
    }
}

// Decoding is lenient. Going by these rows, # takes one digit, $ two and % three, and the code
// must be at most 255, as 999 is kept as text. A code is read as a code-page byte, so 128 gives
// the euro sign. A marker followed by any marker yields the second one, and anything else is kept
// as it stands.
void TestCsvCtrl::unescapeLenient_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("three-digit code") << "%065"
                                      << "A";
    QTest::newRow("code page code") << "%128" << QString(QChar(0x20AC));
    QTest::newRow("marker pair mixed") << "#$x%#"
                                       << "$x#";
    QTest::newRow("marker at end") << "abc#"
                                   << "abc#";
    QTest::newRow("lone markers") << "%%%"
                                  << "%%";
    QTest::newRow("digits missing") << "$1"
                                    << "$1";
    QTest::newRow("non-digit") << "#a$1x"
                               << "#a$1x";
    QTest::newRow("code above 255") << "%999z"
                                    << "%999z";
    QTest::newRow("code 255") << "%255" << QString(QChar(0xFF));
    QTest::newRow("digits after code") << "#12" << QString(QChar(1)) + "2";
}

void TestCsvCtrl::unescapeLenient() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(UnescapeText(input), expected);
}

QTEST_GUILESS_MAIN(TestCsvCtrl)
#include "tst_CsvCtrl.moc"
