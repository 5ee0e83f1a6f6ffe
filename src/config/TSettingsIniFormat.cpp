/*
 * Reads and writes the QSettings INI dialect as flat TIniValueRec lists. Parse walks the data line
 * by line: splitLine finds the "=" and strips comments, section headers set a group prefix, keys
 * are unescaped and normalized, and UnescapeValue turns the raw value into text. Serialize groups
 * the values by path, writes one section per group and escapes keys with escapeKey and values with
 * EscapeValue. Values whose bolText is false pass through both directions as their stored
 * "@Type(...)" form.
 */
#include "config/TSettingsIniFormat.h"

#include <QHash>
#include <QStringList>

namespace {

// Uppercase digits for key escapes; EscapeValue's \x escapes use QByteArray::number instead, which
// yields lowercase.
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Highest Unicode code point; decoded escapes above it become the replacement character.
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Takes char32_t so that both UTF-16 units and bytes widened through uchar can be tested.
bool isHexDigit(char32_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Precondition: isHexDigit holds, because any other character falls into the last branch.
int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return ch - 'A' + 10;
}

// Code points up to 0xFFFF go in as one QChar, code points up to kMaxCodePoint become a surrogate
// pair, and anything larger becomes U+FFFD.
void appendCodePoint(QString& strOut, char32_t chrCode) {
    if (chrCode <= 0xFFFF) {
        strOut += QChar(char16_t(chrCode));
    } else if (chrCode <= kMaxCodePoint) {
        strOut += QString::fromUcs4(&chrCode, 1);
    } else {
        strOut += QChar(QChar::ReplacementCharacter);
    }
}

// Key and section names: letters, digits, "_", "-" and "." as they are, everything else as
// %XX or %UXXXX.
QByteArray escapeKey(const QString& strKey) {
    // Works on UTF-16 units: "a b" gives "a%20b", 0xE4 gives "%E4" and 0x20AC gives "%U20AC". A
    // character above 0xFFFF becomes two %U escapes, one per surrogate, and "/" becomes "%2F",
    // which is why Serialize escapes each group part separately.
    QByteArray bytOut;
    bytOut.reserve(strKey.size());
    for (const QChar chr : strKey) {
        const char16_t ch = chr.unicode();
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '_' || ch == '-' || ch == '.') {
            bytOut += char(ch);
        } else if (ch <= 0xFF) {
            bytOut += '%';
            bytOut += kHexDigits[ch / 16];
            bytOut += kHexDigits[ch % 16];
        } else {
            bytOut += "%U";
            for (int intShift = 12; intShift >= 0; intShift -= 4) {
                bytOut += kHexDigits[(ch >> intShift) & 0xF];
            }
        }
    }
    return bytOut;
}

// The reverse of escapeKey; "\" separates groups like "/".
QString unescapeKey(const QByteArray& bytKey) {
    // UTF-8 is decoded before the % escapes are read. A malformed escape keeps its "%" literally:
    // "%4" at the end gives "%4", and a "%" as the last character is kept. "%41" gives "A" and
    // "%U20AC" gives U+20AC.
    const QString strDecoded = QString::fromUtf8(bytKey);
    QString strOut;
    strOut.reserve(strDecoded.size());
    qsizetype i = 0;
    while (i < strDecoded.size()) {
        const QChar chr = strDecoded.at(i);
        if (chr == QLatin1Char('\\')) {
            strOut += QLatin1Char('/');
            ++i;
            continue;
        }
        if (chr != QLatin1Char('%') || i == strDecoded.size() - 1) {
            strOut += chr;
            ++i;
            continue;
        }
        qsizetype intFirst = i + 1;
        qsizetype intDigits = 2;
        if (strDecoded.at(intFirst) == QLatin1Char('U')) {
            ++intFirst;
            intDigits = 4;
        }
        bool bolOk = false;
        const ushort intCode =
            intFirst + intDigits <= strDecoded.size()
                ? QStringView(strDecoded).sliced(intFirst, intDigits).toUShort(&bolOk, 16)
                : 0;
        if (!bolOk) {
            strOut += QLatin1Char('%');
            ++i;
            continue;
        }
        strOut += QChar(intCode);
        i = intFirst + intDigits;
    }
    return strOut;
}

