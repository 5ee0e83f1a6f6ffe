#pragma once
// One decoded APRS report and the weather values of one station.

#include <QChar>
#include <QString>

// One decoded report, as the station store keeps it.
struct TAprsInfo {
    QString strCompName;    // station key, set by the store
    QString strCall;        // sender in upper case; for an object or item its name
    QString strObjectOwner; // sender of an object or item
    QString strCallTx;      // last repeater; empty = heard directly
    QString strAprsDesAdr;  // destination in upper case
    QString strVia;         // path in upper case without repeater marks
    QString strB;           // latitude, decimal degrees, north positive ("." separator)
    QString strL;           // longitude, decimal degrees, east positive ("." separator)
    QString strTimeStamp;   // 7-character time stamp as sent
    QString strTimeSav;     // local reception time "yymmddhhnnss"
    QString strComment;
    QString strHeader; // header line as received, trimmed
    QString strData;   // information field as received, trimmed
    quint8 bytMsgTyp = 0;
    int intCourse = -1;
    int intAltitude = -1;
    int intPort = 0; // -1 APRS-IS, 1 or 2 radio port, 0 other header
    QChar chrSymTab;
    QChar chrSymCode;
    QChar chrObjectStatus = QLatin1Char('?');
    QChar chrTrxTyp = QLatin1Char('?');
    double extSpeed = -1.0; // knots
    double extRange = -1.0; // miles
    // Reception time in milliseconds since 1970 UTC: ages are computed from this, never from the
    // local text, so they do not jump at a daylight-saving change. Not part of the table record.
    qint64 intRxUtcMs = 0;
};

// Weather values of one station; a value not found stays 0.
struct TWxInfo {
    QString strCompName;
    bool bolStatus = false; // at least one value found
    int intWDirection = 0;  // degrees
    int intWSpeed1min = 0;  // mph
    int intWSpeedPeak5min = 0;
    int intTemperatur = 0; // degrees Fahrenheit
    int intRainLastH = 0;  // hundredths of an inch
    int intRainLast24H = 0;
    int intRainFrom0H = 0;
    int intHumidity = 0;  // percent
    int intBarometic = 0; // tenths of hPa
};

// What a decoded frame was.
enum class TAprsReportKind { None, Position, Object, Item, MicE, Status, Weather };

// Text styles of the monitor pane, in their numbered order.
enum TAprsMonitorStyle {
    kAprsStyleNormal = 0,
    kAprsStyleRs232 = 1,
    kAprsStyleKiss = 2,
    kAprsStyleIgHead = 3,
    kAprsStyleIgData = 4,
    kAprsStyleP1Head = 5,
    kAprsStyleP1Data = 6,
    kAprsStyleP2Head = 7,
    kAprsStyleP2Data = 8,
};
