#include "aprs/AprsIsLine.h"

bool IsLineToMonitorPair(const QString& strLine, QStringList& strlPair) {
    strlPair.clear();
    const QString strTrimmed = strLine.trimmed();
    const qsizetype intColon = strTrimmed.indexOf(QLatin1Char(':'));
    if (intColon < 0) {
        return false;
    }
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
