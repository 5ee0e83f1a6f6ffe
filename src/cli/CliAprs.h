#pragma once
// veska-cli aprs: decodes APRS lines from standard input into one JSON object per report.

#include <QStringList>
#include <QTextStream>

int RunAprsCommand(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr);
