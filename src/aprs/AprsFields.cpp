/*
 * Decodes the fields of APRS reports into TAprsInfo and TWxInfo values and short texts: Mic-E
 * destination and information characters, 13-character compressed blocks, uncompressed
 * degree-minute positions, comment extensions, weather groups and PHG/RNG groups. No function
 * keeps state between calls. Those taking a TAprsInfo or a QString by reference change it in
 * place, and the comment and weather readers cut each group they read out of the text, so what
 * remains is the free text. CompleteForStore runs the letter repair before ParseCommentExtensions,
 * and GetWxData reads a leading course/speed block before its letter groups. Positions are kept as
 * text, written by DegreesText into strB and strL.
 */
#include "aprs/AprsFields.h"

#include "support/CodePage.h"
#include "support/GeoCalc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

bool isDigit(QChar chr) {
    return chr >= QLatin1Char('0') && chr <= QLatin1Char('9');
}

bool inRange(QChar chr, char chrFirst, char chrLast) {
    return chr >= QLatin1Char(chrFirst) && chr <= QLatin1Char(chrLast);
}

// Code of a character less an offset, taken modulo 256.
int codeMod256(QChar chr, int intOffset) {
    // Adding 256 before the second modulo keeps the result in 0..255 when the code is below the
    // offset: code 20 with offset 28 gives -8, then 248.
    return ((static_cast<int>(chr.unicode()) - intOffset) % 256 + 256) % 256;
}

bool isBase91(QChar chr) {
    // Base-91 digits are "!" through "{", the codes 33..123, each standing for its code less 33.
    return inRange(chr, '!', '{');
}

bool isCompressedTable(QChar chr) {
    // The symbol-table characters that mark a compressed block: "/", "\", "A"-"Z" or "a"-"j".
    return chr == QLatin1Char('/') || chr == QLatin1Char('\\') || inRange(chr, 'A', 'Z') ||
           inRange(chr, 'a', 'j');
}

// Digits of a fixed-width field with blanks and points read as "0"; -1 when another character
// is in it or the text is too short.
int readZeroPaddedNumber(QStringView strText, qsizetype intFrom, qsizetype intCount) {
    // A negative start or a field running past the end gives -1 before any character is read.
    // Example: " 1.2" over four characters reads as 0, 1, 0, 2 and gives 102.
    if (intFrom < 0 || intFrom + intCount > strText.size()) {
        return -1;
    }
    int intValue = 0;
    for (qsizetype n = intFrom; n < intFrom + intCount; ++n) {
        const QChar chr = strText[n];
        int intDigit = 0;
        if (isDigit(chr)) {
            intDigit = chr.unicode() - '0';
        } else if (chr != QLatin1Char(' ') && chr != QLatin1Char('.')) {
            return -1;
        }
        intValue = intValue * 10 + intDigit;
    }
    return intValue;
}

} // namespace

QChar MicEDigit(QChar chrChar) {
    if (isDigit(chrChar)) {
        return chrChar;
    }
    if (inRange(chrChar, 'A', 'J')) {
        // "A"-"J" map to 0..9 in order, and so do "P"-"Y"; the letters between them are not
        // digits.
        return QChar(chrChar.unicode() - 'A' + '0');
    }
    if (inRange(chrChar, 'P', 'Y')) {
        return QChar(chrChar.unicode() - 'P' + '0');
    }
    if (chrChar == QLatin1Char('K') || chrChar == QLatin1Char('L') || chrChar == QLatin1Char('Z')) {
        return QLatin1Char(' ');
    }
    return QChar(0);
}

