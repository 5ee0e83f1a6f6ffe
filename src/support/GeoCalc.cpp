/*
 * Converts geographic positions between text forms and degrees, and derives a few values from
 * them. The forms are APRS degree/minute halves, signed sexagesimal "lon/lat" texts, comma corner
 * lines, logbook GPS entries, eight-character base-91 pairs, six-character Maidenhead locators and
 * five- or seven-character QRA locators. ParsePlace picks a reader from the first character and
 * the length of a text, and QrbBetween parses two places and passes them to DistanceAndBearing,
 * which uses the spherical law of cosines. The helpers in the unnamed namespaces are shared by
 * these readers and writers. Apart from constant lookup tables, no state is kept between calls.
 */
#include "support/GeoCalc.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Kilometres per degree of great-circle arc, about 40009 km for a full circle; a distance is the
// central angle in degrees times this value.
constexpr double kKmPerDegree = 111.13611111;

bool isAsciiDigit(QChar chr) {
    return chr >= QLatin1Char('0') && chr <= QLatin1Char('9');
}

// Upper case for the ASCII letters only: "ß", "ı" or "ſ" must not turn into locator letters.
QChar asciiUpper(QChar chr) {
    return chr >= QLatin1Char('a') && chr <= QLatin1Char('z') ? QChar(chr.unicode() - 0x20) : chr;
}

QString asciiUpper(const QString& strText) {
    QString strResult = strText;
    for (QChar& chr : strResult) {
        chr = asciiUpper(chr);
    }
    return strResult;
}

// An empty text gives false, so a missing part fails the same check as a part holding a non-digit.
bool isAllDigits(QStringView str) {
    return !str.isEmpty() && std::all_of(str.begin(), str.end(), isAsciiDigit);
}

// Reads the longest leading decimal number ([+-]digits[.digits], at least one digit); the rest
// of the text is ignored. Nothing readable gives no value.
std::optional<double> readLeadingNumber(QStringView str) {
    qsizetype intPos = 0;
    QString strNumber;
    if (intPos < str.size() &&
        (str[intPos] == QLatin1Char('+') || str[intPos] == QLatin1Char('-'))) {
        strNumber += str[intPos];
        ++intPos;
    }
    bool bolDigits = false;
    while (intPos < str.size() && isAsciiDigit(str[intPos])) {
        strNumber += str[intPos];
        bolDigits = true;
        ++intPos;
    }
    if (intPos < str.size() && str[intPos] == QLatin1Char('.')) {
        QString strFraction;
        ++intPos;
        while (intPos < str.size() && isAsciiDigit(str[intPos])) {
            strFraction += str[intPos];
            ++intPos;
        }
        if (!strFraction.isEmpty()) {
            // A fraction with no integer digits is completed, so ".5" is read as "0.5"; "5." with
            // no digits after the point reads as 5.
            if (!bolDigits) {
                strNumber += QLatin1Char('0');
            }
            bolDigits = true;
            strNumber += QLatin1Char('.') + strFraction;
        }
    }
    if (!bolDigits) {
        return std::nullopt;
    }
    bool bolOk = false;
    const double extValue = strNumber.toDouble(&bolOk);
    // A run of digits too long for a double is rejected here, so callers never receive infinity.
    if (!bolOk || !std::isfinite(extValue)) {
        return std::nullopt;
    }
    return extValue;
}

// Degrees, minutes and hundredths "[-]DDD:MM:hh" (the rest after the degrees, without its ":",
// is minutes times 100); nothing when a part is not a plain digit string.
std::optional<double> readAprsDegMin(const QString& strText) {
    QString strWork = strText.trimmed();
    double extSign = 1.0;
    if (strWork.startsWith(QLatin1Char('-'))) {
        extSign = -1.0;
        strWork.remove(0, 1);
    } else if (strWork.startsWith(QLatin1Char('+'))) {
        strWork.remove(0, 1);
    }
    const qsizetype intColon = strWork.indexOf(QLatin1Char(':'));
    if (intColon < 0) {
        return std::nullopt;
    }
    const QString strDegrees = strWork.left(intColon);
    // The remaining colons are removed, so "-48:51:40" gives 48 degrees and 5140 hundredths of a
    // minute.
    const QString strMinutes = strWork.mid(intColon + 1).remove(QLatin1Char(':'));
    if (!isAllDigits(strDegrees) || !isAllDigits(strMinutes)) {
        return std::nullopt;
    }
    bool bolDegOk = false;
    bool bolMinOk = false;
    const double extDegrees = strDegrees.toDouble(&bolDegOk);
    const double extHundredths = strMinutes.toDouble(&bolMinOk);
    if (!bolDegOk || !bolMinOk) {
        return std::nullopt;
    }
    // For "-48:51:40": 48 + 5140 / 100 / 60 = 48.85667, negated to -48.85667.
    const double extResult = extSign * (extDegrees + extHundredths / 100.0 / 60.0);
    if (!std::isfinite(extResult)) {
        return std::nullopt;
    }
    return extResult;
}

// "[-]digits:digits:digits", the shape SplitAprsPosition writes for a well-formed half.
bool isDigitTriple(const QString& strText) {
    QStringView strView(strText);
    if (strView.startsWith(QLatin1Char('-'))) {
        strView = strView.mid(1);
    }
    const QList<QStringView> lstParts = strView.split(QLatin1Char(':'));
    return lstParts.size() == 3 && std::all_of(lstParts.begin(), lstParts.end(), isAllDigits);
}

