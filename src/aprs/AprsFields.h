#pragma once
// The field decoders of APRS reports: Mic-E, compressed blocks, comment extensions, weather
// values, PHG/RNG groups. Pure functions over texts; no state.

#include "aprs/TAprsInfo.h"

#include <QString>
#include <QStringView>

struct TMicESpeedCourse {
    int intSpeed = 0;  // knots
    int intCourse = 0; // degrees
};

// Latitude digit of a Mic-E destination character: "0"-"9", "A"-"J", "P"-"Y" give the digit,
// "K", "L" and "Z" a blank (position ambiguity), every other character the character 0.
QChar MicEDigit(QChar chrChar);
// Message type code from the first three destination characters (0 none, 1..7, 11..17
// custom, 20 emergency).
int MicEMessageType(QStringView strThree);
// "DDMM.mm" from the first six destination characters (blanks kept).
QString DecodeMicELatitude(QStringView strDest);
// "DDDMM.hh" from information field characters 2..4 and the longitude offset (0 or 100).
QString DecodeMicELongitude(QStringView strThree, int intOffset);
TMicESpeedCourse DecodeMicESpeedCourse(QChar chrSp, QChar chrDc, QChar chrSe);
// Altitude in feet from three base-91 characters (metres above -10 000 m).
int DecodeBase91Altitude(QStringView strThree);
// Sets symbol, position and course/speed, range or altitude from a 13-character compressed
// block. False, and nothing set, for a block that is too short or whose symbol table or
// coordinate characters lie outside the compressed alphabet.
bool DecodeCompressedBlock(QStringView strBlock, TAprsInfo& recInfo);
// "ddd/ddd" at the start (digits, blanks or points; at least 7 characters).
bool IsCourseSpeedBlock(QStringView strText);
// The word after " CTL " of the upper-case header begins with "UI".
bool IsUiFrame(QStringView strUpperHeader);
// The German letters of code page 437 (as read through Windows-1252) to their proper letters.
QString DosUmlautsToAnsi(const QString& strText);
// Uncompressed position "DDMM.mmH/DDDMM.mmH" (blanks and the table character already
// replaced) into strB and strL.
void SetPositionFromDegMin(const QString& strPosition, TAprsInfo& recInfo);
// Decimal degrees as the record's text: general form, up to 15 significant digits, ".".
QString DegreesText(double extDegrees);

// Altitude "/A=nnnnnn", leading course/speed block, else Mic-E altitude "xxx}".
void ParseCommentExtensions(TAprsInfo& recInfo);
// What the store does to a position, object or item report before keeping it: the comment's
// code page 437 letters mended, and the comment extensions read unless it is a weather station.
void CompleteForStore(TAprsInfo& recInfo);
// Reads weather values from the text and leaves the rest (trimmed, one leading "/" removed).
TWxInfo GetWxData(QString& strWxDat);
// Removes and returns a valid "PHGphgd" group, or else a valid "RNGnnnn" group; empty text
// and the comment unchanged when there is none.
QString ExtractPhgRng(QString& strComment);
// Range in miles of a PHG or RNG group; 0 for anything else.
double PhgRangeMiles(const QString& strGroup);
