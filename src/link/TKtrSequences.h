#pragma once
// The controller start and stop sequences. The start sequence opens the port, finds the
// controller's command level, puts it into the terminal mode, learns its model, versions and
// call, sets the control characters, loads the start profiles and asks for the controller's
// switches. The stop sequence loads the stop profiles, gives the controller back its default
// terminal mode and closes the port; it talks to the controller only when it answered at
// start.
//
// Waits are nested event loops, so a close request can arrive while a sequence runs:
// RequestShutdown queues it until no sequence and no wait runs, then runs the stop sequence
// and reports ShutdownFinished. The program sets the clock's ending flag only after that, so
// the stop sequence still has its waits.

#include "config/TSettingsSchema.h"

#include <QObject>
#include <QString>
#include <QTimer>

struct TKtrState;
class IKtrHost;
class IProfileLoader;
class TAfuClock;
class TKtrCommands;
class TRs232;
class TSetupModel;

class TKtrSequences : public QObject {
    Q_OBJECT
public:
    // Everything passed in must outlive the sequences.
    TKtrSequences(TKtrState& state, TRs232& rs232, TKtrCommands& commands, TAfuClock& clock,
                  TSetupModel& setup, IKtrHost& host, IProfileLoader& loader,
                  QObject* pParent = nullptr);

    // The folder of the profile files ("Setup").
    void SetSetupFolder(const QString& strFolder) { m_strSetupFolder = strFolder; }
    // The device and baud index (1..14) for this run (command line); without them the
    // settings "COM-Device" and "Baudrate" count.
    void SetPortSettings(const QString& strDevice, int intBaudIndex);
    void ClearPortSettings() { m_bolPortOverride = false; }
    QString PortDevice() const;
    int PortBaudIndex() const;

    void OpenInitialTerminalComPort();
    void CloseTerminalComPort();
    // Runs CloseTerminalComPort once no sequence and no wait runs any more, then emits
    // ShutdownFinished. Later requests do nothing.
    void RequestShutdown();

    // The start/stop flag: set while either sequence runs (the frequency polling pauses).
    bool IsStartStopRunning() const { return m_bolStartStop; }
    // The controller answered during the start sequence.
    bool KtrAnswerOnStart() const { return m_bolKtrAnswerOnStart; }
    // A user profile is being loaded.
    bool LoadUserIni() const { return m_bolLoadUserIni; }
    void SetLoadUserIni(bool bolLoading) { m_bolLoadUserIni = bolLoading; }
    bool ShutdownRequested() const { return m_bolShutdownRequested; }

Q_SIGNALS:
    void StartStopChanged(bool bolRunning);
    // The start sequence has ended; bolAnswered as KtrAnswerOnStart.
    void StartSequenceFinished(bool bolAnswered);
    // The stop sequence of RequestShutdown has run and the port is closed.
    void ShutdownFinished();

private:
    class TSequenceScope;

    void SetStartStop(bool bolRunning);
    // The steps after the controller has answered; false when the sequence had to end early.
    bool RunStartSteps();
    void LoadProfile(const TTextSetting& setting);
    void LoadMasterIni(const QString& strName);
    // A fixed wait of a sequence; false when the sequence is to end (the port closed, the wait
    // aborted, the program ending).
    bool Wait(int intMs);
    bool Alive() const;
    void TryShutdown();

    TKtrState& m_state;
    TRs232& m_rs232;
    TKtrCommands& m_commands;
    TAfuClock& m_clock;
    TSetupModel& m_setup;
    IKtrHost& m_host;
    IProfileLoader& m_loader;
    QString m_strSetupFolder;
    bool m_bolPortOverride = false;
    QString m_strDevice;
    int m_intBaudIndex = 0;
    bool m_bolStartStop = false;
    bool m_bolKtrAnswerOnStart = false;
    bool m_bolLoadUserIni = false;
    int m_intSequenceDepth = 0;
    bool m_bolShutdownRequested = false;
    bool m_bolShutdownDone = false;
    QTimer m_timShutdown;
};