// NaN and infinities become 0, so written text never shows "nan" or "inf".
double finiteOrZero(double extValue) {
    return std::isfinite(extValue) ? extValue : 0.0;
}

// Fixed-point text with the given decimals, "." as separator; a value that rounds to zero is
// written without a sign.
QString formatFixed(double extValue, int intDecimals) {
    QString strText = QString::number(finiteOrZero(extValue), 'f', intDecimals);
    // For example, -0.0004 with three decimals comes out of QString::number as "-0.000" and is
    // returned as "0.000".
    if (strText.startsWith(QLatin1Char('-'))) {
        const bool bolZero = std::all_of(strText.begin() + 1, strText.end(), [](QChar chr) {
            return chr == QLatin1Char('0') || chr == QLatin1Char('.');
        });
        if (bolZero) {
            strText.remove(0, 1);
        }
    }
    return strText;
}

constexpr double kRadPerDeg = kPi / 180.0;

double sinDeg(double extDegrees) {
    return std::sin(extDegrees * kRadPerDeg);
}

double cosDeg(double extDegrees) {
    return std::cos(extDegrees * kRadPerDeg);
}

// Arccos in degrees; arguments at or beyond the ends give 0 and 180 (and no number gives 0).
double arccosDeg(double extValue) {
    // The negated test also catches NaN. Clamping here stops rounding in a cosine sum that lands
    // just past 1 or -1 from making acos return NaN.
    if (!(extValue < 1.0)) {
        return 0.0;
    }
    if (extValue <= -1.0) {
        return 180.0;
    }
    return std::acos(extValue) / kRadPerDeg;
}

// Writes one value of a coordinate text: sign, degrees, minutes, seconds rounded half away
// from zero with the carries into minutes and degrees.
QString formatSexagesimal(double extValue) {
    // Trace for 12.9999: minutes trunc(59.994) = 59, seconds trunc(59.64 + 0.5) = 60. The 60
    // seconds carry into 60 minutes, and those carry into the degrees, giving "+13:0:0". No part
    // is zero-padded.
    extValue = finiteOrZero(extValue);
    const double extSign = extValue >= 0.0 ? 1.0 : -1.0;
    double extDeg = std::trunc(extValue);
    const double extFraction = extValue - extDeg;
    double extMin = std::trunc(extFraction * 60.0);
    double extSec = std::trunc((extFraction * 60.0 - extMin) * 60.0 + extSign * 0.5);
    if (extSec == extSign * 60.0) {
        extSec = 0.0;
        extMin += extSign;
    }
    if (extMin == extSign * 60.0) {
        extMin = 0.0;
        extDeg += extSign;
    }
    // The sign comes from the value itself, so -0.0001 is written as "-0:0:0".
    return QString(extValue < 0.0 ? QLatin1Char('-') : QLatin1Char('+')) +
           formatFixed(std::fabs(extDeg), 0) + QLatin1Char(':') +
           formatFixed(std::fabs(extMin), 0) + QLatin1Char(':') + formatFixed(std::fabs(extSec), 0);
}

// The shape of a coordinate text: V for a sign, Z for a run of digits and points holding a
// digit, "/" and ":" kept, "?" for anything else.
QString coordinateShape(const QString& strText) {
    QString strShape;
    qsizetype intPos = 0;
    while (intPos < strText.size()) {
        const QChar chr = strText[intPos];
        if (chr == QLatin1Char('+') || chr == QLatin1Char('-')) {
            strShape += QLatin1Char('V');
            ++intPos;
        } else if (chr == QLatin1Char('/') || chr == QLatin1Char(':')) {
            strShape += chr;
            ++intPos;
        } else if (isAsciiDigit(chr) || chr == QLatin1Char('.')) {
            qsizetype intEnd = intPos;
            bool bolDigit = false;
            while (intEnd < strText.size() &&
                   (isAsciiDigit(strText[intEnd]) || strText[intEnd] == QLatin1Char('.'))) {
                bolDigit = bolDigit || isAsciiDigit(strText[intEnd]);
                ++intEnd;
            }
            if (bolDigit) {
                strShape += QLatin1Char('Z');
            } else {
                // A run made only of points becomes one "?" per point, so no list shape can match
                // it.
                strShape += QString(intEnd - intPos, QLatin1Char('?'));
            }
            intPos = intEnd;
        } else {
            strShape += QLatin1Char('?');
            ++intPos;
        }
    }
    // An unsigned first number is given an implied sign, and the same is done after the first
    // slash below, so "12:30/5" has the same shape as "+12:30/+5".
    if (strShape.startsWith(QLatin1Char('Z'))) {
        strShape.prepend(QLatin1Char('V'));
    }
    const qsizetype intSlash = strShape.indexOf(QLatin1Char('/'));
    if (intSlash >= 0 && intSlash + 1 < strShape.size() &&
        strShape[intSlash + 1] == QLatin1Char('Z')) {
        strShape.insert(intSlash + 1, QLatin1Char('V'));
    }
    return strShape;
}

