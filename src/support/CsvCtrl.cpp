/*
 * Parses and edits single ';'-separated records held as text, and keeps tables of them sorted by a
 * case-folded first field. Every public edit trims the record, locates the field with FindField (a
 * forward scan built on FieldEnd) and splices text around the found span, so the rest of the
 * record keeps its exact characters. Sorting, insertion and search all compare RecordKey values by
 * plain character code. A table searched with FindKeyRange must first be ordered by SortTable or
 * built with InsertSorted. EscapeText and UnescapeText are a separate pair that turn any text into
 * field content that needs no quotes.
 */
#include "support/CsvCtrl.h"

#include "support/CodePage.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace CsvCtrl {

namespace {

constexpr char16_t cSeparator = u';';
constexpr char16_t cQuote = u'"';

// Blanks are the space and the control characters below it, as in 8-bit text.
bool IsBlank(QChar chrChar) {
    return chrChar.unicode() <= 0x20;
}

// An empty or all-blank text yields an empty view.
QStringView TrimBlanks(QStringView strText) {
    qsizetype intStart = 0;
    qsizetype intEnd = strText.size();
    while (intStart < intEnd && IsBlank(strText[intStart])) {
        ++intStart;
    }
    while (intEnd > intStart && IsBlank(strText[intEnd - 1])) {
        --intEnd;
    }
    return strText.sliced(intStart, intEnd - intStart);
}

// Where one field lies in a (trimmed) record.
struct TFieldSpan {
    qsizetype intStart = 0;
    qsizetype intEnd = 0;   // the separator behind the field, or the end of the record
    bool bolQuoted = false; // the field begins with a quote
    bool bolFound = false;
    int intFieldCount = 0;    // when not found: the number of fields of the record
    bool bolLastOpen = false; // when not found: the last field lacks its closing quote
};

// The end of the field that starts at intPos: behind the closing quote of a quoted part, at
// the next separator. pbolOpen tells whether a quoted part ran to the end without its quote.
qsizetype FieldEnd(QStringView strRecord, qsizetype intPos, bool* pbolOpen = nullptr) {
    const qsizetype intLen = strRecord.size();
    // Example: in "a;b"x;c the quoted part ends behind the quote at index 4, and the scan then
    // goes on over x and stops at the separator at index 6.
    if (intPos < intLen && strRecord[intPos] == cQuote) {
        ++intPos;
        bool bolOpen = true;
        while (intPos < intLen) {
            if (strRecord[intPos] == cQuote) {
                // A doubled quote is skipped as a pair so that it does not end the quoted part.
                if (intPos + 1 < intLen && strRecord[intPos + 1] == cQuote) {
                    intPos += 2;
                    continue;
                }
                ++intPos;
                bolOpen = false;
                break;
            }
            ++intPos;
        }
        if (pbolOpen != nullptr) {
            *pbolOpen = bolOpen;
        }
    } else if (pbolOpen != nullptr) {
        *pbolOpen = false;
    }
    // Unquoted fields, and any text behind a closing quote, end at the next ';' or at the end of
    // the record.
    while (intPos < intLen && strRecord[intPos] != cSeparator) {
        ++intPos;
    }
    return intPos;
}

// One pass from the start of the record to field intIndex.
TFieldSpan FindField(QStringView strRecord, int intIndex) {
    TFieldSpan recSpan;
    if (intIndex < 0) {
        return recSpan;
    }
    const qsizetype intLen = strRecord.size();
    qsizetype intPos = 0;
    // Fields are counted from the start on each call, so the cost grows with the index. An empty
    // record has one empty field, which index 0 finds with span 0..0.
    for (int intField = 0;; ++intField) {
        bool bolOpen = false;
        const qsizetype intEnd = FieldEnd(strRecord, intPos, &bolOpen);
        if (intField == intIndex) {
            recSpan.intStart = intPos;
            recSpan.intEnd = intEnd;
            recSpan.bolQuoted = intPos < intLen && strRecord[intPos] == cQuote;
            recSpan.bolFound = true;
            return recSpan;
        }
        // The last field ends at the end of the record. For example, asking "a;b" for index 5
        // stops here with intFieldCount 2.
        if (intEnd >= intLen) {
            recSpan.intFieldCount = intField + 1;
            recSpan.bolLastOpen = bolOpen;
            return recSpan;
        }
        // Steps over the separator, so a record ending in ';' has an empty last field.
        intPos = intEnd + 1;
    }
}

// The content of one field as it stands in the record.
QString DecodeField(QStringView strField) {
    // Fast path: without quotes the field is its raw text, blanks included.
    if (!strField.contains(cQuote)) {
        return strField.toString();
    }
    QString strResult;
    strResult.reserve(strField.size());
    qsizetype intPos = 0;
    bool bolInQuotes = false;
    // The field holds a quote, so it is not empty and front() is valid. Only a leading quote opens
    // a quoted part; once it closes, any later single quote is kept as text.
    if (strField.front() == cQuote) {
        bolInQuotes = true;
        intPos = 1;
    }
    while (intPos < strField.size()) {
        const QChar chrChar = strField[intPos];
        // Example: "a""b"x reads as a"bx. The doubled quote gives one quote, the closing quote is
        // dropped and x is kept.
        if (chrChar == cQuote) {
            if (intPos + 1 < strField.size() && strField[intPos + 1] == cQuote) {
                strResult.append(chrChar);
                intPos += 2;
                continue;
            }
            if (bolInQuotes) {
                bolInQuotes = false;
                ++intPos;
                continue;
            }
        }
        strResult.append(chrChar);
        ++intPos;
    }
    return strResult;
}

QString DoubleQuotes(const QString& strValue) {
    QString strResult = strValue;
    strResult.replace(QChar(cQuote), QStringLiteral("\"\""));
    return strResult;
}

QString Quoted(const QString& strValue) {
    return QChar(cQuote) + DoubleQuotes(strValue) + QChar(cQuote);
}

// The key normalised once: trimmed and in upper case.
QString NormalKey(QStringView strKey) {
    return TrimBlanks(strKey).toString().toUpper();
}

int Sign(int intValue) {
    return (intValue > 0) - (intValue < 0);
}

bool IsMarker(char16_t chrCode) {
    return chrCode == u'#' || chrCode == u'$' || chrCode == u'%';
}
bool IsMarker(QChar chrChar) {
    return IsMarker(chrChar.unicode());
}

bool NeedsEscape(char16_t chrCode) {
    return chrCode <= 32 || chrCode == cQuote || chrCode == cSeparator;
}

} // namespace

