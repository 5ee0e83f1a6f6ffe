#pragma once
// The texts the station information shows from a stored report: device type, message type,
// heard-from line, reception time, owner line and the weather quantities.

#include "aprs/TAprsInfo.h"

#include <QString>

// "ASCII", "COMP", "TM-D700", "TH-D7", "Mic-E"; empty for "?" and anything else.
QString DeviceTypeText(QChar chrTrxTyp);
// The name of a message type code below 22; from 22 up the previous text is kept.
QString MessageTypeName(int intCode, const QString& strPrevious);
// "Complete Weather Report" or "Wait For Positionless Weather Report".
QString WeatherReportText(bool bolHasWeather);
// "CALL [CALLTX]", or "CALL [direkt]" when heard directly.
QString HeardFromText(const QString& strCall, const QString& strCallTx);
// "dd.mm.yy - hh:nn:ss" from "yymmddhhnnss", with " [time stamp]" when one was sent.
QString ReceptionTimeText(const QString& strTimeSav, const QString& strTimeStamp);
// Owner of a live object or item, else the last status text without its first character.
QString OwnerOrStatusText(const TAprsInfo& recInfo, const QString& strLastStatus);
// "1013.2 hPa" from tenths of hPa.
QString PressureText(int intBarometic);
// The weather tendency of a pressure; below 960 hPa the previous text stays.
QString PressureTendency(int intBarometic, const QString& strPrevious);
// Dew point in degrees Fahrenheit, held within -40 .. 122.
int DewPointF(int intHumidity, int intTemperaturF);
// Wind chill in degrees Fahrenheit from the gust in mph, held within -40 .. 122.
int WindChillF(int intGustMph, int intTemperaturF);