// One half of a comma corner line in the "degrees:minutes.hundredths" form with its
// hemisphere letter; intDegDigits is 2 for a latitude and 3 for a longitude.
QString commaPartToDegMin(const QString& strPart, int intDegDigits) {
    QString strWork = strPart.trimmed();
    if (strWork.isEmpty()) {
        return QString();
    }
    const QChar chrHemisphere = strWork.back();
    strWork.chop(1);
    const qsizetype intPoint = strWork.indexOf(QLatin1Char('.'));
    QString strDegrees = intPoint < 0 ? strWork : strWork.left(intPoint);
    QString strAfter = intPoint < 0 ? QString() : strWork.mid(intPoint + 1);
    const qsizetype intSecondPoint = strAfter.indexOf(QLatin1Char('.'));
    QString strMinutes = intSecondPoint < 0 ? strAfter : strAfter.left(intSecondPoint);
    const QString strRest = intSecondPoint < 0 ? QString() : strAfter.mid(intSecondPoint);

    strDegrees = strDegrees.right(intDegDigits).rightJustified(intDegDigits, QLatin1Char('0'));
    strMinutes = strMinutes.left(2).rightJustified(2, QLatin1Char('0'));
    const int intLength = intDegDigits + 6;
    QString strResult = strDegrees + QLatin1Char(':') + strMinutes + strRest;
    strResult = strResult.leftJustified(intLength, QLatin1Char('0'), true);
    return strResult + chrHemisphere;
}

// Seventeen names with "N" at both ends, so a rounded index of 16 (around 360 degrees) also gives
// north.
constexpr std::array<const char*, 17> kCompassNames = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                       "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                       "W",  "WNW", "NW", "NNW", "N"};

} // namespace

// The halves are read by fixed columns. "4851.40N/00221.50E" gives "48:51:40" and "002:21:50",
// degrees:minutes:hundredths for readAprsDegMin. An "S" or "W" at the end of a half adds a leading
// "-". Without a slash, the whole text is the latitude half and the longitude stays empty.
TLatLonText SplitAprsPosition(const QString& strText) {
    const qsizetype intSlash = strText.indexOf(QLatin1Char('/'));
    const QString strLatHalf = intSlash < 0 ? strText : strText.left(intSlash);
    const QString strLonHalf = intSlash < 0 ? QString() : strText.mid(intSlash + 1);

    TLatLonText recResult;
    if (!strLatHalf.isEmpty()) {
        const QString strSign =
            asciiUpper(strLatHalf.back()) == QLatin1Char('S') ? QStringLiteral("-") : QString();
        recResult.strLat = strSign + strLatHalf.mid(0, 2) + QLatin1Char(':') +
                           strLatHalf.mid(2, 2) + QLatin1Char(':') + strLatHalf.mid(5, 2);
    }
    if (!strLonHalf.isEmpty()) {
        const QString strSign =
            asciiUpper(strLonHalf.back()) == QLatin1Char('W') ? QStringLiteral("-") : QString();
        recResult.strLon = strSign + strLonHalf.mid(0, 3) + QLatin1Char(':') +
                           strLonHalf.mid(3, 2) + QLatin1Char(':') + strLonHalf.mid(6, 2);
    }
    return recResult;
}

double AprsDegMinToDegrees(const QString& strText) {
    // Unreadable text gives 0.0, the same as a true zero.
    return readAprsDegMin(strText).value_or(0.0);
}

double SexagesimalToDegrees(const QString& strText) {
    // The sign is taken from the leading "-" and applied to minutes and seconds. This is needed
    // because the degrees part "-0" reads as zero: "-0:30:0" gives -0.5, and "-12:30" gives -12.5.
    // The degrees part carries its own sign.
    const double extSign = strText.startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
    const QList<QStringView> lstParts = QStringView(strText).split(QLatin1Char(':'));
    // Each part is read by readLeadingNumber, so trailing characters are ignored and missing or
    // unreadable parts count as 0.
    const double extDeg = readLeadingNumber(lstParts.value(0)).value_or(0.0);
    const double extMin = lstParts.size() > 1 ? readLeadingNumber(lstParts[1]).value_or(0.0) : 0.0;
    const double extSec = lstParts.size() > 2 ? readLeadingNumber(lstParts[2]).value_or(0.0) : 0.0;
    const double extResult = extDeg + extSign * extMin / 60.0 + extSign * extSec / 3600.0;
    return finiteOrZero(extResult);
}

QString DegreesToDegMin(double extDegrees) {
    // Trace 48.856667: the six decimals "856667" / 10000 * 60 = 5140.002, rounded to 5140, written
    // "51.40", giving "48:51.40". The degrees come from the text, so -0.5 keeps its sign as
    // "-0:30.00".
    const QString strFixed = formatFixed(extDegrees, 6);
    const qsizetype intPoint = strFixed.indexOf(QLatin1Char('.'));
    const QString strDegrees = strFixed.left(intPoint);
    const double extDecimals = strFixed.mid(intPoint + 1).toDouble();
    // Minutes in hundredths, four digits; not carried into the degrees.
    const int intHundredths = static_cast<int>(std::round(extDecimals / 10000.0 * 60.0));
    const QString strMinutes = QString::number(intHundredths).rightJustified(4, QLatin1Char('0'));
    return strDegrees + QLatin1Char(':') +
           (strMinutes.left(2) + QLatin1Char('.') + strMinutes.mid(2)).left(5);
}

