#pragma once
// The line form of APRS-IS servers ("SRC>DST,PATH:info") as the monitor's header and
// information pair.

#include <QString>
#include <QStringList>

// Empties the pair; for a line with ">" before its first ":" fills it with the header
// "ig SRC to DST via PATH" (or "ig SRC to DST") and the information field, and returns true.
bool IsLineToMonitorPair(const QString& strLine, QStringList& strlPair);
