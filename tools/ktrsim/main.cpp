// ktrsim: a simulated KTR controller on a pseudo-terminal. Prints the slave device path as the
// first line of its standard output, then serves until SIGTERM or SIGINT (or, with
// --stdin-control, until its standard input ends).

#include "ktrsim/TKtrSimControl.h"
#include "ktrsim/TKtrSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The write end is filled by the signal handler, and the read end is watched by the event loop.
// Both stay -1 until pipe2 succeeds in main.
int g_arrSignalPipe[2] = {-1, -1};

// The handler only writes the signal number as one byte, which can be done safely from a signal
// handler, and leaves the quitting to the event loop. It restores errno so the interrupted code
// sees it unchanged. The write result is ignored: if the nonblocking pipe is full, a byte is
// already waiting to wake the loop.
void OnSignal(int intSignal) {
    const int intSavedErrno = errno;
    const char chrSignal = static_cast<char>(intSignal);
    [[maybe_unused]] const ssize_t intDone = ::write(g_arrSignalPipe[1], &chrSignal, 1);
    errno = intSavedErrno;
}

// The flush after each line lets a parent reading through a pipe get the slave path and each
// "cmd:" line at once, not when the stdio buffer fills.
void PrintLine(const QByteArray& strLine) {
    std::fwrite(strLine.constData(), 1, size_t(strLine.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Command lines may hold control bytes (transparent radio data): shown as \xNN.
QByteArray Printable(const QString& strLine) {
    QByteArray strOut;
    for (const QChar chrChar : strLine) {
        const ushort intCode = chrChar.unicode();
        // The backslash is escaped as well, so a literal "\x1b" in a command can't be confused
        // with the escape byte. For example, ESC becomes "\x1b" and '\' becomes "\x5c".
        if (intCode < 0x20 || intCode == 0x7F || intCode == '\\') {
            strOut += "\\x" + QByteArray::number(intCode, 16).rightJustified(2, '0');
        } else {
            strOut += static_cast<char>(intCode);
        }
    }
    return strOut;
}

} // namespace

int main(int argc, char* argv[]) {
    // End with the process that started us (a test, or veska), never linger as an orphan.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A reader that closed our standard output must not end us.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ktrsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VESKA_VERSION));

    QCommandLineParser cmdParser;
    cmdParser.setApplicationDescription(
        QStringLiteral("Simulated KTR controller on a pseudo-terminal. Prints the slave device "
                       "path as the first line of its output and serves until it is "
                       "terminated.\n\n") +
        TKtrSimControl::Help());
    cmdParser.addHelpOption();
    cmdParser.addVersionOption();
    const QCommandLineOption optModel(
        QStringLiteral("model"),
        QStringLiteral("Model letter of the version answer: A C B D E F T I H L X (default B)."),
        QStringLiteral("LETTER"), QStringLiteral("B"));
    const QCommandLineOption optCall(QStringLiteral("call"),
                                     QStringLiteral("The controller's own call (default N0CALL)."),
                                     QStringLiteral("CALL"));
    const QCommandLineOption optAmber(QStringLiteral("amber"),
                                      QStringLiteral("Behave as the older KTR-Amber."));
    const QCommandLineOption optSilent(QStringLiteral("silent"),
                                       QStringLiteral("Never answer (a controller that is off)."));
    const QCommandLineOption optControl(
        QStringLiteral("stdin-control"),
        QStringLiteral("Read control lines from standard input, print received commands, and "
                       "end when standard input ends."));
    cmdParser.addOptions({optModel, optCall, optAmber, optSilent, optControl});
    cmdParser.process(app);

    TKtrSimulator simKtr;
    const QString strModel = cmdParser.value(optModel);
    // The model must be exactly one character that SetModelLetter accepts. Otherwise the process
    // exits with 64, the conventional usage-error status.
    if (strModel.size() != 1 || !simKtr.SetModelLetter(strModel.at(0))) {
        std::fprintf(stderr, "ktrsim: unknown model letter: %s\n", qPrintable(strModel));
        return 64;
    }
    if (cmdParser.isSet(optCall)) {
        simKtr.SetMyCall(cmdParser.value(optCall).toLatin1());
    }
    simKtr.SetAmberMode(cmdParser.isSet(optAmber));
    simKtr.SetSilent(cmdParser.isSet(optSilent));

    // The pipe is created before the handlers are installed, so a signal never writes to -1.
    // O_NONBLOCK lets the drain loop stop at EAGAIN instead of blocking.
    if (::pipe2(g_arrSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("ktrsim: pipe");
        return 1;
    }
    QSocketNotifier ntfSignal(g_arrSignalPipe[0], QSocketNotifier::Read);
    // The handler reads every pending byte, so several signals that arrive together lead to a
    // single quit.
    QObject::connect(&ntfSignal, &QSocketNotifier::activated, &app, [] {
        char chrSignal = 0;
        while (::read(g_arrSignalPipe[0], &chrSignal, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction sigAction {};
    sigAction.sa_handler = OnSignal;
    sigemptyset(&sigAction.sa_mask);
    // With SA_RESTART, system calls that a signal interrupts are restarted rather than failing
    // with EINTR.
    sigAction.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sigAction, nullptr);
    ::sigaction(SIGINT, &sigAction, nullptr);

    if (!simKtr.Open()) {
        std::fprintf(stderr, "ktrsim: %s\n", qPrintable(simKtr.ErrorString()));
        return 1;
    }
    // The slave path is printed only after Open succeeds, so it is always the first line on
    // standard output.
    PrintLine(simKtr.SlavePath().toLocal8Bit());

    TKtrSimControl ctlKtr(simKtr);
    QSocketNotifier* pNtfInput = nullptr;
    QByteArray strInput;
    if (cmdParser.isSet(optControl)) {
        QObject::connect(&simKtr, &TKtrSimulator::CommandReceived, &app,
                         [](const QString& strLine) { PrintLine("cmd: " + Printable(strLine)); });
        pNtfInput = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        // The lambda captures strInput, ctlKtr and pNtfInput by reference. This works because they
        // live in main until exec returns.
        QObject::connect(pNtfInput, &QSocketNotifier::activated, &app, [&] {
            char achrBuf[4096];
            const ssize_t intRead = ::read(STDIN_FILENO, achrBuf, sizeof achrBuf);
            // An interrupted or not-yet-ready read is not end of input. The handler returns and
            // waits for the next activation.
            if (intRead < 0 && (errno == EINTR || errno == EAGAIN)) {
                return;
            }
            if (intRead > 0) {
                strInput.append(achrBuf, qsizetype(intRead));
            }
            qsizetype intEnd = 0;
            // Only complete lines are executed; a partial tail stays buffered for the next read.
            // For example, "a\nb" executes "a" and keeps "b".
            while ((intEnd = strInput.indexOf('\n')) >= 0) {
                const QByteArray strLine = strInput.left(intEnd);
                strInput.remove(0, intEnd + 1);
                QString strError;
                if (!ctlKtr.Execute(strLine, &strError)) {
                    std::fprintf(stderr, "ktrsim: %s\n", qPrintable(strError));
                }
            }
            // A read result of 0 (end of file) or any other error ends control, just as a quit
            // request does. On end of input, an unterminated last line is still executed, and its
            // failure is not reported. The notifier is disabled so that end of file does not keep
            // firing it.
            if (intRead <= 0 || ctlKtr.QuitRequested()) {
                // End of the control input: the test that drove us is done.
                if (intRead <= 0 && !strInput.isEmpty()) {
                    ctlKtr.Execute(strInput);
                }
                pNtfInput->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }

    const int intResult = QCoreApplication::exec();
    // Closing the master after the loop ends makes the device vanish for the program.
    simKtr.Hangup();
    return intResult;
}