QString FormatLatitude(double extDegrees) {
    // Trace -48.856667: "-48:51.40", then "-48°51.40", then "48°51.40 S". 5.5 gives "5°30.00 N",
    // padded on the left to ten characters as "05°30.00 N".
    QString strText = DegreesToDegMin(extDegrees).replace(QLatin1Char(':'), QChar(0x00B0));
    if (strText.startsWith(QLatin1Char('-'))) {
        strText = strText.mid(1) + QLatin1String(" S");
    } else {
        strText += QLatin1String(" N");
    }
    return strText.rightJustified(10, QLatin1Char('0'));
}

QString FormatLongitude(double extDegrees) {
    QString strText = DegreesToDegMin(extDegrees).replace(QLatin1Char(':'), QChar(0x00B0));
    if (strText.startsWith(QLatin1Char('-'))) {
        strText = strText.mid(1) + QLatin1String(" W");
    } else {
        strText += QLatin1String(" E");
    }
    // Eleven characters give three degree digits: 2.358333 becomes "002°21.50 E".
    return strText.rightJustified(11, QLatin1Char('0'));
}

QString FormatCoordinateText(double extLon, double extLat) {
    // Longitude comes first, the order ParseCoordinateText reads.
    return formatSexagesimal(extLon) + QLatin1Char('/') + formatSexagesimal(extLat);
}

TPlaceInfo ParseCoordinateText(const QString& strText) {
    TPlaceInfo recResult;
    // Texts longer than 20 characters are refused before shape checking; "+2:21:30/+48:51:24" has
    // 18.
    if (strText.size() > 20) {
        return recResult;
    }
    // Each half has degrees, optionally minutes, and optionally seconds. Any number may carry
    // decimals, since a Z run can hold points.
    static const QStringList strlShapes = {
        QStringLiteral("VZ:Z:Z/VZ:Z:Z"), QStringLiteral("VZ:Z:Z/VZ:Z"), QStringLiteral("VZ:Z:Z/VZ"),
        QStringLiteral("VZ:Z/VZ:Z:Z"),   QStringLiteral("VZ:Z/VZ:Z"),   QStringLiteral("VZ:Z/VZ"),
        QStringLiteral("VZ/VZ:Z:Z"),     QStringLiteral("VZ/VZ:Z"),     QStringLiteral("VZ/VZ")};
    if (!strlShapes.contains(coordinateShape(strText))) {
        return recResult;
    }
    // Every accepted shape has exactly one slash, so both halves exist.
    const qsizetype intSlash = strText.indexOf(QLatin1Char('/'));
    const double extLon = SexagesimalToDegrees(strText.left(intSlash));
    const double extLat = SexagesimalToDegrees(strText.mid(intSlash + 1));
    if (!(std::fabs(extLat) <= 90.0) || !(std::fabs(extLon) <= 180.0)) {
        return recResult;
    }
    recResult.extLon = extLon;
    recResult.extLat = extLat;
    recResult.bolValid = true;
    return recResult;
}

TPlaceInfo ParseDegMinPosition(const QString& strLine) {
    TPlaceInfo recResult;
    QString strWork = strLine.trimmed();
    if (strWork.size() < 17) {
        return recResult;
    }
    // The line is read by fixed columns, e.g. "48.51.40N/002.21.50E". The separators at columns 5
    // and 16 must match: "." means hundredths of a minute and ":" means seconds.
    const QChar chrSeparator = strWork[5];
    if (strWork[16] != chrSeparator ||
        (chrSeparator != QLatin1Char('.') && chrSeparator != QLatin1Char(':'))) {
        return recResult;
    }
    // The later separator is removed first, so removing the earlier one does not shift its column.
    // The example becomes "4851.40N/00221.50E", the APRS layout SplitAprsPosition expects.
    strWork.remove(13, 1);
    strWork.remove(2, 1);
    const qsizetype intSlash = strWork.indexOf(QLatin1Char('/'));
    if (intSlash < 1 || intSlash + 1 >= strWork.size()) {
        return recResult;
    }
    const QChar chrLatHemisphere = asciiUpper(strWork[intSlash - 1]);
    const QChar chrLonHemisphere = asciiUpper(strWork.back());
    if ((chrLatHemisphere != QLatin1Char('N') && chrLatHemisphere != QLatin1Char('S')) ||
        (chrLonHemisphere != QLatin1Char('E') && chrLonHemisphere != QLatin1Char('W'))) {
        return recResult;
    }
    const TLatLonText recHalves = SplitAprsPosition(strWork);
    // The triple check confirms the fixed columns held digits; a short or misaligned half yields
    // an empty or mixed field and fails here.
    if (!isDigitTriple(recHalves.strLat) || !isDigitTriple(recHalves.strLon)) {
        return recResult;
    }
    double extLat = 0.0;
    double extLon = 0.0;
    if (chrSeparator == QLatin1Char('.')) {
        extLat = AprsDegMinToDegrees(recHalves.strLat);
        extLon = AprsDegMinToDegrees(recHalves.strLon);
    } else {
        // With ":" the third field is seconds: "48:51:40" gives 48 + 51/60 + 40/3600.
        extLat = SexagesimalToDegrees(recHalves.strLat);
        extLon = SexagesimalToDegrees(recHalves.strLon);
    }
    if (!(std::fabs(extLat) <= 90.0) || !(std::fabs(extLon) <= 180.0)) {
        return recResult;
    }
    recResult.extLat = extLat;
    recResult.extLon = extLon;
    recResult.bolValid = true;
    return recResult;
}