int MicEMessageType(QStringView strThree) {
    if (strThree.size() < 3) {
        return 0;
    }
    // Each character gives one bit, the first character the highest: digits and "L" give 0,
    // "A"-"K" give 1 and make the type custom, "P"-"Z" give 1, and any other character makes the
    // whole result 0. Example: "A0P" is 101 = 5, type 8 - 5 = 3, custom so 13; "PPP" is 111, type
    // 1.
    int intBits = 0;
    bool bolCustom = false;
    for (qsizetype n = 0; n < 3; ++n) {
        const QChar chr = strThree[n];
        int intBit = 0;
        if (isDigit(chr) || chr == QLatin1Char('L')) {
            intBit = 0;
        } else if (inRange(chr, 'A', 'K')) {
            intBit = 1;
            bolCustom = true;
        } else if (inRange(chr, 'P', 'Z')) {
            intBit = 1;
        } else {
            return 0;
        }
        intBits = intBits * 2 + intBit;
    }
    // All three bits clear is the emergency code 20, whether the zeros came from digits or from
    // "L".
    if (intBits == 0) {
        return 20;
    }
    // Bits 111 .. 001 are the types 1 .. 7.
    const int intType = 8 - intBits;
    return bolCustom ? intType + 10 : intType;
}

QString DecodeMicELatitude(QStringView strDest) {
    QString strResult;
    strResult.reserve(7);
    for (qsizetype n = 0; n < 6; ++n) {
        // Missing characters are passed as the character 0, which MicEDigit returns unchanged, so
        // a short destination still gives seven characters.
        strResult += MicEDigit(n < strDest.size() ? strDest[n] : QChar(0));
        if (n == 3) {
            strResult += QLatin1Char('.');
        }
    }
    return strResult;
}

QString DecodeMicELongitude(QStringView strThree, int intOffset) {
    if (strThree.size() < 3) {
        return QString();
    }
    // The degree character's code less 28 plus the offset, kept in 0..255; 180..189 fold to
    // 100..109 and 190..199 to 0..9. Example: "v" (118) gives 90 with offset 0, and 190 with
    // offset 100, which folds to 0.
    int intDegrees = ((static_cast<int>(strThree[0].unicode()) - 28 + intOffset) % 256 + 256) % 256;
    if (intDegrees >= 180 && intDegrees <= 189) {
        intDegrees -= 80;
    } else if (intDegrees >= 190 && intDegrees <= 199) {
        intDegrees -= 190;
    }
    int intMinutes = static_cast<int>(strThree[1].unicode()) - 28;
    // Minutes of 60 or more lose 60, so "X" (code 88) gives 60 and then 0.
    if (intMinutes >= 60) {
        intMinutes -= 60;
    }
    // Hundredths are neither folded nor limited; each part is zero-padded to its width, so 9
    // degrees, 5 minutes and 7 hundredths read "00905.07".
    const int intHundredths = static_cast<int>(strThree[2].unicode()) - 28;
    return QString::number(intDegrees).rightJustified(3, QLatin1Char('0')) +
           QString::number(intMinutes).rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') +
           QString::number(intHundredths).rightJustified(2, QLatin1Char('0'));
}

TMicESpeedCourse DecodeMicESpeedCourse(QChar chrSp, QChar chrDc, QChar chrSe) {
    // Speed tens come from the first character (80 or more folded down by 80), speed units and
    // course hundreds from the second, course tens and units from the third. Example: "(", "=",
    // "$" give 12, 33 and 8, so speed 12*10 + 3 = 123 knots and course 3*100 + 8 = 308 degrees.
    int intA = codeMod256(chrSp, 28);
    if (intA >= 80) {
        intA -= 80;
    }
    const int intB = codeMod256(chrDc, 28);
    TMicESpeedCourse recResult;
    recResult.intSpeed = intA * 10 + intB / 10;
    // The hundreds of the course are sent as 0..3 or, by some encoders, as 4..7 (the course
    // plus 400); both read back to 0..399.
    recResult.intCourse = (intB % 10) * 100 + codeMod256(chrSe, 28);
    // Speeds of 800 and above lose 800 once, bringing them back to 0..799.
    if (recResult.intSpeed >= 800) {
        recResult.intSpeed -= 800;
    }
    if (recResult.intCourse >= 400) {
        recResult.intCourse -= 400;
    }
    return recResult;
}

