#pragma once
// veska-cli locator: position and Maidenhead locator of a place, or distance and bearing
// between two places.

#include <QStringList>
#include <QTextStream>

int RunLocatorCommand(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr);