// A missing field and an empty field both give empty text.
QString GetField(int intIndex, const QString& strRecord) {
    const QStringView strTrimmed = TrimBlanks(strRecord);
    const TFieldSpan recSpan = FindField(strTrimmed, intIndex);
    if (!recSpan.bolFound) {
        return QString();
    }
    return DecodeField(strTrimmed.sliced(recSpan.intStart, recSpan.intEnd - recSpan.intStart));
}

QStringList GetFields(const QString& strRecord) {
    const QStringView strTrimmed = TrimBlanks(strRecord);
    QStringList strlFields;
    qsizetype intPos = 0;
    for (;;) {
        // Each field starts behind the previous separator, so the record is scanned once, not once
        // per field as repeated GetField calls would do.
        const qsizetype intEnd = FieldEnd(strTrimmed, intPos);
        strlFields.append(DecodeField(strTrimmed.sliced(intPos, intEnd - intPos)));
        if (intEnd >= strTrimmed.size()) {
            return strlFields;
        }
        intPos = intEnd + 1;
    }
}

QString SetField(int intIndex, const QString& strRecord, const QString& strValue) {
    const QStringView strTrimmed = TrimBlanks(strRecord);
    if (intIndex < 0) {
        return strTrimmed.toString();
    }
    const TFieldSpan recSpan = FindField(strTrimmed, intIndex);
    if (!recSpan.bolFound) {
        QString strResult = strTrimmed.toString();
        if (recSpan.bolLastOpen) {
            strResult.append(QChar(cQuote)); // else the new fields would join the open quote
        }
        // Example: SetField(3, "a;b", "v") pads field 2 and gives a;b;"";"v".
        for (int intField = recSpan.intFieldCount; intField < intIndex; ++intField) {
            strResult.append(QStringLiteral(";\"\""));
        }
        strResult.append(QChar(cSeparator));
        strResult.append(Quoted(strValue));
        return strResult;
    }
    // A bare field can hold the value only when reading it back gives the value again.
    bool bolQuote = recSpan.bolQuoted;
    // Blanks matter only at the ends of the record, because every read trims the record first.
    // SetField(0, "a;b", " x") must give " x";b, while a blank inside a middle field survives
    // bare.
    if (!bolQuote) {
        bolQuote = strValue.contains(cSeparator) || strValue.contains(cQuote) ||
                   (recSpan.intStart == 0 && !strValue.isEmpty() && IsBlank(strValue.front())) ||
                   (recSpan.intEnd == strTrimmed.size() && !strValue.isEmpty() &&
                    IsBlank(strValue.back()));
    }
    QString strResult;
    strResult.reserve(strTrimmed.size() + strValue.size() + 2);
    // The text before the field, and from its separator on, is copied unchanged, so other fields
    // keep their exact form.
    strResult.append(strTrimmed.first(recSpan.intStart));
    strResult.append(bolQuote ? Quoted(strValue) : strValue);
    strResult.append(strTrimmed.sliced(recSpan.intEnd));
    return strResult;
}

