/*
 * Converts speeds, rain, temperature and heights from their incoming units into the unit index
 * chosen in the settings, and gives the matching unit text. Each converter multiplies or divides
 * by a fixed factor and passes the result through RoundHalfEven, so out-of-range values saturate
 * instead of overflowing. Each unit-text getter goes through unitText, whose list order is the
 * numbering that the converters' switch cases follow.
 */
#include "config/DisplayUnits.h"

#include <climits>
#include <cmath>

namespace DisplayUnits {

namespace {

// Index into the literal list, so the order of the literals is the unit numbering; a negative or
// too large index gives "?" instead of reading past the list.
QString unitText(int intUnit, std::initializer_list<const char*> lisTexts) {
    if (intUnit < 0 || intUnit >= int(lisTexts.size())) {
        return QStringLiteral("?");
    }
    return QString::fromUtf8(lisTexts.begin()[intUnit]);
}

} // namespace

// NaN gives 0, and values at or past the int limits saturate before any cast, so int() never sees
// an out-of-range value. Then the floor and the remaining fraction decide the rounding. Examples:
// 2.5 has floor 2, rest 0.5 and an even floor, so it stays 2; 3.5 becomes 4; -2.5 has floor -3,
// which is odd, so it becomes -2; 2.6 becomes 3.
int RoundHalfEven(double extValue) {
    if (std::isnan(extValue)) {
        return 0;
    }
    if (extValue >= double(INT_MAX)) {
        return INT_MAX;
    }
    if (extValue <= double(INT_MIN)) {
        return INT_MIN;
    }
    double extRounded = std::floor(extValue);
    const double extRest = extValue - extRounded;
    if (extRest > 0.5 || (extRest == 0.5 && std::fmod(extRounded, 2.0) != 0.0)) {
        extRounded += 1.0;
    }
    return int(extRounded);
}

int GetWindSpeedMphInUnit(double extMph, int intUnit) {
    switch (intUnit) {
    case 0:
        // For example, 10 mph gives 16.09344, rounded to 16 km/h; an index outside 0 to 3 gives 0.
        return RoundHalfEven(extMph * 1.609344);
    case 1:
        return RoundHalfEven(extMph * 0.447);
    case 2:
        return RoundHalfEven(extMph);
    case 3:
        return RoundHalfEven(extMph * 0.869);
    default:
        return 0;
    }
}

QString GetWindSpeedUnitAsStr(int intUnit) {
    return unitText(intUnit, {"km/h", "m/s", "mph", "kts"});
}

int GetSpeedMpInUnit(double extMph, int intUnit) {
    switch (intUnit) {
    case 0:
        return RoundHalfEven(extMph * 1.609344);
    case 1:
        return RoundHalfEven(extMph);
    case 2:
        return RoundHalfEven(extMph * 1.609344 / 1.852);
    default:
        return 0;
    }
}

int GetSpeedKntInUnit(double extKnots, int intUnit) {
    switch (intUnit) {
    case 0:
        return RoundHalfEven(extKnots * 1.851984);
    case 1:
        // Divides instead of multiplying: 10 knots gives 11.5078…, rounded to 12 mph.
        return RoundHalfEven(extKnots / 0.8689762);
    case 2:
        return RoundHalfEven(extKnots);
    default:
        return 0;
    }
}

QString GetSpeedUnitAsStr(int intUnit) {
    return unitText(intUnit, {"km/h", "mph", "kts"});
}

int GetRainHundredInchInUnit(double extHundredInch, int intUnit) {
    switch (intUnit) {
    case 0:
    case 2:
        // Units 0 and 2 share the metric conversion, so "mm" and "l/m²" show the same number. For
        // example, 50 hundredths gives 0.5 × 25.4 = 12.7, rounded to 13.
        return RoundHalfEven(extHundredInch / 100.0 * 25.4);
    case 1:
        return RoundHalfEven(extHundredInch);
    default:
        return 0;
    }
}

QString GetRainUnitAsStr(int intUnit) {
    return unitText(intUnit, {"mm", "inch", "l/m\u00b2"});
}

int GetTempFInUnit(double extFahrenheit, int intUnit) {
    switch (intUnit) {
    case 0:
        // For example, 50 °F gives 18 / 1.8 = 10 °C, and 33 °F gives 0.555…, rounded to 1.
        return RoundHalfEven((extFahrenheit - 32.0) / 1.8);
    case 1:
        return RoundHalfEven(extFahrenheit);
    default:
        return 0;
    }
}

QString GetTempUnitAsStr(int intUnit) {
    return unitText(intUnit, {"\u00b0C", "\u00b0F"});
}

// Runs opposite to GetHeightFtInUnit: the input is in the chosen unit and the result is in feet.
// For example, 100 in unit 0 gives 328.08, rounded to 328.
int GetHeightUnitInFeet(double extHeight, int intUnit) {
    switch (intUnit) {
    case 0:
        return RoundHalfEven(extHeight * 3.2808);
    case 1:
        return RoundHalfEven(extHeight);
    default:
        return 0;
    }
}

int GetHeightFtInUnit(double extFeet, int intUnit) {
    switch (intUnit) {
    case 0:
        return RoundHalfEven(extFeet * 0.3048);
    case 1:
        return RoundHalfEven(extFeet);
    default:
        return 0;
    }
}

QString GetHeightUnitAsStr(int intUnit) {
    return unitText(intUnit, {"m", "ft"});
}

} // namespace DisplayUnits
