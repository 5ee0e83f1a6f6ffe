#pragma once
// Positions on the Earth: coordinate text forms, Maidenhead and QRA locators, great-circle
// distance and bearing, compass names and two weather formulas. Pure functions, no state.

#include <QString>

// A latitude and a longitude as texts (APRS forms).
struct TLatLonText {
    QString strLat;
    QString strLon;
};

// A point in decimal degrees, north and east positive.
struct TLonLat {
    double extLon = 0.0;
    double extLat = 0.0;
};

// A point read from a text, with whether the text was valid.
struct TPlaceInfo {
    double extLon = 0.0;
    double extLat = 0.0;
    bool bolValid = false;
};

// Distance in km and bearing in degrees clockwise from north; km 0 and bearing -1 when invalid.
struct TQrbInfo {
    double extKm = 0.0;
    double extBearing = -1.0;
    bool bolValid = false;
};

// "4903.50N/07201.75W" -> ("49:03:50", "-072:01:75").
TLatLonText SplitAprsPosition(const QString& strText);
// "-72:01:75" -> -72.029166...; 0 for text that cannot be read.
double AprsDegMinToDegrees(const QString& strText);
// "-72:1:45" -> degrees; each part after the degrees optional.
double SexagesimalToDegrees(const QString& strText);
// 49.058333 -> "49:03.50".
QString DegreesToDegMin(double extDegrees);
// 5.5 -> "05°30.00 N".
QString FormatLatitude(double extDegrees);
// 7.2 -> "007°12.00 E".
QString FormatLongitude(double extDegrees);
// (7.2, 49.058333) -> "+7:12:0/+49:3:30".
QString FormatCoordinateText(double extLon, double extLat);
// "+7:12:21/+49:3:30" -> longitude and latitude, valid by shape and range.
TPlaceInfo ParseCoordinateText(const QString& strText);
// Map corner line "52°31.50N/013°24.50E" or "52:31:30N/013:24:30E"; not valid when the
// separators at positions 6 and 17 do not match, a hemisphere letter is wrong, a half is not
// made of digits where its numbers belong or a value is out of range.
TPlaceInfo ParseDegMinPosition(const QString& strLine);
// "52.31.50N,013.24.50E" (either order) -> "52:31.50N/013:24.50E"; other lines unchanged.
QString CommaPositionToDegMin(const QString& strLine);
// Logbook GPS entry "[N 49 03.500/E 007 12.345]" -> coordinate text; empty on error.
QString GpsEntryToCoordinateText(const QString& strEntry);
// Compressed APRS position (8 base-91 characters) -> latitude and longitude texts; both
// empty for fewer than 8 characters.
TLatLonText DecodeBase91LatLon(const QString& strEight);

bool IsMaidenheadLocator(const QString& strText);
// Centre of the subsquare; (0, 0) for a text that is not a Maidenhead locator.
TLonLat MaidenheadToLonLat(const QString& strText);
// Points on or beyond the edges (longitude 180, the poles) fall into the nearest square.
QString LonLatToMaidenhead(double extLon, double extLat);

bool IsQraLocator(const QString& strText);
// (0, 0) for a text that is not a QRA locator.
TLonLat QraToLonLat(const QString& strText);

// Coordinate text, QRA or Maidenhead locator.
TPlaceInfo ParsePlace(const QString& strText);
// From place 1 to place 2; always valid. Coinciding or opposite points give bearing 0, a start
// on the north pole 180, on the south pole 0.
TQrbInfo DistanceAndBearing(double extLon1, double extLat1, double extLon2, double extLat2);
// Not valid when a text is empty, the texts are equal or a place cannot be read.
TQrbInfo QrbBetween(const QString& strPlace1, const QString& strPlace2);

// 16-point compass name ("N", "NNE", ...) of degrees / 22.5 rounded half to even; empty when
// that index is outside 0..16.
QString CompassPointName(double extDegrees);
double DewPoint(double extHumidityPercent, double extCelsius);
double WindChill(double extMetresPerSecond, double extCelsius);