QString DeleteField(int intIndex, const QString& strRecord) {
    const QStringView strTrimmed = TrimBlanks(strRecord);
    const TFieldSpan recSpan = FindField(strTrimmed, intIndex);
    if (!recSpan.bolFound) {
        return strTrimmed.toString();
    }
    // Example: deleting field 1 of a;b;c removes b and the ';' behind it, giving a;c. Deleting
    // field 2 leaves a;b; and the chop below turns it into a;b.
    qsizetype intEnd = recSpan.intEnd;
    if (intEnd < strTrimmed.size()) {
        ++intEnd; // its separator
    }
    QString strResult = strTrimmed.first(recSpan.intStart).toString();
    strResult.append(strTrimmed.sliced(intEnd));
    if (strResult.endsWith(cSeparator)) {
        strResult.chop(1);
    }
    return strResult;
}

QString AppendField(const QString& strValue, const QString& strRecord) {
    const QStringView strTrimmed = TrimBlanks(strRecord);
    const QString strField = Quoted(TrimBlanks(strValue).toString());
    if (strTrimmed.isEmpty()) {
        return strField;
    }
    // A last field without its closing quote gets it, so that it does not swallow the new
    // field; its content reads the same.
    const TFieldSpan recSpan = FindField(strTrimmed, INT_MAX);
    // The call with index INT_MAX walks to the last field only to learn whether its quote is still
    // open.
    return strTrimmed.toString() + (recSpan.bolLastOpen ? QStringLiteral("\"") : QString()) +
           QChar(cSeparator) + strField;
}

void NormaliseTable(QStringList& strlTable, int intLastIndex) {
    if (intLastIndex < 0) {
        return;
    }
    for (QString& strRecord : strlTable) {
        const QStringList strlFields = GetFields(strRecord);
        QString strResult;
        // Fields past intLastIndex are dropped and missing fields become "". With intLastIndex 2,
        // a;b;c;d becomes "a";"b";"c" and x becomes "x";"";"".
        for (int intField = 0; intField <= intLastIndex; ++intField) {
            if (intField > 0) {
                strResult.append(QChar(cSeparator));
            }
            const QString strValue =
                intField < strlFields.size() ? strlFields[intField] : QString();
            // Values are trimmed and their quotes doubled by Quoted, so every field comes out
            // quoted whatever its old form.
            strResult.append(Quoted(TrimBlanks(strValue).toString()));
        }
        strRecord = strResult;
    }
}

