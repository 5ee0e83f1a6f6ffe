// veska: reads the command line, then hands over to the composition root and the window
// system's message loop.

#include "app/TSignalWatcher.h"
#include "app/TVeskaProgram.h"
#include "link/TRs232.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

namespace {
// Exit status for every command-line error that UsageError reports; help and version output return
// 0, and a failed start returns 1.
constexpr int kUsageError = 64;

// Data, port and baud take a value named after the option text; the simulator option is a plain
// switch.
const QCommandLineOption kOptData(QStringLiteral("data"),
                                  QStringLiteral("Folder for the program's data."),
                                  QStringLiteral("DIR"));
const QCommandLineOption kOptPort(QStringLiteral("port"),
                                  QStringLiteral("Serial device of the controller for this run "
                                                 "(overrides the configured device)."),
                                  QStringLiteral("DEVICE"));
const QCommandLineOption kOptBaud(QStringLiteral("baud"),
                                  QStringLiteral("Baud rate for this run: 2400, 3600, 4800, 7200, "
                                                 "9600, 12000, 14400, 16800, 19200, 28800, 38400, "
                                                 "57600, 76800 or 115200."),
                                  QStringLiteral("RATE"));
const QCommandLineOption kOptSimulator(QStringLiteral("simulator"),
                                       QStringLiteral("Work with the simulated controller."));

// Prints the message, a blank line and the full help text to standard error, then gives
// kUsageError for main to return at once.
int UsageError(const QString& strMessage, const QString& strHelp) {
    std::fprintf(stderr, "veska: %s\n\n%s", qPrintable(strMessage), qPrintable(strHelp));
    return kUsageError;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("veska"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VESKA_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Veska"));

    // The command line is read before any window system connection, so --help and --version
    // work on a text console too.
    QStringList lisArgs;
    // The parser gets a list built from argv with the local 8-bit encoding, because no application
    // object exists yet to supply its arguments.
    for (int n = 0; n < argc; ++n) {
        lisArgs << QString::fromLocal8Bit(argv[n]);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Operator console for KTR multi-mode radio data controllers.\n"
                       "Without a configured serial device (and with --simulator) it works "
                       "with a simulated controller."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({kOptData, kOptPort, kOptBaud, kOptSimulator});
    // Without an application object the help text carries a placeholder where the program name
    // goes, so it is replaced once here and reused for every usage message.
    const QString strHelp =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("veska"));
    if (!parser.parse(lisArgs)) {
        return UsageError(parser.errorText(), strHelp);
    }
    // parse(), unlike process(), only records help and version, so both are answered here and end
    // the run before any window is opened.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(strHelp), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("veska %s\n", VESKA_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()),
            strHelp);
    }
    TProgramOptions options;
    options.strDataRoot = parser.value(kOptData);
    options.strPort = parser.value(kOptPort);
    options.bolSimulator = parser.isSet(kOptSimulator);
    // Given as "--port=" the option is set but empty, which would otherwise fall back to the
    // configured device without notice.
    if (parser.isSet(kOptPort) && options.strPort.isEmpty()) {
        return UsageError(QStringLiteral("--port needs a device path"), strHelp);
    }
    if (parser.isSet(kOptBaud)) {
        bool bolOk = false;
        const int intRate = parser.value(kOptBaud).toInt(&bolOk);
        // A non-number becomes index 0 and then faces the same lower-bound check as any rate that
        // BaudIndex rejects.
        options.intBaudIndex = bolOk ? TRs232::BaudIndex(intRate) : 0;
        if (options.intBaudIndex < TRs232::kBaudIndexMin) {
            return UsageError(
                QStringLiteral("\"%1\" is not one of the baud rates").arg(parser.value(kOptBaud)),
                strHelp);
        }
    }
    // Checked only once the port value is known, so an empty port never conflicts with the
    // simulator.
    if (options.bolSimulator && !options.strPort.isEmpty()) {
        return UsageError(QStringLiteral("--simulator and --port exclude each other"), strHelp);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Veska"));

    // Termination signals are taken over first, so none ends the program before its shutdown.
    TSignalWatcher sigWatcher;
    TVeskaProgram program(options);
    // A termination signal asks the program to close in order instead of ending the process; the
    // program's Finished then stops the loop.
    QObject::connect(&sigWatcher, &TSignalWatcher::TerminationRequested, &program,
                     &TVeskaProgram::RequestClose);
    // Queued, so a Finished emitted during Start() still ends the loop: the quit call is delivered
    // once app.exec() runs.
    QObject::connect(&program, &TVeskaProgram::Finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // On a failed start the message loop never runs and the exit status is 1.
    if (!program.Start()) {
        return 1;
    }
    return app.exec();
}