int DecodeBase91Altitude(QStringView strThree) {
    if (strThree.size() < 3) {
        return -1;
    }
    // The three base-91 digits weigh 8281 (91*91), 91 and 1; the 10000 offset makes "!!!" stand
    // for -10000 m, which rounds to -32808 ft.
    const int intMetres = (strThree[0].unicode() - 33) * 8281 + (strThree[1].unicode() - 33) * 91 +
                          (strThree[2].unicode() - 33) - 10000;
    return static_cast<int>(std::lround(intMetres / 0.3048));
}

bool DecodeCompressedBlock(QStringView strBlock, TAprsInfo& recInfo) {
    // Every check comes before any write, so a rejected block leaves recInfo untouched; the symbol
    // code and the c, s and T characters are not checked.
    if (strBlock.size() < 13 || !isCompressedTable(strBlock[0])) {
        return false;
    }
    for (qsizetype n = 1; n <= 8; ++n) {
        if (!isBase91(strBlock[n])) {
            return false;
        }
    }
    recInfo.chrSymTab = strBlock[0];
    recInfo.chrSymCode = strBlock[9];
    const TLatLonText recPos = DecodeBase91LatLon(strBlock.mid(1, 8).toString());
    recInfo.strB = recPos.strLat;
    recInfo.strL = recPos.strLon;
    const QChar chrC = strBlock[10];
    const QChar chrS = strBlock[11];
    const QChar chrT = strBlock[12];
    // A blank c means the block carries only position and symbol; course, speed, range and
    // altitude keep their earlier values.
    if (chrC == QLatin1Char(' ')) {
        return true;
    }
    const int intC = chrC.unicode() - 33;
    const int intS = chrS.unicode() - 33;
    // The compression type is T's value less 33; bits 3 and 4 equal to binary 10 select the
    // altitude reading, whose exponent is c*91 + s.
    if (isBase91(chrT) && ((chrT.unicode() - 33) & 0x18) == 0x10) {
        // Source is a GGA sentence: c and s carry the altitude, 1.002^cs feet.
        recInfo.intAltitude = static_cast<int>(std::lround(std::pow(1.002, intC * 91 + intS)));
    } else if (chrC == QLatin1Char('{')) {
        // c "{" selects a range of 2 * 1.08^s, so s "!" (0) gives 2.0.
        recInfo.extRange = 2.0 * std::pow(1.08, intS);
    } else {
        // Otherwise c gives the course in 4-degree steps and s the speed as 1.08^s - 1, so "!" "!"
        // give course 0 and speed 0.
        recInfo.intCourse = intC * 4;
        recInfo.extSpeed = std::pow(1.08, intS) - 1.0;
    }
    return true;
}

bool IsCourseSpeedBlock(QStringView strText) {
    // Length and slash are checked first, so the field readers always see seven characters; blanks
    // and points count as zero digits, so "  0/..." passes.
    if (strText.size() < 7 || strText[3] != QLatin1Char('/')) {
        return false;
    }
    return readZeroPaddedNumber(strText, 0, 3) >= 0 && readZeroPaddedNumber(strText, 4, 3) >= 0;
}

bool IsUiFrame(QStringView strUpperHeader) {
    // Only the first " CTL " counts, and the word after it is cut at its first blank: "... CTL UI
    // PID F0" gives "UI" and true; a header without " CTL " gives false.
    const qsizetype intCtl = strUpperHeader.indexOf(QLatin1String(" CTL "));
    if (intCtl < 0) {
        return false;
    }
    QStringView strRest = strUpperHeader.mid(intCtl + 5).trimmed();
    const qsizetype intBlank = strRest.indexOf(QLatin1Char(' '));
    if (intBlank >= 0) {
        strRest = strRest.left(intBlank);
    }
    return strRest.startsWith(QLatin1String("UI"));
}