QString CommaPositionToDegMin(const QString& strLine) {
    // Only upper-case letters are searched for. The first E/W and first N/S found decide which
    // comma part is the longitude.
    static const QString strLonLetters = QStringLiteral("EW");
    static const QString strLatLetters = QStringLiteral("NS");
    qsizetype intFirstLon = -1;
    qsizetype intFirstLat = -1;
    for (qsizetype intPos = 0; intPos < strLine.size(); ++intPos) {
        if (intFirstLon < 0 && strLonLetters.contains(strLine[intPos])) {
            intFirstLon = intPos;
        }
        if (intFirstLat < 0 && strLatLetters.contains(strLine[intPos])) {
            intFirstLat = intPos;
        }
    }
    const QStringList strlParts = strLine.split(QLatin1Char(','));
    // Without both kinds of letter or with other than exactly one comma, the line comes back
    // unchanged.
    if (intFirstLon < 0 || intFirstLat < 0 || strlParts.size() != 2) {
        return strLine;
    }
    const bool bolLonFirst = intFirstLon < intFirstLat;
    const QString strLat = commaPartToDegMin(strlParts[bolLonFirst ? 1 : 0], 2);
    const QString strLon = commaPartToDegMin(strlParts[bolLonFirst ? 0 : 1], 3);
    // Trace "48.51.40N,2.21.5E" gives "48:51.40N/002:21.50E". Its separators stand in columns 5
    // and 16, the layout ParseDegMinPosition reads.
    return strLat + QLatin1Char('/') + strLon;
}

namespace {

// One half of a logbook GPS entry, "l 99 99.999" (latitude) or "l 999 99.999" (longitude),
// as "[+-]deg:min:sec"; a blank half (only the mask's ".") is empty.
struct TGpsPartInfo {
    // When both flags are false, the half was not blank and could not be read.
    bool bolEmpty = false;
    bool bolValid = false;
    QString strText;
};

// Trace "N 48 51.40": hemisphere N, degrees "48", minutes "51", decimals "40". 40 hundredths of a
// minute * 60 = 24 seconds, giving "+48:51:24".
TGpsPartInfo readGpsPart(const QString& strPart, QChar chrPlus, QChar chrMinus, int intDegDigits) {
    TGpsPartInfo recResult;
    const QString strWork = strPart.trimmed();
    if (strWork.isEmpty() || strWork == QLatin1String(".")) {
        recResult.bolEmpty = true;
        return recResult;
    }
    const QChar chrHemisphere = asciiUpper(strWork[0]);
    if (chrHemisphere != chrPlus && chrHemisphere != chrMinus) {
        return recResult;
    }
    const QStringList strlFields = strWork.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (strlFields.size() != 2) {
        return recResult;
    }
    const QString& strDegrees = strlFields[0];
    const qsizetype intPoint = strlFields[1].indexOf(QLatin1Char('.'));
    const QString strMinutes = intPoint < 0 ? strlFields[1] : strlFields[1].left(intPoint);
    const QString strDecimals = intPoint < 0 ? QString() : strlFields[1].mid(intPoint + 1);
    if (!isAllDigits(strDegrees) || strDegrees.size() > intDegDigits || !isAllDigits(strMinutes) ||
        strMinutes.size() > 2 || strDecimals.size() > 3 ||
        (!strDecimals.isEmpty() && !isAllDigits(strDecimals))) {
        return recResult;
    }
    // Only the first two decimals count, right-padded: ".5" means 50 hundredths, or 30 seconds.
    // The maximum 99 gives 59.4, so seconds never reach 60.
    const int intHundredths = strDecimals.left(2).leftJustified(2, QLatin1Char('0')).toInt();
    const double extSeconds = intHundredths / 100.0 * 60.0;
    QString strSeconds = QString::number(extSeconds, 'f', 0);
    // Seconds below 10 get a leading zero (".05" gives "03"); degrees and minutes are kept as
    // typed.
    if (extSeconds < 10.0) {
        strSeconds.prepend(QLatin1Char('0'));
    }
    recResult.strText = QString(chrHemisphere == chrMinus ? QLatin1Char('-') : QLatin1Char('+')) +
                        strDegrees + QLatin1Char(':') + strMinutes + QLatin1Char(':') + strSeconds;
    recResult.bolValid = true;
    return recResult;
}

} // namespace

QString GpsEntryToCoordinateText(const QString& strEntry) {
    QString strWork = strEntry.trimmed();
    if (strWork.startsWith(QLatin1Char('['))) {
        strWork.remove(0, 1);
    }
    if (strWork.endsWith(QLatin1Char(']'))) {
        strWork.chop(1);
    }
    const QStringList strlParts = strWork.split(QLatin1Char('/'));
    if (strlParts.size() != 2) {
        return QString();
    }
    const TGpsPartInfo recLat = readGpsPart(strlParts[0], QLatin1Char('N'), QLatin1Char('S'), 2);
    const TGpsPartInfo recLon = readGpsPart(strlParts[1], QLatin1Char('E'), QLatin1Char('W'), 3);
    // Both halves blank gives empty text, and only one blank gives "/". Any other unreadable half
    // gives empty text.
    if (recLat.bolEmpty && recLon.bolEmpty) {
        return QString();
    }
    if (recLat.bolEmpty || recLon.bolEmpty) {
        return QStringLiteral("/");
    }
    if (!recLat.bolValid || !recLon.bolValid) {
        return QString();
    }
    // Longitude first, e.g. "+2:21:30/+48:51:24", a shape ParseCoordinateText accepts.
    return recLon.strText + QLatin1Char('/') + recLat.strText;
}

