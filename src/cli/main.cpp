// veska-cli: the command-line companion for scripting and batch work. The first argument names
// a subcommand from the table below; each subcommand reads its own arguments.
#include "cli/CliAprs.h"
#include "cli/CliCommand.h"
#include "cli/CliLocator.h"

#include <QCoreApplication>
#include <cstdio>
#include <iterator>

namespace {

// Add a subcommand here: its name, a one-line summary and its entry function.
const TCliCommandInfo kCommands[] = {
    {"locator", "position and locator of a place, or distance and bearing between two",
     RunLocatorCommand},
    {"aprs", "decode APRS lines from standard input into JSON, one object per report",
     RunAprsCommand},
};

// Each name is padded to ten columns so the summaries line up; a longer name is not cut and pushes
// its summary right.
void printUsage(QTextStream& txtStream) {
    txtStream << "usage: veska-cli COMMAND [ARGUMENTS...]\n"
                 "       veska-cli --help | --version\n"
                 "\n"
                 "Commands:\n";
    for (const TCliCommandInfo& recCommand : kCommands) {
        txtStream << "  " << QString::fromLatin1(recCommand.pchrName).leftJustified(10) << ' '
                  << recCommand.pchrSummary << '\n';
    }
    txtStream << "\nRun \"veska-cli COMMAND --help\" for the arguments of a command.\n";
}

// Only the first argument is checked for --help and --version; everything after a subcommand name
// is passed on unread, so "veska-cli aprs --help" reaches the subcommand.
int runCli(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr) {
    if (strlArgs.isEmpty()) {
        txtErr << "veska-cli: no command given\n\n";
        printUsage(txtErr);
        return kCliExitUsage;
    }
    const QString& strCommand = strlArgs.front();
    if (strCommand == QLatin1String("--help") || strCommand == QLatin1String("-h")) {
        printUsage(txtOut);
        return kCliExitOk;
    }
    if (strCommand == QLatin1String("--version")) {
        txtOut << "veska-cli " << VESKA_VERSION << '\n';
        return kCliExitOk;
    }
    for (const TCliCommandInfo& recCommand : kCommands) {
        if (strCommand == QLatin1String(recCommand.pchrName)) {
            // The subcommand gets the arguments without its own name, and its return value becomes
            // the exit status.
            return recCommand.Run(strlArgs.mid(1), txtOut, txtErr);
        }
    }
    txtErr << "veska-cli: unknown command \"" << strCommand << "\"\n\n";
    printUsage(txtErr);
    return kCliExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veska-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VESKA_VERSION));
    QTextStream txtOut(stdout);
    QTextStream txtErr(stderr);
    // arguments() begins with the program path, which mid(1) drops.
    const int intStatus = runCli(QCoreApplication::arguments().mid(1), txtOut, txtErr);
    // QTextStream buffers its output, so both streams are flushed before the status is returned.
    txtOut.flush();
    txtErr.flush();
    return intStatus;
}
