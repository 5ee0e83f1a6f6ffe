/*
 * Fills a format text with arguments in one left-to-right scan: plain characters are copied, "%%"
 * becomes one "%", and every other "%" goes to ParsePlaceholder, which either fills a
 * TPlaceholderRec or declines, in which case the "%" is copied. For each placeholder Format takes
 * an argument by a running index and FormatArg renders it by type, precision and width.
 * PlaceholderCount runs the same scan without arguments, so it counts exactly the placeholders
 * Format would try to fill.
 */
#include "support/SafeFormat.h"

#include <algorithm>

namespace {

// One parsed placeholder: intEnd is where scanning resumes, and the other fields steer FormatArg.
// intWidth stays 0 and intPrecision -1 when the text gives none.
struct TPlaceholderRec {
    qsizetype intEnd = 0; // index behind the placeholder
    int intIndex = -1;    // explicit argument index, -1 for the next one
    bool bolLeft = false;
    int intWidth = 0;
    int intPrecision = -1;
    QChar chrType;
};

// Reads a decimal number at intPos, bounded to kMaxWidth; false when there is no digit.
bool ReadNumber(const QString& strText, qsizetype& intPos, int& intValue) {
    const qsizetype intStart = intPos;
    qint64 intRead = 0;
    // Only ASCII digits count, because QChar::isDigit also accepts digits of other scripts, whose
    // code minus '0' is not their value.
    while (intPos < strText.size() && strText.at(intPos).isDigit() &&
           strText.at(intPos).unicode() < 128) {
        // Clamping at every step rules out overflow however many digits follow: "99999" reads as
        // 256, and intPos still moves past all five digits.
        intRead = std::min<qint64>(intRead * 10 + (strText.at(intPos).unicode() - '0'),
                                   SafeFormat::kMaxWidth);
        ++intPos;
    }
    intValue = static_cast<int>(intRead);
    return intPos > intStart;
}

// Parses a placeholder that starts at the "%" at intPos; false when it is none.
bool ParsePlaceholder(const QString& strText, qsizetype intPos, TPlaceholderRec& recPh) {
    qsizetype intAt = intPos + 1;
    int intNumber = 0;
    const qsizetype intNumberStart = intAt;
    if (ReadNumber(strText, intAt, intNumber) && intAt < strText.size() &&
        strText.at(intAt) == QLatin1Char(':')) {
        recPh.intIndex = intNumber;
        ++intAt;
    } else {
        intAt = intNumberStart;
    }
    if (intAt < strText.size() && strText.at(intAt) == QLatin1Char('-')) {
        recPh.bolLeft = true;
        ++intAt;
    }
    ReadNumber(strText, intAt, recPh.intWidth);
    if (intAt < strText.size() && strText.at(intAt) == QLatin1Char('.')) {
        ++intAt;
        // A "." must be followed by digits, so "%.s" is not a placeholder and its "%" is copied.
        if (!ReadNumber(strText, intAt, recPh.intPrecision)) {
            return false;
        }
    }
    // A "%" at the very end, or one whose flags run to the end, is not a placeholder.
    if (intAt >= strText.size()) {
        return false;
    }
    // Lowering makes "%S" equal to "%s", so FormatArg only sees lower-case types.
    const QChar chrType = strText.at(intAt).toLower();
    static const QString kTypes = QStringLiteral("sduxefgnm");
    if (!kTypes.contains(chrType)) {
        return false;
    }
    recPh.chrType = chrType;
    recPh.intEnd = intAt + 1;
    return true;
}

QString FormatArg(const TPlaceholderRec& recPh, const QVariant& varArg) {
    QString strValue;
    const char chrType = static_cast<char>(recPh.chrType.unicode());
    bool bolNumber = false;
    switch (chrType) {
    case 'd':
    case 'u':
    case 'x': {
        const qlonglong intValue = varArg.toLongLong(&bolNumber);
        if (bolNumber) {
            strValue = chrType == 'x' ? QString::number(intValue, 16).toUpper()
                                      : QString::number(intValue);
            // For integers the precision is a minimum digit count, filled with zeros behind any
            // sign: 7 with "%.3d" gives "007".
            if (recPh.intPrecision > strValue.size()) {
                const bool bolNegative = strValue.startsWith(QLatin1Char('-'));
                strValue = (bolNegative ? QStringLiteral("-") : QString()) +
                           strValue.mid(bolNegative ? 1 : 0)
                               .rightJustified(recPh.intPrecision, QLatin1Char('0'));
            }
        }
        break;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm': {
        const double extValue = varArg.toDouble(&bolNumber);
        if (bolNumber) {
            // Without a precision two decimals are used, so 3.14159 with "%f" gives "3.14". n and
            // m format like f, and for g QString::number takes the precision as significant
            // digits.
            const int intPrecision = recPh.intPrecision >= 0 ? recPh.intPrecision : 2;
            strValue = QString::number(extValue,
                                       chrType == 'e'   ? 'e'
                                       : chrType == 'g' ? 'g'
                                                        : 'f',
                                       intPrecision);
        }
        break;
    }
    default:
        break;
    }
    if (!bolNumber) {
        // Text, and numbers given as text that cannot be read as one: shown as they are.
        strValue = varArg.toString();
        // "%.3s" with "Hello" gives "Hel". Other types that fall back to text ignore the
        // precision.
        if (chrType == 's' && recPh.intPrecision >= 0) {
            strValue.truncate(recPh.intPrecision);
        }
    }
    // The width only pads with spaces and never cuts. It is at most kMaxWidth because ReadNumber
    // clamps it.
    if (strValue.size() < recPh.intWidth) {
        strValue = recPh.bolLeft ? strValue.leftJustified(recPh.intWidth)
                                 : strValue.rightJustified(recPh.intWidth);
    }
    return strValue;
}

} // namespace

