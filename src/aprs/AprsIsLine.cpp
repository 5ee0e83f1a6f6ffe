/*
 * Converts between APRS-IS server lines and the program's own forms. A received line becomes the
 * monitor's header and information pair, a server-list line becomes host and port, and outgoing
 * text becomes a login line or a forwarded frame line. Each function stands alone and works only
 * on its arguments.
 */
#include "aprs/AprsIsLine.h"

#include <algorithm>

bool IsLineToMonitorPair(const QString& strLine, QStringList& strlPair) {
    strlPair.clear();
    const QString strTrimmed = strLine.trimmed();
    const qsizetype intColon = strTrimmed.indexOf(QLatin1Char(':'));
    if (intColon < 0) {
        return false;
    }
    // The ">" is searched only before the first colon, so later colons stay in the information
    // field. Example: "SRC>DST,WIDE1-1:hi" gives "ig SRC to DST via WIDE1-1" and "hi".
    const QStringView strAddress = QStringView(strTrimmed).left(intColon);
    const qsizetype intGt = strAddress.indexOf(QLatin1Char('>'));
    if (intGt < 0) {
        return false;
    }
    const QStringView strSource = strAddress.left(intGt).trimmed();
    const QStringView strRest = strAddress.mid(intGt + 1);
    const qsizetype intComma = strRest.indexOf(QLatin1Char(','));
    const QStringView strDest = (intComma < 0 ? strRest : strRest.left(intComma)).trimmed();
    const QStringView strPath = intComma < 0 ? QStringView() : strRest.mid(intComma + 1).trimmed();
    QString strHeader = QStringLiteral("ig ");
    strHeader += strSource;
    strHeader += QLatin1String(" to ");
    strHeader += strDest;
    if (!strPath.isEmpty()) {
        strHeader += QLatin1String(" via ");
        strHeader += strPath;
    }
    strlPair.append(strHeader);
    strlPair.append(strTrimmed.mid(intColon + 1));
    return true;
}

TAprsServerEntry ParseServerEntry(const QString& strLine) {
    QString strEntry = strLine;
    // The comment is cut before trimming, so "abc:14580 ;x" gives host "abc" and port 14580.
    const qsizetype intSemicolon = strEntry.indexOf(QLatin1Char(';'));
    if (intSemicolon >= 0) {
        strEntry = strEntry.left(intSemicolon);
    }
    strEntry = strEntry.trimmed();
    TAprsServerEntry recEntry;
    const qsizetype intColon = strEntry.indexOf(QLatin1Char(':'));
    if (intColon < 0) {
        recEntry.strHost = strEntry;
        return recEntry;
    }
    recEntry.strHost = strEntry.left(intColon);
    const QString strPort = strEntry.mid(intColon + 1);
    bool bolOk = false;
    const int intPort = strPort.toInt(&bolOk);
    // A whole number: digits only (toInt also takes a sign and surrounding blanks).
    const bool bolDigits = !strPort.isEmpty() && std::all_of(strPort.begin(), strPort.end(),
                                                             [](QChar c) { return c.isDigit(); });
    if (bolOk && bolDigits && intPort <= 65535) {
        recEntry.intPort = intPort;
    }
    return recEntry;
}

QString BuildAprsIsLogin(const QString& strCall, const QString& strPasscode,
                         const QString& strFilter) {
    QString strLine = QStringLiteral("user %1 pass %2 vers Veska 4.0")
                          .arg(strCall.trimmed(), strPasscode.trimmed());
    const QString strFilterText = strFilter.trimmed();
    if (!strFilterText.isEmpty()) {
        strLine += QLatin1Char(' ') + strFilterText;
    }
    return strLine;
}

QString BuildForwardLine(const QString& strCall, const QString& strDest, const QString& strVia,
                         const QString& strData) {
    QString strPath = strDest;
    QString strViaText = strVia.trimmed();
    if (!strViaText.isEmpty()) {
        strViaText.replace(QLatin1Char(' '), QLatin1Char(','));
        // One replace pass turns ",,," into ",,", so it repeats until no doubled comma is left; "A
        // B" becomes "A,B".
        while (strViaText.contains(QLatin1String(",,"))) {
            strViaText.replace(QLatin1String(",,"), QLatin1String(","));
        }
        strPath += QLatin1Char(',') + strViaText;
    }
    return strCall + QLatin1Char('>') + strPath + QLatin1Char(':') + strData;
}