// "a//b/" -> "a/b".
QString normalizedPath(const QString& strPath) {
    // An empty or all-slash path gives an empty string, which Parse rejects as a key.
    return strPath.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Never chops below intLimit, so blanks produced by escapes survive. For example, the bytes x\t
// give "x" plus a tab with the limit at 2, and nothing is removed.
void chopTrailingBlanks(QString& strText, qsizetype intLimit) {
    while (strText.size() > intLimit &&
           (strText.back() == QLatin1Char(' ') || strText.back() == QLatin1Char('\t'))) {
        strText.chop(1);
    }
}

// One line of the file, with its "=" and the start of a trailing comment found outside
// quotes (a backslash protects the next character).
struct TLineRec {
    QByteArray bytContent;
    // Position of the first "=" outside quotes, or -1 when there is none.
    qsizetype intEquals = -1;
};

// For example, a="x;y" ; c keeps a="x;y" plus the blank before the comment, with intEquals 1. A
// backslash skips the next byte, so an escaped quote does not toggle quoting.
TLineRec splitLine(const QByteArray& bytLine) {
    TLineRec recLine;
    bool bolInQuotes = false;
    qsizetype intEnd = bytLine.size();
    for (qsizetype i = 0; i < bytLine.size(); ++i) {
        const char ch = bytLine.at(i);
        if (ch == '\\') {
            ++i;
        } else if (ch == '"') {
            bolInQuotes = !bolInQuotes;
        } else if (ch == '=' && !bolInQuotes && recLine.intEquals < 0) {
            recLine.intEquals = i;
        } else if (ch == ';' && !bolInQuotes) {
            intEnd = i;
            break;
        }
    }
    recLine.bytContent = bytLine.left(intEnd);
    return recLine;
}

// A value's text after the "@" rules: "@@x" is "@x", "@String(x)" and "@ByteArray(x)" are x;
// the other typed forms are not text.
QString applyAtRules(const QString& strValue, bool& bolText) {
    // bolText starts true and is cleared only for the typed forms, which come back unchanged.
    bolText = true;
    if (!strValue.startsWith(QLatin1Char('@'))) {
        return strValue;
    }
    if (strValue.endsWith(QLatin1Char(')'))) {
        if (strValue.startsWith(QLatin1String("@ByteArray("))) {
            // 11 is the length of "@ByteArray("; the inner chars are taken back to Latin-1 bytes
            // and read as UTF-8.
            return QString::fromUtf8(QStringView(strValue).sliced(11).chopped(1).toLatin1());
        }
        if (strValue.startsWith(QLatin1String("@String("))) {
            // 8 is the length of "@String(".
            return strValue.sliced(8).chopped(1);
        }
        for (const char* strTyped : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
            if (strValue.startsWith(QLatin1String(strTyped))) {
                bolText = false;
                return strValue;
            }
        }
        if (strValue == QLatin1String("@Invalid()")) {
            bolText = false;
            return strValue;
        }
    }
    // Checked after the typed forms, so "@@Size(x)" matches none of them and becomes the text
    // "@Size(x)".
    if (strValue.startsWith(QLatin1String("@@"))) {
        return strValue.sliced(1);
    }
    return strValue;
}

} // namespace