QString DosUmlautsToAnsi(const QString& strText) {
    static const std::array<std::pair<quint8, QChar>, 7> arrMap = {{
        {132, QChar(0x00E4)},
        {142, QChar(0x00C4)},
        {148, QChar(0x00F6)},
        {153, QChar(0x00D6)},
        {129, QChar(0x00FC)},
        {154, QChar(0x00DC)},
        {225, QChar(0x00DF)},
    }};
    // Text with no code of 0x80 or above is returned as it is; otherwise the scan starts at the
    // first such character.
    const auto itFirst = std::find_if(strText.cbegin(), strText.cend(),
                                      [](QChar chr) { return chr.unicode() >= 0x80; });
    if (itFirst == strText.cend()) {
        return strText;
    }
    QString strResult = strText;
    for (qsizetype n = itFirst - strText.cbegin(); n < strResult.size(); ++n) {
        const QChar chr = strResult[n];
        if (chr.unicode() < 0x80) {
            continue;
        }
        // Each high character is compared with the Windows-1252 reading of each listed byte; the
        // first match replaces it, and unmatched characters stay.
        for (const auto& recPair : arrMap) {
            if (chr == CodePage::Cp1252ToChar(recPair.first)) {
                strResult[n] = recPair.second;
                break;
            }
        }
    }
    return strResult;
}

QString DegreesText(double extDegrees) {
    if (!std::isfinite(extDegrees)) {
        // NaN and infinities are written "0".
        return QStringLiteral("0");
    }
    char arrBuf[32];
    // to_chars does not use the locale, so the decimal mark is "."; 32 bytes hold any double in
    // general form at 15 digits.
    const auto res =
        std::to_chars(arrBuf, arrBuf + sizeof arrBuf, extDegrees, std::chars_format::general, 15);
    return QString::fromLatin1(arrBuf, res.ptr - arrBuf);
}

namespace {

// Digits of a fixed field; -1 when a character is not a digit.
int readDigits(const QString& strText, qsizetype intFrom, qsizetype intCount) {
    int intValue = 0;
    for (qsizetype n = intFrom; n < intFrom + intCount; ++n) {
        // The field must lie inside the text; SetPositionFromDegMin ensures this by requiring a
        // length of 18 first.
        if (!isDigit(strText[n])) {
            return -1;
        }
        intValue = intValue * 10 + (strText[n].unicode() - '0');
    }
    return intValue;
}

// Degrees and minutes with hundredths the way AprsDegMinToDegrees reads them.
double degMinValue(int intDegrees, int intHundredths, bool bolNegative) {
    const double extSign = bolNegative ? -1.0 : 1.0;
    // intHundredths is the whole minutes value in hundredths: 07.38 minutes arrive as 738, so 48
    // degrees give 48 + 738/100/60 = 48.123.
    return extSign * (static_cast<double>(intDegrees) + intHundredths / 100.0 / 60.0);
}

} // namespace

void SetPositionFromDegMin(const QString& strPosition, TAprsInfo& recInfo) {
    // The common well-formed text is read directly; anything else takes the general readers,
    // which give the same value for it.
    if (strPosition.size() == 18 && strPosition[4] == QLatin1Char('.') &&
        strPosition[8] == QLatin1Char('/') && strPosition[14] == QLatin1Char('.')) {
        // Example: "4807.38N/01131.00E" reads 48, 07, 38 and 011, 31, 00, giving "48.123" and
        // "11.5166666666667"; "S" or "W" in either case makes the value negative.
        const int intLatDeg = readDigits(strPosition, 0, 2);
        const int intLatMin = readDigits(strPosition, 2, 2);
        const int intLatHun = readDigits(strPosition, 5, 2);
        const int intLonDeg = readDigits(strPosition, 9, 3);
        const int intLonMin = readDigits(strPosition, 12, 2);
        const int intLonHun = readDigits(strPosition, 15, 2);
        // A non-digit in any of the six fields sends the text to the general readers below.
        if (intLatDeg >= 0 && intLatMin >= 0 && intLatHun >= 0 && intLonDeg >= 0 &&
            intLonMin >= 0 && intLonHun >= 0) {
            const QChar chrNs = strPosition[7];
            const QChar chrEw = strPosition[17];
            recInfo.strB =
                DegreesText(degMinValue(intLatDeg, intLatMin * 100 + intLatHun,
                                        chrNs == QLatin1Char('S') || chrNs == QLatin1Char('s')));
            recInfo.strL =
                DegreesText(degMinValue(intLonDeg, intLonMin * 100 + intLonHun,
                                        chrEw == QLatin1Char('W') || chrEw == QLatin1Char('w')));
            return;
        }
    }
    const TLatLonText recHalves = SplitAprsPosition(strPosition);
    recInfo.strB = DegreesText(AprsDegMinToDegrees(recHalves.strLat));
    recInfo.strL = DegreesText(AprsDegMinToDegrees(recHalves.strLon));
}

