// Feeds arbitrary text to every reader of positions and locators, read once as Latin-1 and once
// as UTF-8. A first line break splits the input into two places for the distance reader. The
// first 32 bytes, taken as four doubles, also drive the writers (NaN, infinities, huge values).
#include "support/GeoCalc.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool bolCondition) {
    if (!bolCondition) {
        std::abort();
    }
}

void readAll(const QString& strText) {
    const TPlaceInfo recPlace = ParsePlace(strText);
    if (recPlace.bolValid) {
        check(std::fabs(recPlace.extLat) <= 90.0 && std::fabs(recPlace.extLon) <= 180.0);
        check(IsMaidenheadLocator(LonLatToMaidenhead(recPlace.extLon, recPlace.extLat)));
    }
    const TPlaceInfo recCoordinates = ParseCoordinateText(strText);
    if (recCoordinates.bolValid) {
        // What was read can be written and read again.
        check(
            ParseCoordinateText(FormatCoordinateText(recCoordinates.extLon, recCoordinates.extLat))
                .bolValid);
    }
    check(std::isfinite(SexagesimalToDegrees(strText)));
    check(std::isfinite(AprsDegMinToDegrees(strText)));
    const TLatLonText recHalves = SplitAprsPosition(strText);
    check(std::isfinite(AprsDegMinToDegrees(recHalves.strLat)));
    check(std::isfinite(AprsDegMinToDegrees(recHalves.strLon)));

    const TPlaceInfo recCorner = ParseDegMinPosition(strText);
    if (recCorner.bolValid) {
        check(std::fabs(recCorner.extLat) <= 90.0 && std::fabs(recCorner.extLon) <= 180.0);
    }
    ParseDegMinPosition(CommaPositionToDegMin(strText));

    const QString strGps = GpsEntryToCoordinateText(strText);
    if (!strGps.isEmpty() && strGps != QLatin1String("/")) {
        // A converted GPS entry has the shape of a coordinate text; its range is not checked.
        ParseCoordinateText(strGps);
    }
    DecodeBase91LatLon(strText);

    if (IsQraLocator(strText)) {
        const TLonLat recPoint = QraToLonLat(strText);
        check(std::isfinite(recPoint.extLon) && std::isfinite(recPoint.extLat));
    }
    QraToLonLat(strText);
    if (IsMaidenheadLocator(strText)) {
        const TLonLat recPoint = MaidenheadToLonLat(strText);
        check(LonLatToMaidenhead(recPoint.extLon, recPoint.extLat) == strText.toUpper());
    }
    MaidenheadToLonLat(strText);

    const qsizetype intBreak = strText.indexOf(QLatin1Char('\n'));
    const QString strFirst = intBreak < 0 ? strText : strText.left(intBreak);
    const QString strSecond = intBreak < 0 ? QStringLiteral("JO62QM") : strText.mid(intBreak + 1);
    const TQrbInfo recQrb = QrbBetween(strFirst, strSecond);
    if (recQrb.bolValid) {
        check(recQrb.extKm >= 0.0 && recQrb.extKm <= 20100.0);
        check(recQrb.extBearing >= 0.0 && recQrb.extBearing < 360.0);
    } else {
        check(recQrb.extKm == 0.0 && recQrb.extBearing == -1.0);
    }
}

void writeAll(const uint8_t* pData) {
    double arrValues[4];
    std::memcpy(arrValues, pData, sizeof(arrValues));
    DegreesToDegMin(arrValues[0]);
    FormatLatitude(arrValues[1]);
    FormatLongitude(arrValues[0]);
    FormatCoordinateText(arrValues[0], arrValues[1]);
    check(IsMaidenheadLocator(LonLatToMaidenhead(arrValues[0], arrValues[1])));
    const TQrbInfo recQrb =
        DistanceAndBearing(arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    check(recQrb.bolValid && !std::isnan(recQrb.extBearing));
    CompassPointName(arrValues[2]);
    DewPoint(arrValues[2], arrValues[3]);
    WindChill(arrValues[2], arrValues[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t intSize) {
    const char* pchrText = reinterpret_cast<const char*>(pData);
    const auto intLength = static_cast<qsizetype>(intSize);
    readAll(QString::fromLatin1(pchrText, intLength));
    readAll(QString::fromUtf8(pchrText, intLength));
    if (intSize >= 4 * sizeof(double)) {
        writeAll(pData);
    }
    return 0;
}
