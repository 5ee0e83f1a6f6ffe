/*
 * Tests SafeFormat::Format, which fills printf-style placeholders only from a QVariantList, using
 * a table of rows that each give a format, its arguments and the expected text. The rows cover
 * missing arguments, literal percent signs, argument text that is not parsed again, width,
 * precision, left alignment, explicit indexes, a capped width and malformed sequences copied
 * through unchanged. PlaceholderCount is checked separately and counts only real placeholders.
 */
#include "support/SafeFormat.h"

#include <QtTest>

// Formats from language files: placeholders are filled only from the given arguments, and
// nothing in the text can read past them or grow the result without bound.
class TestSafeFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void Format_data() {
        QTest::addColumn<QString>("strFormat");
        QTest::addColumn<QVariantList>("lisArgs");
        QTest::addColumn<QString>("strExpected");
        const QVariantList lisTwo{QStringLiteral("a.spk"), QStringLiteral("/x/")};
        QTest::newRow("plain") << "no placeholder" << lisTwo << "no placeholder";
        QTest::newRow("texts in order")
            << "File \"%s\" in \"%s\" !" << lisTwo << "File \"a.spk\" in \"/x/\" !";
        // The third %s has no argument, so it yields empty text instead of reading past the list.
        QTest::newRow("missing argument is empty") << "%s-%s-%s" << lisTwo << "a.spk-/x/-";
        // Each of the four placeholders becomes empty, which leaves only the three separating
        // spaces.
        QTest::newRow("no arguments at all") << "%d %s %x %f" << QVariantList() << "   ";
        QTest::newRow("percent sign") << "100%% %s" << lisTwo << "100% a.spk";
        QTest::newRow("argument text is not a format")
            << "%s" << QVariantList{QStringLiteral("%s%d%n")} << "%s%d%n";
        QTest::newRow("integers") << "Sektor %d von %d" << QVariantList{3, 12} << "Sektor 3 von 12";
        QTest::newRow("number given as text") << "%d" << QVariantList{QStringLiteral("42")} << "42";
        QTest::newRow("text for a number shows as text")
            << "[%d]" << QVariantList{QStringLiteral("abc")} << "[abc]";
        // Hexadecimal output is upper case, so 255 gives FF.
        QTest::newRow("hexadecimal") << "%x" << QVariantList{255} << "FF";
        QTest::newRow("width and left")
            << "[%5d][%-4s]" << QVariantList{7, QStringLiteral("ab")} << "[    7][ab  ]";
        // %.4d pads 7 with zeros to four digits, while %.3s cuts the text to three characters.
        QTest::newRow("precision")
            << "%.2f|%.3s|%.4d" << QVariantList{1.5, QStringLiteral("abcdef"), 7}
            << "1.50|abc|0007";
        // %1:s takes argument 1 and %0:s takes argument 0, both counted from zero. The plain %s
        // that follows takes the argument after the last one used, which is index 1, so the result
        // is B A B.
        QTest::newRow("index") << "%1:s %0:s %s"
                               << QVariantList{QStringLiteral("A"), QStringLiteral("B")} << "B A B";
        QTest::newRow("index beyond the arguments") << "<%7:s>" << lisTwo << "<>";
        // The width is capped: the expected text is 255 spaces and then the single digit.
        QTest::newRow("huge width is bounded")
            << "%999999999999d" << QVariantList{1} << QString(255, QLatin1Char(' ')) + "1";
        // %q has no known type, and %cr% and the lone % are not placeholders, so all of them stay
        // literal.
        QTest::newRow("not a placeholder") << "%q %cr% 5%" << lisTwo << "%q %cr% 5%";
        QTest::newRow("dot without precision") << "%.s" << lisTwo << "%.s";
        QTest::newRow("capital type") << "%S/%D" << QVariantList{QStringLiteral("x"), 2} << "x/2";
    }
    void Format() {
        QFETCH(QString, strFormat);
        QFETCH(QVariantList, lisArgs);
        QFETCH(QString, strExpected);
        QCOMPARE(SafeFormat::Format(strFormat, lisArgs), strExpected);
    }

    void PlaceholderCount() {
        // Only %s, %d and %5.2f are counted. %% and %cr% are not, which gives 3.
        QCOMPARE(SafeFormat::PlaceholderCount(QStringLiteral("%s %d %% %cr% %5.2f")), 3);
        QCOMPARE(SafeFormat::PlaceholderCount(QString()), 0);
    }
};

QTEST_GUILESS_MAIN(TestSafeFormat)
#include "tst_SafeFormat.moc"