// A leading "@" of text is doubled so it is not read back as a typed form; a typed value (bolText
// false) keeps its single "@". Quotes are added when ";", "," or "=" occur or when the output
// starts or ends with a space.
QByteArray TSettingsIniFormat::EscapeValue(const QString& strText, bool bolText) {
    const QString strValue =
        bolText && strText.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + strText : strText;
    QByteArray bytOut;
    bytOut.reserve(strValue.size() + 8);
    bool bolNeedsQuotes = false;
    bool bolEscapeNextIfHex = false;
    for (qsizetype i = 0; i < strValue.size(); ++i) {
        const char16_t ch = strValue.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=') {
            bolNeedsQuotes = true;
        }
        // After a hexadecimal escape a following hex digit would be read as part of it.
        if (bolEscapeNextIfHex && isHexDigit(ch)) {
            bytOut += "\\x";
            bytOut += QByteArray::number(ch, 16);
            continue;
        }
        bolEscapeNextIfHex = false;
        switch (ch) {
        case '\0':
            bytOut += "\\0";
            bolEscapeNextIfHex = true;
            break;
        case '\a':
            bytOut += "\\a";
            break;
        case '\b':
            bytOut += "\\b";
            break;
        case '\f':
            bytOut += "\\f";
            break;
        case '\n':
            bytOut += "\\n";
            break;
        case '\r':
            bytOut += "\\r";
            break;
        case '\t':
            bytOut += "\\t";
            break;
        case '\v':
            bytOut += "\\v";
            break;
        case '"':
            bytOut += "\\\"";
            break;
        case '\\':
            bytOut += "\\\\";
            break;
        default:
            // A valid surrogate pair is written as its 4-byte UTF-8 form, and both units are
            // consumed.
            if (QChar::isHighSurrogate(ch) && i + 1 < strValue.size() &&
                strValue.at(i + 1).isLowSurrogate()) {
                bytOut += QStringView(strValue).sliced(i, 2).toUtf8();
                ++i;
            } else if (ch <= 0x1F || ch == 0x7F || QChar::isSurrogate(ch)) {
                // Control characters, and surrogates without their pair (no UTF-8 form).
                bytOut += "\\x";
                bytOut += QByteArray::number(ch, 16);
                bolEscapeNextIfHex = true;
            } else if (ch < 0x80) {
                bytOut += char(ch);
            } else {
                bytOut += QStringView(strValue).sliced(i, 1).toUtf8();
            }
        }
    }
    // The check is made on the escaped output, so only literal spaces count; a tab is already \t.
    if (bolNeedsQuotes || bytOut.startsWith(' ') || bytOut.endsWith(' ')) {
        bytOut.prepend('"');
        bytOut.append('"');
    }
    return bytOut;
}