QString RecordKey(const QString& strRecord) {
    QString strField = GetField(0, strRecord);
    const QStringView strTrimmed = TrimBlanks(strField);
    if (strTrimmed.size() == strField.size()) {
        // When trimming removed nothing, the decoded field is upper-cased in its own buffer
        // instead of being copied.
        return std::move(strField).toUpper(); // in place, no further copy
    }
    return strTrimmed.toString().toUpper();
}

int CompareKeys(const QString& strKeyA, const QString& strKeyB) {
    // Keys are compared by UTF-16 code after upper-casing, not by locale, so this order matches
    // the sorting and the binary searches.
    return Sign(QString::compare(NormalKey(strKeyA), NormalKey(strKeyB), Qt::CaseSensitive));
}

int CompareRecordKeys(const QString& strRecordA, const QString& strRecordB) {
    return Sign(QString::compare(RecordKey(strRecordA), RecordKey(strRecordB), Qt::CaseSensitive));
}

void SortTable(QStringList& strlTable) {
    const qsizetype intCount = strlTable.size();
    std::vector<QString> strlKeys;
    strlKeys.reserve(intCount);
    for (const QString& strRecord : strlTable) {
        strlKeys.push_back(RecordKey(strRecord));
    }
    std::vector<qsizetype> intlOrder(intCount);
    std::iota(intlOrder.begin(), intlOrder.end(), 0);
    // Keys are computed once per record rather than in every comparison. Sorting indices with a
    // stable sort keeps records of equal key in their table order.
    std::stable_sort(intlOrder.begin(), intlOrder.end(), [&](qsizetype intA, qsizetype intB) {
        return QString::compare(strlKeys[intA], strlKeys[intB], Qt::CaseSensitive) < 0;
    });
    QStringList strlSorted;
    strlSorted.reserve(intCount);
    for (const qsizetype intIndex : intlOrder) {
        strlSorted.append(strlTable[intIndex]);
    }
    strlTable = std::move(strlSorted);
}

int InsertPosition(const QString& strRecord, const QStringList& strlTable) {
    const QString strKey = RecordKey(strRecord);
    qsizetype intLow = 0;
    qsizetype intHigh = strlTable.size();
    // Upper-bound search: equal keys move the low end past them, so keys A,B,B,C and a new B give
    // 3. The RecordKey of each probed record is rebuilt per probe, and the table must already be
    // sorted by that key.
    while (intLow < intHigh) {
        const qsizetype intMid = intLow + (intHigh - intLow) / 2;
        if (QString::compare(RecordKey(strlTable[intMid]), strKey, Qt::CaseSensitive) <= 0) {
            intLow = intMid + 1;
        } else {
            intHigh = intMid;
        }
    }
    return int(intLow);
}

int InsertSorted(const QString& strRecord, QStringList& strlTable) {
    const int intPos = InsertPosition(strRecord, strlTable);
    strlTable.insert(intPos, strRecord);
    return intPos;
}

TKeyRange FindKeyRange(const QString& strKey, const QStringList& strlTable) {
    TKeyRange recRange;
    const QString strNormal = NormalKey(strKey);
    qsizetype intLow = 0;
    // An empty table makes intHigh -1, so the loop is skipped and both indices stay -1.
    qsizetype intHigh = strlTable.size() - 1;
    qsizetype intHit = -1;
    while (intLow <= intHigh) {
        const qsizetype intMid = intLow + (intHigh - intLow) / 2;
        const int intCmp =
            QString::compare(RecordKey(strlTable[intMid]), strNormal, Qt::CaseSensitive);
        if (intCmp == 0) {
            intHit = intMid;
            break;
        }
        if (intCmp < 0) {
            intLow = intMid + 1;
        } else {
            intHigh = intMid - 1;
        }
    }
    if (intHit < 0) {
        return recRange;
    }
    // The binary search stops at any match. The walks extend it to the whole run, one RecordKey
    // per step, which works only because equal keys lie next to each other in a sorted table.
    qsizetype intFirst = intHit;
    while (intFirst > 0 && RecordKey(strlTable[intFirst - 1]) == strNormal) {
        --intFirst;
    }
    qsizetype intLast = intHit;
    while (intLast + 1 < strlTable.size() && RecordKey(strlTable[intLast + 1]) == strNormal) {
        ++intLast;
    }
    recRange.intFirst = int(intFirst);
    recRange.intLast = int(intLast);
    return recRange;
}

