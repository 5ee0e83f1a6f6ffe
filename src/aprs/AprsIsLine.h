#pragma once
// The line form of APRS-IS servers ("SRC>DST,PATH:info") as the monitor's header and
// information pair.

#include <QString>
#include <QStringList>

// Empties the pair; for a line with ">" before its first ":" fills it with the header
// "ig SRC to DST via PATH" (or "ig SRC to DST") and the information field, and returns true.
bool IsLineToMonitorPair(const QString& strLine, QStringList& strlPair);

struct TAprsServerEntry {
    QString strHost;
    int intPort = -1; // -1 when the entry has no valid port
};

// A "Server.dat" line: "host:port" with an optional ";comment".
TAprsServerEntry ParseServerEntry(const QString& strLine);

// "user CALL pass CODE vers Veska 4.0" and, when the filter text is not blank, " FILTER".
QString BuildAprsIsLogin(const QString& strCall, const QString& strPasscode,
                         const QString& strFilter);

// The server line of a radio frame: "CALL>DEST[,VIA]:DATA"; the via text's blanks become
// commas and doubled commas are reduced to one.
QString BuildForwardLine(const QString& strCall, const QString& strDest, const QString& strVia,
                         const QString& strData);