// Scans the value as a small state machine: escapes, quote toggling, commas that split list items,
// and plain runs. intChopLimit marks where trailing-blank removal must stop.
QString TSettingsIniFormat::UnescapeValue(const QByteArray& bytValue, bool* bolText) {
    QStringList strlItems;
    QString strCurrent;
    bool bolList = false;
    bool bolInQuotes = false;
    bool bolQuoted = false;
    const qsizetype intSize = bytValue.size();
    qsizetype i = 0;
    qsizetype intChopLimit = 0;
    const auto skipBlanks = [&]() {
        while (i < intSize && (bytValue.at(i) == ' ' || bytValue.at(i) == '\t')) {
            ++i;
        }
        intChopLimit = strCurrent.size();
    };
    // Leading blanks are dropped before anything is kept.
    skipBlanks();
    while (i < intSize) {
        const char ch = bytValue.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= intSize) {
                break;
            }
            const char chrEscape = bytValue.at(i++);
            static const char kSimple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                              {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool bolSimple = false;
            for (const auto& pair : kSimple) {
                if (chrEscape == pair[0]) {
                    strCurrent += QLatin1Char(pair[1]);
                    bolSimple = true;
                    break;
                }
            }
            if (!bolSimple) {
                // \x takes every following hex digit, and growth stops once the value exceeds
                // kMaxCodePoint, so it cannot overflow. \x20AC gives U+20AC, while \x110000 gives
                // U+FFFD.
                if (chrEscape == 'x' && i < intSize && isHexDigit(uchar(bytValue.at(i)))) {
                    char32_t chrCode = 0;
                    while (i < intSize && isHexDigit(uchar(bytValue.at(i)))) {
                        if (chrCode <= kMaxCodePoint) {
                            chrCode = (chrCode << 4) | char32_t(hexValue(bytValue.at(i)));
                        }
                        ++i;
                    }
                    appendCodePoint(strCurrent, chrCode);
                } else if (chrEscape >= '0' && chrEscape <= '7') {
                    char32_t chrCode = char32_t(chrEscape - '0');
                    while (i < intSize && bytValue.at(i) >= '0' && bytValue.at(i) <= '7') {
                        if (chrCode <= kMaxCodePoint) {
                            chrCode = (chrCode << 3) | char32_t(bytValue.at(i) - '0');
                        }
                        ++i;
                    }
                    appendCodePoint(strCurrent, chrCode);
                }
                // Any other escaped character is dropped.
            }
            // Moving the limit to the end keeps characters produced by escapes from being chopped
            // as blanks.
            intChopLimit = strCurrent.size();
            continue;
        }
        // Anything quoted counts literally except escapes; bolQuoted disables chopping for the
        // item, and blanks after the closing quote are skipped.
        if (ch == '"') {
            ++i;
            bolQuoted = true;
            bolInQuotes = !bolInQuotes;
            if (!bolInQuotes) {
                skipBlanks();
            }
            continue;
        }
        // An unquoted comma ends a list item; the item's trailing blanks are dropped unless it was
        // quoted.
        if (ch == ',' && !bolInQuotes) {
            if (!bolQuoted) {
                chopTrailingBlanks(strCurrent, intChopLimit);
            }
            bolList = true;
            strlItems.append(strCurrent);
            strCurrent.clear();
            bolQuoted = false;
            ++i;
            skipBlanks();
            continue;
        }
        // Copies the plain run up to the next backslash, quote or comma. These are ASCII bytes, so
        // a multi-byte UTF-8 sequence is never split between runs.
        qsizetype j = i + 1;
        while (j < intSize && bytValue.at(j) != '\\' && bytValue.at(j) != '"' &&
               bytValue.at(j) != ',') {
            ++j;
        }
        strCurrent += QString::fromUtf8(bytValue.constData() + i, j - i);
        i = j;
    }
    if (!bolQuoted) {
        chopTrailingBlanks(strCurrent, intChopLimit);
    }
    bool bolIsText = true;
    QString strResult;
    if (bolList) {
        // An unquoted list ("a, b") is the text of its items joined by commas.
        strlItems.append(strCurrent);
        for (QString& strItem : strlItems) {
            if (strItem.startsWith(QLatin1String("@@"))) {
                strItem.remove(0, 1);
            }
        }
        strResult = strlItems.join(QLatin1Char(','));
    } else {
        strResult = applyAtRules(strCurrent, bolIsText);
    }
    if (bolText) {
        *bolText = bolIsText;
    }
    return strResult;
}

