#pragma once
// What every veska-cli subcommand shares: exit statuses and the entry of the command table.

#include <QStringList>
#include <QTextStream>

// Exit statuses: success, input the command cannot use (a place that is not valid, ...), and
// a wrong command line (the BSD "usage" status).
constexpr int kCliExitOk = 0;
constexpr int kCliExitBadInput = 2;
constexpr int kCliExitUsage = 64;

// One subcommand: its name, a one-line summary for the overview, and the function that runs it
// with the arguments after its name, writing to the given output and error streams.
struct TCliCommandInfo {
    const char* pchrName;
    const char* pchrSummary;
    int (*Run)(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr);
};