TLatLonText DecodeBase91LatLon(const QString& strEight) {
    TLatLonText recResult;
    if (strEight.size() < 8) {
        return recResult;
    }
    std::array<double, 8> arrDigits{};
    for (int intPos = 0; intPos < 8; ++intPos) {
        // Each digit is the character code minus 33, kept to eight bits; 753571 and 8281 are 91
        // cubed and squared.
        arrDigits[intPos] = static_cast<double>((strEight[intPos].unicode() - 33) & 0xFF);
    }
    // Eight "!" characters give all-zero digits and so latitude 90 and longitude -180.
    const double extLat = 90.0 - (arrDigits[0] * 753571.0 + arrDigits[1] * 8281.0 +
                                  arrDigits[2] * 91.0 + arrDigits[3]) /
                                     380926.0;
    const double extLon =
        (arrDigits[4] * 753571.0 + arrDigits[5] * 8281.0 + arrDigits[6] * 91.0 + arrDigits[7]) /
            190463.0 -
        180.0;
    // General form: no exponent, no trailing zeros, "." as decimal separator.
    auto general = [](double extValue) {
        // Twelve decimals are trimmed back: 45.5 gives "45.500000000000" and then "45.5".
        QString strText = formatFixed(extValue, 12);
        while (strText.endsWith(QLatin1Char('0'))) {
            strText.chop(1);
        }
        if (strText.endsWith(QLatin1Char('.'))) {
            strText.chop(1);
        }
        return strText == QLatin1String("-0") ? QStringLiteral("0") : strText;
    };
    recResult.strLat = general(extLat);
    recResult.strLon = general(extLon);
    return recResult;
}

bool IsMaidenheadLocator(const QString& strText) {
    if (strText.size() != 6) {
        return false;
    }
    const QString strUpper = asciiUpper(strText);
    auto inRange = [](QChar chr, char chrFirst, char chrLast) {
        return chr >= QLatin1Char(chrFirst) && chr <= QLatin1Char(chrLast);
    };
    // Field letters are A to R, the square is two digits, and the subsquare letters are A to X, in
    // either case.
    return inRange(strUpper[0], 'A', 'R') && inRange(strUpper[1], 'A', 'R') &&
           isAsciiDigit(strUpper[2]) && isAsciiDigit(strUpper[3]) &&
           inRange(strUpper[4], 'A', 'X') && inRange(strUpper[5], 'A', 'X');
}

TLonLat MaidenheadToLonLat(const QString& strText) {
    TLonLat recResult;
    if (!IsMaidenheadLocator(strText)) {
        return recResult;
    }
    const QString strUpper = asciiUpper(strText);
    const double a1 = strUpper[0].unicode() - 'A';
    const double a2 = strUpper[1].unicode() - 'A';
    const double k1 = strUpper[2].unicode() - '0';
    const double k2 = strUpper[3].unicode() - '0';
    const double s1 = strUpper[4].unicode() - 'A';
    const double s2 = strUpper[5].unicode() - 'A';
    // The result is the centre of the subsquare. For "JN18du": longitude 180 - 180 + 2 + 3/12 +
    // 1/24 = 2.2917, latitude 130 - 90 + 8 + 20/24 + 1/48 = 48.8542.
    recResult.extLon = 20.0 * a1 - 180.0 + 2.0 * k1 + s1 / 12.0 + 1.0 / 24.0;
    recResult.extLat = 10.0 * a2 - 90.0 + k2 + s2 / 24.0 + 1.0 / 48.0;
    return recResult;
}

QString LonLatToMaidenhead(double extLon, double extLat) {
    // Points on or beyond the edges (longitude 180, the poles) and unusable values fall into
    // the nearest square, so the result is always a valid locator.
    const double x = std::clamp(finiteOrZero(extLon) + 180.0, 0.0, 360.0);
    const double y = std::clamp(finiteOrZero(extLat) + 90.0, 0.0, 180.0);

    // Trace (2.2945, 48.8584): x = 182.2945 gives field 9 "J", remainder 2.2945, square 1,
    // remainder 0.2945 * 12 = 3.5 and so "D". The latitude gives "N", 8 and "U", so the result is
    // "JN18DU", always in upper case.
    const int intLonField = std::min(static_cast<int>(x / 20.0), 17);
    const double extLonR = (x / 20.0 - intLonField) * 20.0;
    const int intLonSquare = std::min(static_cast<int>(extLonR / 2.0), 9);
    const double extLonR2 = (extLonR / 2.0 - intLonSquare) * 2.0;
    // At x = 360 the field caps at 17, which leaves a remainder of 20. The square is then capped
    // at 9 and the subsquare clamped to 23, giving "R", "9", "X".
    const int intLonSub = std::clamp(static_cast<int>(extLonR2 * 12.0), 0, 23);

    const int intLatField = std::min(static_cast<int>(y / 10.0), 17);
    const double extLatR = (y / 10.0 - intLatField) * 10.0;
    const int intLatSquare = std::min(static_cast<int>(extLatR), 9);
    const double extLatR2 = extLatR - intLatSquare;
    const int intLatSub = std::clamp(static_cast<int>(extLatR2 * 24.0), 0, 23);

    QString strResult;
    strResult += QChar('A' + intLonField);
    strResult += QChar('A' + intLatField);
    strResult += QChar('0' + intLonSquare);
    strResult += QChar('0' + intLatSquare);
    strResult += QChar('A' + intLonSub);
    strResult += QChar('A' + intLatSub);
    return strResult;
}

