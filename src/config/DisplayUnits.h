#pragma once
// Conversions of the APRS views into the display units chosen in the settings. Each function
// takes the selected entry of its unit list; results are rounded to the nearest integer, halves
// to the even neighbour; an entry outside the list gives 0, and the unit texts give "?".

#include <QString>

namespace DisplayUnits {

// "UnitWindSpeed": 0 "km/h", 1 "m/s", 2 "mph", 3 "kn".
int GetWindSpeedMphInUnit(double extMph, int intUnit);
QString GetWindSpeedUnitAsStr(int intUnit);
// "UnitSpeed": 0 "km/h", 1 "mph", 2 "kts".
int GetSpeedMpInUnit(double extMph, int intUnit);
int GetSpeedKntInUnit(double extKnots, int intUnit);
QString GetSpeedUnitAsStr(int intUnit);
// "UnitRain": 0 "mm", 1 "inch" (hundredths, unchanged), 2 "l/m²".
int GetRainHundredInchInUnit(double extHundredInch, int intUnit);
QString GetRainUnitAsStr(int intUnit);
// "UnitTemp": 0 "°C", 1 "°F".
int GetTempFInUnit(double extFahrenheit, int intUnit);
QString GetTempUnitAsStr(int intUnit);
// "UnitHeight": 0 "m", 1 "ft".
int GetHeightUnitInFeet(double extHeight, int intUnit);
int GetHeightFtInUnit(double extFeet, int intUnit);
QString GetHeightUnitAsStr(int intUnit);

// Nearest integer, halves to the even one; saturated to the int range, 0 for NaN.
int RoundHalfEven(double extValue);

} // namespace DisplayUnits
