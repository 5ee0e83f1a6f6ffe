#pragma once
// The interpretation of what the controller reports: status bytes, prompts and the lines of
// the command channel. It keeps the controller state (TKtrState) and the link state of this
// side (HF connected, TRAFFIC counter, scanner, MyLevel, the running log entry) and tells the
// windows what to show through IKtrEvents and the status signal. Lines are matched literally:
// "begins with" compares the length of the quoted text, "is" the whole trimmed line.

#include "link/IRxInterpreter.h"
#include "link/TKtrStatusInfo.h"
#include "link/TLogEntryRec.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

struct TKtrState;
class IKtrEvents;
class IKtrLinkCommands;
class TAfuClock;
class TSetupModel;

class TKtrInterpreter : public QObject, public IRxInterpreter {
    Q_OBJECT
public:
    // Interval of the connection alert (Velmar layout): sound 30 at every tick.
    static constexpr int kConAlertMs = 5000;

    // All references must outlive the interpreter.
    TKtrInterpreter(TKtrState& state, IKtrEvents& events, IKtrLinkCommands& commands,
                    TAfuClock& clock, const TSetupModel& setup, QObject* pParent = nullptr);

    // Whether the port is open; without a query the port counts as closed.
    void SetPortOpenQuery(std::function<bool()> fnPortOpen) {
        m_fnPortOpen = std::move(fnPortOpen);
    }
    // The setup folder, where the MyLevel profiles "VeskaMylevel2.ini"/"VeskaMylevel3.ini" lie.
    void SetSetupFolder(const QString& strFolder) { m_strSetupFolder = strFolder; }

    // IRxInterpreter
    void HandleStatusByte(std::uint8_t bytStatus) override;
    bool HandlePrompt(const QByteArray& bytText) override;
    void ShowKtrStatus() override;
    void InterpretCmdLine(const QByteArray& bytLine) override;
    bool TakeMyLevelRequest() override;
    void CheckMyLevelProfile() override;
    bool HfConnected() const override { return m_bolHfConnected; }

    // Open and close the running log entry (also the macros, the disconnect actions and the
    // program end).
    void LogGo();
    void LogEnd();
    const TLogEntryRec& LogEntry() const { return m_recLog; }
    // The call the running log entry will record (the HF window's call during AMTOR traffic).
    void SetLogEntryCall(const QString& strCall) {
        if (m_recLog.bolOpen) {
            m_recLog.strCall = strCall.trimmed();
        }
    }

    // The connection alert; the main window's actions and the HF window stop it too.
    void StopConnectionAlert() { m_timConAlert.stop(); }
    bool ConnectionAlertActive() const { return m_timConAlert.isActive(); }

    // State read (and partly reset) by other parts.
    int TrafficCount() const { return m_intTrafficCount; }
    // 0 unknown, 1 scanner on, 2 scanner off; the start sequence sets 0.
    int ScanState() const { return m_intScanState; }
    void SetScanState(int intState) { m_intScanState = intState; }
    // 0 none, 2 or 3: the MyLevel profile loaded last.
    int MyLevelState() const { return m_intMyLevelState; }
    bool MyLevelRequest() const { return m_bolMyLevelRequest; }
    // A check requested while a profile was loading; the profile loader runs it afterwards.
    bool MyLevelDeferred() const { return m_bolMyLevelDeferred; }
    const QByteArray& PreviousLine() const { return m_bytPreviousLine; }
    bool LineInterpreted() const { return m_bolLineInterpreted; }
    void ClearLineInterpreted() { m_bolLineInterpreted = false; }
    bool StatusReceived() const { return m_bolStatusReceived; }
    void ClearStatusReceived() { m_bolStatusReceived = false; }
    bool RxConnectType0() const { return m_bolRxConnectType0; }
    void ClearRxConnectType0() { m_bolRxConnectType0 = false; }
    // Starts set; set again by "*** CLR"; cleared when a file transmission is aborted.
    bool AbortAllowed() const { return m_bolAbortAllowed; }
    void SetAbortAllowed(bool bolAllowed) { m_bolAbortAllowed = bolAllowed; }

Q_SIGNALS:
    // Everything the status line shows, after every status refresh.
    void KtrStatusChanged(const TKtrStatusInfo& recInfo);
    void HfConnectedChanged(bool bolConnected);

private:
    bool PortOpen() const { return m_fnPortOpen && m_fnPortOpen(); }
    bool Collecting() const;
    void FirstChain(const QByteArray& bytLine);
    void MainChain(const QByteArray& bytLine);
    void ModeChains(const QByteArray& bytLine);
    void ScanOff();
    void ScanOn();
    void LinkLevel(const QByteArray& bytLine);
    void HfConnect(const QByteArray& bytCall);
    void AmtorConnect(const QByteArray& bytLine);
    void HfDisconnect(bool bolTimeout);
    void ChannelConnect(const QByteArray& bytLine);
    void RepeaterOffset(const QByteArray& bytLine);
    void FrequencyDisplay(const QByteArray& bytLine);
    void VelmarStatusCaption();
    void SetHfConnected(bool bolConnected);
    void StartConnectionAlert();
    void LoadMyLevelProfile(const QString& strFile);

    TKtrState& m_state;
    IKtrEvents& m_events;
    IKtrLinkCommands& m_commands;
    TAfuClock& m_clock;
    const TSetupModel& m_setup;
    std::function<bool()> m_fnPortOpen;
    QString m_strSetupFolder;

    bool m_bolHfConnected = false;
    int m_intTrafficCount = 0;
    int m_intScanState = 0;
    int m_intMyLevelState = 0;
    bool m_bolMyLevelRequest = false;
    bool m_bolMyLevelDeferred = false;
    QByteArray m_bytPreviousLine;
    bool m_bolLineInterpreted = false;
    bool m_bolStatusReceived = false;
    bool m_bolRxConnectType0 = false;
    bool m_bolAbortAllowed = true;
    TLogEntryRec m_recLog;
    QTimer m_timConAlert;
};
