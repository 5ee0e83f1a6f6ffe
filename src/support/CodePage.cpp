/*
 * Converts between Windows-1252 bytes and Qt text one unit at a time. Decoding looks up bytes
 * 0x80..0x9F in cHighTable and passes every other byte through as the code point of the same
 * value. Encoding uses the reverse search in ByteOf, which the character, string and membership
 * functions all share. DosToAnsi works on bytes only and does no text conversion.
 */
#include "support/CodePage.h"

#include <array>

namespace CodePage {

namespace {

// Characters of the bytes 0x80..0x9F. Undefined bytes keep their own code.
constexpr std::array<char16_t, 32> cHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// The byte of a character, or -1 when it has none.
int ByteOf(char16_t chrCode) {
    // Below 0x80 and from 0xA0 to 0xFF the code point equals the byte, e.g. U+00E9 gives 0xE9.
    // Characters 0x80..0x9F fall through to the table, so such a character matches only where the
    // table holds it at its own code.
    if (chrCode < 0x80 || (chrCode >= 0xA0 && chrCode <= 0xFF)) {
        return chrCode;
    }
    for (int n = 0; n < 32; ++n) {
        if (cHighTable[n] == chrCode) {
            return 0x80 + n;
        }
    }
    // Any other character, e.g. U+0100, has no byte.
    return -1;
}

} // namespace

QChar Cp1252ToChar(quint8 bytCode) {
    if (bytCode >= 0x80 && bytCode <= 0x9F) {
        return QChar(cHighTable[bytCode - 0x80]);
    }
    return QChar(char16_t(bytCode));
}

char CharToCp1252(QChar chrChar) {
    const int intByte = ByteOf(chrChar.unicode());
    return intByte < 0 ? '?' : char(intByte);
}

bool HasCp1252(QChar chrChar) {
    return ByteOf(chrChar.unicode()) >= 0;
}

QString Cp1252ToUnicode(const QByteArray& bytText) {
    QString strResult(bytText.size(), Qt::Uninitialized);
    QChar* pchrOut = strResult.data();
    for (qsizetype n = 0; n < bytText.size(); ++n) {
        pchrOut[n] = Cp1252ToChar(quint8(bytText[n]));
    }
    return strResult;
}

QByteArray UnicodeToCp1252(const QString& strText) {
    QByteArray bytResult;
    bytResult.reserve(strText.size());
    for (qsizetype n = 0; n < strText.size(); ++n) {
        const QChar chrChar = strText[n];
        // A valid surrogate pair is one character: the low half is skipped, and the high half,
        // which has no byte, yields a single '?'. A lone surrogate also gives '?'.
        if (chrChar.isHighSurrogate() && n + 1 < strText.size() &&
            strText[n + 1].isLowSurrogate()) {
            ++n; // one character, one byte
        }
        bytResult.append(CharToCp1252(chrChar));
    }
    return bytResult;
}

// Each byte is looked at once, so a replaced byte is never mapped again. Bytes not in the list,
// including other code page 437 letters, are copied unchanged.
QByteArray DosToAnsi(const QByteArray& bytText) {
    QByteArray bytResult = bytText;
    for (char& chrByte : bytResult) {
        switch (quint8(chrByte)) {
        case 0x84:
            chrByte = char(0xE4);
            break;
        case 0x8E:
            chrByte = char(0xC4);
            break;
        case 0x94:
            chrByte = char(0xF6);
            break;
        case 0x99:
            chrByte = char(0xD6);
            break;
        case 0x81:
            chrByte = char(0xFC);
            break;
        case 0x9A:
            chrByte = char(0xDC);
            break;
        case 0xE1:
            chrByte = char(0xDF);
            break;
        default:
            break;
        }
    }
    return bytResult;
}

} // namespace CodePage