bool IsQraLocator(const QString& strText) {
    if (strText.size() != 5 && strText.size() != 7) {
        return false;
    }
    const QString strUpper = asciiUpper(strText);
    auto isLetter = [](QChar chr) { return chr >= QLatin1Char('A') && chr <= QLatin1Char('Z'); };
    if (!isLetter(strUpper[0]) || !isLetter(strUpper[1])) {
        return false;
    }
    if (strUpper[2] < QLatin1Char('0') || strUpper[2] > QLatin1Char('8') ||
        !isAsciiDigit(strUpper[3])) {
        return false;
    }
    // The two digits form a number from 01 to 80; 00 and 81 to 89 are refused.
    const int intNumber = (strUpper[2].unicode() - '0') * 10 + (strUpper[3].unicode() - '0');
    if (intNumber < 1 || intNumber > 80) {
        return false;
    }
    const QChar chrSub = strUpper[4];
    if (!(chrSub >= QLatin1Char('A') && chrSub <= QLatin1Char('H')) && chrSub != QLatin1Char('J')) {
        return false;
    }
    if (strUpper.size() == 7) {
        return strUpper[5] == QLatin1Char('/') && strUpper[6] >= QLatin1Char('1') &&
               strUpper[6] <= QLatin1Char('4');
    }
    return true;
}

TLonLat QraToLonLat(const QString& strText) {
    TLonLat recResult;
    if (!IsQraLocator(strText)) {
        return recResult;
    }
    const QString strUpper = asciiUpper(strText);
    // Without a "/n" suffix region 2 is used. Regions 1 and 3 shift the longitude base to -52, and
    // regions 3 and 4 lower the latitude base to 14.
    const int intRegion = strUpper.size() == 7 ? strUpper[6].unicode() - '0' : 2;
    const double extBaseLon = (intRegion == 1 || intRegion == 3) ? -52.0 : 0.0;
    const double extBaseLat = (intRegion == 1 || intRegion == 2) ? 40.0 : 14.0;
    const double a1 = strUpper[0].unicode() - 'A';
    const double a2 = strUpper[1].unicode() - 'A';
    const int t = strUpper[2].unicode() - '0';
    const int u = strUpper[3].unicode() - '0';

    // Sub-squares laid out as H A B / G J C / F E D.
    static const QString strLetters = QStringLiteral("ABCDEFGHJ");
    static constexpr std::array<int, 9> arrLonOffset = {3, 5, 5, 5, 3, 1, 1, 1, 3};
    static constexpr std::array<int, 9> arrLatOffset = {-1, -1, -3, -5, -5, -5, -3, -1, -3};
    // IsQraLocator has limited the letter to the table, so the index is in range.
    const auto intIndex = static_cast<std::size_t>(strLetters.indexOf(strUpper[4]));

    // Squares are 0.2 degrees wide and 0.125 high, ten to a row, and the sub-square centres lie at
    // odd thirtieths and forty-eighths. "JN01A" gives longitude 18 + 0 + 3/30 = 18.1 and latitude
    // 40 + 13 + 1 - 0 - 1/48 = 53.979.
    recResult.extLon = extBaseLon + 2.0 * a1 + 0.2 * (u - 1) + arrLonOffset[intIndex] / 30.0;
    recResult.extLat = extBaseLat + a2 + 1.0 - 0.125 * t + arrLatOffset[intIndex] / 48.0;
    // Numbers ending in 0 belong to the row before: for 10, the units step gives -0.2. Adding 2
    // moves it to 1.8, the tenth column, and 0.125 lifts it into the row of the tens digit minus
    // one.
    if (u == 0) {
        recResult.extLon += 2.0;
        recResult.extLat += 0.125;
    }
    return recResult;
}

TPlaceInfo ParsePlace(const QString& strText) {
    TPlaceInfo recResult;
    if (strText.isEmpty()) {
        return recResult;
    }
    const QChar chrFirst = strText[0];
    // A sign or digit first means a coordinate text; otherwise the length chooses between QRA (5
    // or 7) and Maidenhead (6).
    if (chrFirst == QLatin1Char('+') || chrFirst == QLatin1Char('-') || isAsciiDigit(chrFirst)) {
        return ParseCoordinateText(strText);
    }
    TLonLat recPoint;
    if (strText.size() == 5 || strText.size() == 7) {
        if (!IsQraLocator(strText)) {
            return recResult;
        }
        recPoint = QraToLonLat(strText);
    } else if (strText.size() == 6) {
        if (!IsMaidenheadLocator(strText)) {
            return recResult;
        }
        recPoint = MaidenheadToLonLat(strText);
    } else {
        return recResult;
    }
    recResult.extLon = recPoint.extLon;
    recResult.extLat = recPoint.extLat;
    recResult.bolValid = true;
    return recResult;
}

