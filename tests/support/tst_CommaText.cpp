/*
 * Checks joining a string list into comma text and splitting it back. An entry with a blank, comma
 * or quote is quoted with its inner quotes doubled. An empty entry is written as two quotes so it
 * is not lost. Each row is checked in both directions.
 */
#include "support/CommaText.h"

#include <QTest>

class TstCommaText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringList{"VER", "MYL"} << "VER,MYL";
        QTest::newRow("blank and comma quoted")
            << QStringList{"TRX F 14095", "a,b", "x"} << "\"TRX F 14095\",\"a,b\",x";
        QTest::newRow("quote doubled") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"";
        QTest::newRow("empty entry") << QStringList{"", "B 0"} << "\"\",\"B 0\"";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void roundTrip() {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QCOMPARE(ToCommaText(entries), text);
        QCOMPARE(FromCommaText(text), entries);
    }

    // Reading accepts text that writing never produces, so these cases are checked one way only.
    void readingIsLenient() {
        // Unquoted blanks separate; an unterminated quote runs to the end.
        QCOMPARE(FromCommaText("a b, c"), (QStringList{"a", "b", "c"}));
        QCOMPARE(FromCommaText("\"open, end"), QStringList{"open, end"});
        // A blank before the comma yields a single empty entry, not two.
        QCOMPARE(FromCommaText(" , x"), (QStringList{"", "x"}));
    }
};

QTEST_GUILESS_MAIN(TstCommaText)
#include "tst_CommaText.moc"