// Line breaks are "\n" or "\r", and blank lines and lines starting with ";" or "#" are skipped.
// bolOk turns false for a section without "]", a line without "=" or an empty key, but reading
// continues.
QList<TIniValueRec> TSettingsIniFormat::Parse(const QByteArray& bytData, bool* bolWellFormed) {
    QList<TIniValueRec> lisValues;
    bool bolOk = true;
    QString strSection;
    // Skips these three leading bytes when the data start with them.
    qsizetype intPos = bytData.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (intPos < bytData.size()) {
        qsizetype intEnd = intPos;
        while (intEnd < bytData.size() && bytData.at(intEnd) != '\n' &&
               bytData.at(intEnd) != '\r') {
            ++intEnd;
        }
        const QByteArray bytLine = bytData.mid(intPos, intEnd - intPos).trimmed();
        // Steps over one terminator, so "\r\n" leaves an empty line that the next pass skips.
        intPos = intEnd + 1;
        if (bytLine.isEmpty() || bytLine.startsWith(';') || bytLine.startsWith('#')) {
            continue;
        }
        const TLineRec recLine = splitLine(bytLine);
        if (bytLine.startsWith('[')) {
            // The search uses bytContent, so a comment after the header is excluded. Without a "]"
            // the rest of the line becomes the name, and the section still changes.
            const qsizetype intClose = recLine.bytContent.indexOf(']');
            if (intClose < 0) {
                bolOk = false;
            }
            const QByteArray bytName =
                recLine.bytContent.mid(1, intClose < 0 ? -1 : intClose - 1).trimmed();
            // "[General]" in any letter case is the top level. "[%General]" is a group literally
            // named "General", matching how Serialize writes such a group.
            if (bytName.compare("general", Qt::CaseInsensitive) == 0) {
                strSection.clear();
            } else if (bytName.compare("%general", Qt::CaseInsensitive) == 0) {
                strSection = QString::fromLatin1(bytName.mid(1));
            } else {
                strSection = normalizedPath(unescapeKey(bytName));
            }
            continue;
        }
        if (recLine.intEquals < 0) {
            bolOk = false;
            continue;
        }
        const QString strKey =
            normalizedPath(unescapeKey(recLine.bytContent.left(recLine.intEquals).trimmed()));
        if (strKey.isEmpty()) {
            bolOk = false;
            continue;
        }
        TIniValueRec recValue;
        // For example, "a/b=1" under section "S" gives the path "S/a/b".
        recValue.strPath = strSection.isEmpty() ? strKey : strSection + QLatin1Char('/') + strKey;
        recValue.strText =
            UnescapeValue(recLine.bytContent.mid(recLine.intEquals + 1), &recValue.bolText);
        lisValues.append(recValue);
    }
    if (bolWellFormed) {
        *bolWellFormed = bolOk;
    }
    return lisValues;
}

// Each group becomes one section, ordered by its first value. Values of a group keep their input
// order, and values of the same group that lie apart in the list end up together.
QByteArray TSettingsIniFormat::Serialize(const QList<TIniValueRec>& lisValues) {
    // Sections in the order their first value comes.
    QStringList strlGroups;
    // Pointers into lisValues, valid only during this call.
    QHash<QString, QList<const TIniValueRec*>> hshByGroup;
    for (const TIniValueRec& recValue : lisValues) {
        const qsizetype intSlash = recValue.strPath.lastIndexOf(QLatin1Char('/'));
        const QString strGroup = intSlash < 0 ? QString() : recValue.strPath.left(intSlash);
        if (!hshByGroup.contains(strGroup)) {
            strlGroups.append(strGroup);
        }
        hshByGroup[strGroup].append(&recValue);
    }
    QByteArray bytOut;
    for (const QString& strGroup : std::as_const(strlGroups)) {
        if (!bytOut.isEmpty()) {
            bytOut += '\n';
        }
        QByteArray bytSection;
        if (strGroup.isEmpty()) {
            bytSection = "General";
        } else {
            QList<QByteArray> lisParts;
            // Parts are escaped one by one and joined with a literal "/". A group named "general"
            // in any case gets a "%" so that Parse does not read it as the top level.
            for (const QString& strPart : strGroup.split(QLatin1Char('/'))) {
                lisParts.append(escapeKey(strPart));
            }
            bytSection = lisParts.join('/');
            if (bytSection.compare("general", Qt::CaseInsensitive) == 0) {
                bytSection.prepend('%');
            }
        }
        bytOut += '[' + bytSection + "]\n";
        for (const TIniValueRec* pValue : std::as_const(hshByGroup[strGroup])) {
            const qsizetype intSlash = pValue->strPath.lastIndexOf(QLatin1Char('/'));
            // The key is the text after the last "/", or the whole path when there is no "/",
            // since intSlash is -1.
            bytOut += escapeKey(pValue->strPath.mid(intSlash + 1));
            bytOut += '=';
            bytOut += EscapeValue(pValue->strText, pValue->bolText);
            bytOut += '\n';
        }
    }
    return bytOut;
}