TQrbInfo DistanceAndBearing(double extLon1, double extLat1, double extLon2, double extLat2) {
    TQrbInfo recResult;
    recResult.bolValid = true;
    recResult.extBearing = 0.0;
    if (!std::isfinite(extLon1) || !std::isfinite(extLat1) || !std::isfinite(extLon2) ||
        !std::isfinite(extLat2)) {
        return recResult;
    }
    // Whole turns are dropped first, so far-out longitudes cannot overflow the difference.
    const double extDeltaLon = std::remainder(extLon2, 360.0) - std::remainder(extLon1, 360.0);
    // The central angle d is in degrees. From (0, 0) to (90, 0) the cosine sum is 0, so d = 90 and
    // the distance is 10002 km.
    const double d = arccosDeg(sinDeg(extLat1) * sinDeg(extLat2) +
                               cosDeg(extLat1) * cosDeg(extLat2) * cosDeg(extDeltaLon));
    recResult.extKm = d * kKmPerDegree;

    // The bearing formula divides by cos lat1 * sin d: it has no answer for coinciding or
    // opposite points and a start on a pole. Coinciding and opposite points give 0; from the
    // north pole every way leads south (180), from the south pole north (0).
    const double extDenominator = cosDeg(extLat1) * sinDeg(d);
    if (!(std::fabs(extDenominator) >= 1e-12)) {
        if (d > 0.0 && d < 180.0 && extLat1 > 0.0) {
            recResult.extBearing = 180.0;
        }
        return recResult;
    }
    // For the same example the denominator is 1, a = arccos(0) = 90, and sin 90 >= 0 keeps 90, due
    // east.
    const double a = arccosDeg((sinDeg(extLat2) - sinDeg(extLat1) * cosDeg(d)) / extDenominator);
    recResult.extBearing = sinDeg(extDeltaLon) >= 0.0 ? a : 360.0 - a;
    // A westward result with a = 0 would give 360, which is written as 0.
    if (recResult.extBearing >= 360.0) {
        recResult.extBearing = 0.0;
    }
    return recResult;
}

TQrbInfo QrbBetween(const QString& strPlace1, const QString& strPlace2) {
    TQrbInfo recInvalid;
    // Identical texts are refused without parsing, so a place is not measured against itself.
    if (strPlace1.isEmpty() || strPlace2.isEmpty() || strPlace1 == strPlace2) {
        return recInvalid;
    }
    const TPlaceInfo recPlace1 = ParsePlace(strPlace1);
    const TPlaceInfo recPlace2 = ParsePlace(strPlace2);
    if (!recPlace1.bolValid || !recPlace2.bolValid) {
        return recInvalid;
    }
    return DistanceAndBearing(recPlace1.extLon, recPlace1.extLat, recPlace2.extLon,
                              recPlace2.extLat);
}

QString CompassPointName(double extDegrees) {
    const double extIndex = extDegrees / 22.5;
    // Only -22.5 < degrees < 382.5 is looked up, since the rounded index must fall in 0..16.
    if (!(extIndex > -1.0 && extIndex < 17.0)) {
        return QString();
    }
    // Round to nearest, halves to the even number.
    double extRounded = std::floor(extIndex);
    const double extRest = extIndex - extRounded;
    // Trace: 348.75 gives 15.5, and 15 is odd, so 16 and "N". 11.25 gives 0.5, and 0 is even, so
    // "N". -15 gives -0.67, which rounds to -1 and is refused below.
    if (extRest > 0.5 || (extRest == 0.5 && std::fmod(extRounded, 2.0) != 0.0)) {
        extRounded += 1.0;
    }
    if (extRounded < 0.0 || extRounded > 16.0) {
        return QString();
    }
    return QString::fromLatin1(kCompassNames[static_cast<std::size_t>(extRounded)]);
}

double DewPoint(double extHumidityPercent, double extCelsius) {
    // Humidity of 100 percent, below 1 or not a number returns 0.
    if (!(extHumidityPercent >= 1.0 && extHumidityPercent <= 99.0)) {
        return 0.0;
    }
    const double L = std::log(extHumidityPercent / 100.0);
    const double T = extCelsius;
    // 4222.03716 is 17.5043 * 241.2. At 50 percent and 20 °C: L = -0.6931, and the numerator
    // 156.09 over the denominator 16.857 gives about 9.26 °C.
    const double extResult =
        (241.2 * L + 4222.03716 * T / (241.2 + T)) / (17.5043 - L - 17.5043 * T / (241.2 + T));
    return finiteOrZero(extResult);
}

double WindChill(double extMetresPerSecond, double extCelsius) {
    // The speed is converted to km/h. Below 5 km/h, or for a speed that is not a number, the
    // temperature is returned unchanged.
    const double w = extMetresPerSecond * 3.6;
    if (!(w >= 5.0)) {
        return extCelsius;
    }
    // Trace 5 m/s (18 km/h) at -10 °C: 18^0.16 = 1.588, so 13.12 - 6.215 - 18.003 - 6.296 gives
    // about -17.4 °C.
    const double extPower = std::pow(w, 0.16);
    return 13.12 + 0.6215 * extCelsius - 11.337 * extPower + 0.3965 * extCelsius * extPower;
}
