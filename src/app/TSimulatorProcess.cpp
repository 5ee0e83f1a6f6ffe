/*
 * Runs the simulated controller as a child process whose first line of standard output names the
 * device it serves. Start launches it, waits for that line within one timeout and keeps it for
 * DevicePath. Stop is also called by the destructor and by every failed Start, so no half-started
 * process is left behind.
 */
#include "app/TSimulatorProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

TSimulatorProcess::~TSimulatorProcess() {
    Stop();
}

QString TSimulatorProcess::DefaultProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ktrsim");
}

bool TSimulatorProcess::Start(const QString& strProgram, const QStringList& lisArgs,
                              int intTimeoutMs, QString* strError) {
    const auto fail = [&](const QString& strReason) {
        if (strError != nullptr) {
            *strError = strReason;
        }
        Stop();
        return false;
    };
    if (!QFileInfo(strProgram).isExecutable()) {
        return fail(
            QStringLiteral("The simulated controller \"%1\" was not found.").arg(strProgram));
    }
    // Its further output (none without control mode) and its messages go to our stderr.
    m_procSim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_procSim.start(strProgram, lisArgs, QIODevice::ReadOnly);
    if (!m_procSim.waitForStarted(intTimeoutMs)) {
        return fail(QStringLiteral("The simulated controller could not be started: %1")
                        .arg(m_procSim.errorString()));
    }
    const QDeadlineTimer deadline(intTimeoutMs);
    // Loops until a whole line is buffered, and each wait is clamped to at least 1 ms of the time
    // left. A line that arrived as the process ended or the time ran out is still accepted before
    // failing.
    while (!m_procSim.canReadLine()) {
        if (deadline.hasExpired() || m_procSim.state() != QProcess::Running ||
            !m_procSim.waitForReadyRead(
                static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            if (m_procSim.canReadLine()) {
                break;
            }
            return fail(QStringLiteral("The simulated controller did not report its device."));
        }
    }
    m_strDevice = QString::fromLocal8Bit(m_procSim.readLine()).trimmed();
    if (m_strDevice.isEmpty()) {
        return fail(QStringLiteral("The simulated controller did not report its device."));
    }
    return true;
}

// Asks the process to end, then kills it if it has not ended within 3 s, so Stop can block for up
// to about 6 s.
void TSimulatorProcess::Stop() {
    if (m_procSim.state() != QProcess::NotRunning) {
        m_procSim.terminate();
        if (!m_procSim.waitForFinished(3000)) {
            m_procSim.kill();
            m_procSim.waitForFinished(3000);
        }
    }
}