void ParseCommentExtensions(TAprsInfo& recInfo) {
    QString& strComment = recInfo.strComment;
    bool bolMatched = false;
    // Only the first "/A=" is tried, and only when six digits follow it; its nine characters are
    // cut out wherever they stand. Example: "090/015/A=001234" gives altitude 1234 and leaves
    // "090/015" for the next check.
    const qsizetype intAlt = strComment.indexOf(QLatin1String("/A="));
    if (intAlt >= 0) {
        bool bolDigits = intAlt + 9 <= strComment.size();
        for (qsizetype n = intAlt + 3; bolDigits && n < intAlt + 9; ++n) {
            bolDigits = isDigit(strComment[n]);
        }
        if (bolDigits) {
            recInfo.intAltitude = readZeroPaddedNumber(strComment, intAlt + 3, 6);
            strComment.remove(intAlt, 9);
            bolMatched = true;
        }
    }
    // The course/speed block counts only at the start of what is left after the altitude is cut.
    if (IsCourseSpeedBlock(strComment)) {
        recInfo.intCourse = readZeroPaddedNumber(strComment, 0, 3);
        recInfo.extSpeed = readZeroPaddedNumber(strComment, 4, 3);
        strComment.remove(0, 7);
        bolMatched = true;
    }
    // The Mic-E altitude "xxx}" is read only when neither group above matched, and only at the
    // very start.
    if (!bolMatched && strComment.size() >= 4 && strComment[3] == QLatin1Char('}')) {
        recInfo.intAltitude = DecodeBase91Altitude(QStringView(strComment).left(3));
        strComment.remove(0, 4);
    }
}

void CompleteForStore(TAprsInfo& recInfo) {
    recInfo.strComment = DosUmlautsToAnsi(recInfo.strComment);
    // With any other symbol code the extensions are read and cut from the comment; with "_" they
    // stay in it as text.
    if (recInfo.chrSymCode != QLatin1Char('_')) {
        ParseCommentExtensions(recInfo);
    }
}

TWxInfo GetWxData(QString& strWxDat) {
    TWxInfo recWx;
    // A leading "ddd/ddd" gives wind direction and one-minute speed; a later "c" or "s" group can
    // still overwrite them.
    if (IsCourseSpeedBlock(strWxDat)) {
        recWx.intWDirection = readZeroPaddedNumber(strWxDat, 0, 3);
        recWx.intWSpeed1min = readZeroPaddedNumber(strWxDat, 4, 3);
        recWx.bolStatus = true;
        strWxDat.remove(0, 7);
    }
    struct TLetterRec {
        char chrLetter;
        int intDigits;
        // Pointer to the field the letter fills, so one loop can write each of them.
        int TWxInfo::*pintField;
    };
    static const std::array<TLetterRec, 9> arrLetters = {{
        {'c', 3, &TWxInfo::intWDirection},
        {'s', 3, &TWxInfo::intWSpeed1min},
        {'g', 3, &TWxInfo::intWSpeedPeak5min},
        {'t', 3, &TWxInfo::intTemperatur},
        {'r', 3, &TWxInfo::intRainLastH},
        {'P', 3, &TWxInfo::intRainFrom0H},
        {'p', 3, &TWxInfo::intRainLast24H},
        {'h', 2, &TWxInfo::intHumidity},
        {'b', 5, &TWxInfo::intBarometic},
    }};
    for (const TLetterRec& recLetter : arrLetters) {
        // Only the first occurrence of each letter is tried; if its digits do not parse, that
        // letter is skipped. Letters are searched in the table's order, in text already shortened
        // by earlier groups.
        const qsizetype intPos = strWxDat.indexOf(QLatin1Char(recLetter.chrLetter));
        if (intPos < 0) {
            continue;
        }
        int intValue = readZeroPaddedNumber(strWxDat, intPos + 1, recLetter.intDigits);
        if (intValue < 0) {
            continue;
        }
        // Humidity "00" stands for 100.
        if (recLetter.chrLetter == 'h' && intValue == 0) {
            intValue = 100;
        }
        recWx.*recLetter.pintField = intValue;
        recWx.bolStatus = true;
        // Example: "090/005g010t072h50b10132" gives direction 90, speed 5, gust 10, temperature
        // 72, humidity 50 and pressure 10132, and leaves empty text.
        strWxDat.remove(intPos, 1 + recLetter.intDigits);
    }
    strWxDat = strWxDat.trimmed();
    if (strWxDat.startsWith(QLatin1Char('/'))) {
        strWxDat.remove(0, 1);
    }
    return recWx;
}

