#pragma once
// Starts the simulated controller (the ktrsim program installed beside veska) and learns the
// pseudo-terminal it serves on. The simulator ends with this object, and by itself when the
// program ends in any other way.

#include <QProcess>
#include <QString>

class TSimulatorProcess {
public:
    TSimulatorProcess() = default;
    ~TSimulatorProcess();
    TSimulatorProcess(const TSimulatorProcess&) = delete;
    TSimulatorProcess& operator=(const TSimulatorProcess&) = delete;

    // Starts strProgram with its arguments and waits (at most intTimeoutMs) for the device
    // path it prints first. False and a reason when that fails.
    bool Start(const QString& strProgram, const QStringList& lisArgs, int intTimeoutMs,
               QString* strError);
    const QString& DevicePath() const { return m_strDevice; }
    void Stop();

    // The ktrsim program beside the running program.
    static QString DefaultProgram();

private:
    QProcess m_procSim;
    QString m_strDevice;
};