namespace SafeFormat {

QString Format(const QString& strFormat, const QVariantList& lisArgs) {
    QString strResult;
    strResult.reserve(strFormat.size());
    qsizetype intNext = 0;
    qsizetype intPos = 0;
    while (intPos < strFormat.size()) {
        const QChar chrChar = strFormat.at(intPos);
        if (chrChar != QLatin1Char('%')) {
            strResult += chrChar;
            ++intPos;
            continue;
        }
        if (intPos + 1 < strFormat.size() && strFormat.at(intPos + 1) == QLatin1Char('%')) {
            strResult += QLatin1Char('%');
            intPos += 2;
            continue;
        }
        TPlaceholderRec recPh;
        // A "%" that starts no placeholder is copied and scanning resumes at the next character,
        // so "100%" stays "100%".
        if (!ParsePlaceholder(strFormat, intPos, recPh)) {
            strResult += chrChar;
            ++intPos;
            continue;
        }
        // An explicit index moves the running index: with arguments A, B and C, "%1:s %s" gives "B
        // C".
        if (recPh.intIndex >= 0) {
            intNext = recPh.intIndex;
        }
        // An index past the end yields an invalid QVariant, and an invalid argument appends
        // nothing, so the placeholder disappears instead of reading beyond the list.
        const QVariant varArg = intNext < lisArgs.size() ? lisArgs.at(intNext) : QVariant();
        ++intNext;
        if (varArg.isValid()) {
            strResult += FormatArg(recPh, varArg);
        }
        intPos = recPh.intEnd;
    }
    return strResult;
}

// Each placeholder counts once, even when explicit indices reuse an argument, so "%0:s %0:s"
// counts 2.
int PlaceholderCount(const QString& strFormat) {
    int intCount = 0;
    qsizetype intPos = 0;
    while (intPos < strFormat.size()) {
        if (strFormat.at(intPos) != QLatin1Char('%')) {
            ++intPos;
        } else if (intPos + 1 < strFormat.size() && strFormat.at(intPos + 1) == QLatin1Char('%')) {
            intPos += 2;
        } else {
            TPlaceholderRec recPh;
            if (ParsePlaceholder(strFormat, intPos, recPh)) {
                ++intCount;
                intPos = recPh.intEnd;
            } else {
                ++intPos;
            }
        }
    }
    return intCount;
}

} // namespace SafeFormat