QString ExtractPhgRng(QString& strComment) {
    // Cuts the seven characters at intPos and the blanks that follow them, and returns the seven.
    auto takeGroup = [&strComment](qsizetype intPos) {
        const QString strGroup = strComment.mid(intPos, 7);
        strComment.remove(intPos, 7);
        // Blanks at the start of the rest go with the group.
        qsizetype intBlanks = 0;
        while (intPos + intBlanks < strComment.size() &&
               strComment[intPos + intBlanks] == QLatin1Char(' ')) {
            ++intBlanks;
        }
        strComment.remove(intPos, intBlanks);
        return strGroup;
    };
    const qsizetype intPhg = strComment.indexOf(QLatin1String("PHG"));
    // When "PHG" is present only it is considered: a malformed or truncated group returns empty
    // text even if a valid "RNG" group follows. Example: "PHG5132 hello" returns "PHG5132" and
    // leaves "hello".
    if (intPhg >= 0) {
        if (intPhg + 7 > strComment.size()) {
            return QString();
        }
        const QChar chrP = strComment[intPhg + 3];
        const QChar chrH = strComment[intPhg + 4];
        const QChar chrG = strComment[intPhg + 5];
        const QChar chrD = strComment[intPhg + 6];
        // The height character may be anything from "0" to "}", the directivity only "0" to "8".
        if (isDigit(chrP) && inRange(chrH, '0', '}') && isDigit(chrG) && inRange(chrD, '0', '8')) {
            return takeGroup(intPhg);
        }
        return QString();
    }
    const qsizetype intRng = strComment.indexOf(QLatin1String("RNG"));
    // An "RNG" too near the end, or with a non-digit among its four characters, leaves the comment
    // as it is.
    if (intRng >= 0 && intRng + 7 <= strComment.size()) {
        for (qsizetype n = intRng + 3; n < intRng + 7; ++n) {
            if (!isDigit(strComment[n])) {
                return QString();
            }
        }
        return takeGroup(intRng);
    }
    return QString();
}

double PhgRangeMiles(const QString& strGroup) {
    if (strGroup.size() != 7) {
        return 0.0;
    }
    if (strGroup.startsWith(QLatin1String("PHG"))) {
        // Each PHG character counts as its code less 48, so height characters above "9" give
        // heights above 9.
        const double extP = strGroup[3].unicode() - 48;
        const double extH = strGroup[4].unicode() - 48;
        const double extG = strGroup[5].unicode() - 48;
        const double extPower = extP * extP;
        const double extHeight = 10.0 * std::pow(2.0, extH);
        const double extGain = std::pow(10.0, extG / 10.0);
        // Example "PHG5132": power 25, height 20, gain 10^0.3 (about 2.0); the inner root of
        // 25/10*2.0/2 is about 1.58, and the outer root of 2*20*1.58 gives about 7.9 miles.
        return std::sqrt(2.0 * extHeight * std::sqrt(extPower / 10.0 * extGain / 2.0));
    }
    if (strGroup.startsWith(QLatin1String("RNG"))) {
        // Example: "RNG0050" gives 50 miles.
        const int intMiles = readZeroPaddedNumber(strGroup, 3, 4);
        return intMiles < 0 ? 0.0 : intMiles;
    }
    return 0.0;
}