QString EscapeText(const QString& strText) {
    // At most three characters per character; written through a pointer, then cut to size.
    QString strResult(strText.size() * 3, Qt::Uninitialized);
    char16_t* pchrOut = reinterpret_cast<char16_t*>(strResult.data());
    for (const QChar chrChar : strText) {
        const char16_t chrCode = chrChar.unicode();
        if (IsMarker(chrChar)) {
            *pchrOut++ = chrCode;
            *pchrOut++ = chrCode;
        } else if (NeedsEscape(chrCode)) {
            // Examples: tab (9) becomes #9, space (32) becomes $32, the quote $34 and ';' $59,
            // while '#' itself becomes ##. Codes 10..32, the quote and ';' all need two digits, so
            // '%' is never written as a code marker.
            if (chrCode < 10) {
                *pchrOut++ = u'#';
                *pchrOut++ = char16_t(u'0' + chrCode);
            } else {
                *pchrOut++ = u'$';
                *pchrOut++ = char16_t(u'0' + chrCode / 10);
                *pchrOut++ = char16_t(u'0' + chrCode % 10);
            }
        } else {
            *pchrOut++ = chrCode;
        }
    }
    strResult.truncate(pchrOut - reinterpret_cast<const char16_t*>(strResult.constData()));
    return strResult;
}

QString UnescapeText(const QString& strText) {
    // Never longer than the input.
    QString strResult(strText.size(), Qt::Uninitialized);
    char16_t* pchrOut = reinterpret_cast<char16_t*>(strResult.data());
    const char16_t* pchrIn = reinterpret_cast<const char16_t*>(strText.constData());
    const qsizetype intLen = strText.size();
    qsizetype intPos = 0;
    while (intPos < intLen) {
        const char16_t chrChar = pchrIn[intPos];
        if (!IsMarker(chrChar)) {
            *pchrOut++ = chrChar;
            ++intPos;
            continue;
        }
        // A marker followed by any marker yields the second one, so ## gives # and #$ gives $.
        if (intPos + 1 < intLen && IsMarker(pchrIn[intPos + 1])) {
            *pchrOut++ = pchrIn[intPos + 1];
            intPos += 2;
            continue;
        }
        // '#' reads one digit, '$' two and '%' three. For example, $59 gives code 59, while %300
        // exceeds 255, so the '%' is copied and 300 follows as plain text.
        const qsizetype intDigits = chrChar == u'#' ? 1 : (chrChar == u'$' ? 2 : 3);
        int intCode = 0;
        // This check keeps all digits inside the text: a $5 at the end has only one digit, so it
        // is copied as it stands.
        bool bolValid = intPos + intDigits < intLen;
        for (qsizetype n = 1; bolValid && n <= intDigits; ++n) {
            const char16_t chrDigit = pchrIn[intPos + n];
            if (chrDigit < u'0' || chrDigit > u'9') {
                bolValid = false;
            } else {
                intCode = intCode * 10 + (chrDigit - u'0');
            }
        }
        // Codes go through the Windows-1252 table, so 128..159 can give characters above U+00FF.
        if (bolValid && intCode <= 255) {
            *pchrOut++ = CodePage::Cp1252ToChar(quint8(intCode)).unicode();
            intPos += 1 + intDigits;
        } else {
            *pchrOut++ = chrChar; // not a code: the marker stands for itself
            ++intPos;
        }
    }
    strResult.truncate(pchrOut - reinterpret_cast<const char16_t*>(strResult.constData()));
    return strResult;
}

} // namespace CsvCtrl
