/*
 * Turns decoded APRS values into display texts: device and message type names, reception time,
 * owner or status, pressure with a weather tendency, and dew point and wind chill in Fahrenheit.
 * The Fahrenheit helpers convert their input to metric, call DewPoint or WindChill and round the
 * result back. Functions with a strPrevious argument return it unchanged when the value has no
 * text of its own, so the caller's current text stays.
 */
#include "aprs/AprsTexts.h"

#include "support/GeoCalc.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

int fahrenheitBack(double extCelsius) {
    if (!std::isfinite(extCelsius)) {
        // Non-finite results give -40, the clamp's lower end; finite ones are rounded and held in
        // -40..122.
        return -40;
    }
    const long lngF = std::lround(extCelsius * 1.8 + 32.0);
    return static_cast<int>(std::clamp<long>(lngF, -40, 122));
}

} // namespace

QString DeviceTypeText(QChar chrTrxTyp) {
    switch (chrTrxTyp.unicode()) {
    case 'A':
        return QStringLiteral("ASCII");
    case 'C':
        return QStringLiteral("COMP");
    case ']':
        return QStringLiteral("TM-D700");
    case '>':
        return QStringLiteral("TH-D7");
    case 'E':
        return QStringLiteral("Mic-E");
    default:
        return QString();
    }
}

QString MessageTypeName(int intCode, const QString& strPrevious) {
    static const std::array<const char*, 22> arrNames = {
        "",         "Off Duty", "En Route", "In Service", "Returning", "Committed", "Special",
        "Priority", "",         "",         "",           "Custom-0",  "Custom-1",  "Custom-2",
        "Custom-3", "Custom-4", "Custom-5", "Custom-6",   "",          "",          "Emergency",
        ""};
    // Codes outside 0..21 keep the caller's text; codes inside with an empty name (0, 8..10, 18,
    // 19, 21) clear it.
    if (intCode < 0 || intCode >= 22) {
        return strPrevious;
    }
    return QString::fromLatin1(arrNames[static_cast<size_t>(intCode)]);
}

QString WeatherReportText(bool bolHasWeather) {
    return bolHasWeather ? QStringLiteral("Complete Weather Report")
                         : QStringLiteral("Wait For Positionless Weather Report");
}

QString HeardFromText(const QString& strCall, const QString& strCallTx) {
    return strCall + QStringLiteral(" [") +
           (strCallTx.isEmpty() ? QStringLiteral("direkt") : strCallTx) + QLatin1Char(']');
}

QString ReceptionTimeText(const QString& strTimeSav, const QString& strTimeStamp) {
    const QString& strT = strTimeSav;
    // The first three character pairs are written in reverse order with points, the next three
    // with colons: "aabbccddeeff" gives "cc.bb.aa - dd:ee:ff"; parts past the end of a short text
    // come out empty.
    QString strResult = strT.mid(4, 2) + QLatin1Char('.') + strT.mid(2, 2) + QLatin1Char('.') +
                        strT.mid(0, 2) + QStringLiteral(" - ") + strT.mid(6, 2) + QLatin1Char(':') +
                        strT.mid(8, 2) + QLatin1Char(':') + strT.mid(10, 2);
    if (!strTimeStamp.isEmpty()) {
        strResult += QStringLiteral(" [") + strTimeStamp + QLatin1Char(']');
    }
    return strResult;
}

QString OwnerOrStatusText(const TAprsInfo& recInfo, const QString& strLastStatus) {
    if (recInfo.chrObjectStatus == QLatin1Char('*')) {
        return QStringLiteral("Object owner: ") + recInfo.strObjectOwner;
    }
    if (recInfo.chrObjectStatus == QLatin1Char('!')) {
        return QStringLiteral("Item owner: ") + recInfo.strObjectOwner;
    }
    // Otherwise the last status text without its first character.
    return strLastStatus.mid(1);
}

QString PressureText(int intBarometic) {
    // The value is in tenths of hPa: 10132 gives "1013.2 hPa".
    return QString::number(intBarometic / 10.0, 'f', 1) + QStringLiteral(" hPa");
}

QString PressureTendency(int intBarometic, const QString& strPrevious) {
    // Rounded to whole hPa before the bands are checked; below 960 the previous text stays, and
    // 10132 rounds to 1013, which falls in the band up to 1020.
    const long lngHpa = std::lround(intBarometic / 10.0);
    if (lngHpa < 960) {
        return strPrevious;
    }
    if (lngHpa <= 975) {
        return QStringLiteral("Sturm");
    }
    if (lngHpa <= 990) {
        return QStringLiteral("viel Regen");
    }
    if (lngHpa <= 1000) {
        return QStringLiteral("Regen");
    }
    if (lngHpa <= 1020) {
        return QStringLiteral("ver\u00e4nderlich");
    }
    if (lngHpa <= 1030) {
        return QStringLiteral("\u00fcberwiegend sonnig");
    }
    if (lngHpa <= 1040) {
        return QStringLiteral("sonnig, best\u00e4ndig");
    }
    return QStringLiteral("sehr trocken");
}

int DewPointF(int intHumidity, int intTemperaturF) {
    // Fahrenheit becomes Celsius by (F - 32) / 1.8, so 68 F enters as 20 C.
    return fahrenheitBack(DewPoint(intHumidity, (intTemperaturF - 32) / 1.8));
}

int WindChillF(int intGustMph, int intTemperaturF) {
    // The gust in mph becomes m/s through the factor 0.44704 before WindChill sees it.
    return fahrenheitBack(WindChill(intGustMph * 0.44704, (intTemperaturF - 32) / 1.8));
}
