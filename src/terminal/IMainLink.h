#pragma once
// What the main window's actions need of the controller link: the command layer (command
// lines, text, prompt levels, the frequency query), the interpretation of controller
// messages (running log entry, connection alert, line-interpreted flag, HF link, status
// refresh) and the start and stop sequences. TMainLinkAdapter forwards to the link's objects;
// tests record the calls.

#include <QByteArray>
#include <QString>

class IMainLink {
public:
    virtual ~IMainLink() = default;

    // --- Command layer
    virtual void TxCmdToKtr(const QByteArray& bytLine) = 0;
    virtual void TxDataToKtr(const QByteArray& bytText) = 0;
    virtual void SwitchPromptLevel(int intFrom, int intTo, const QString& strExtraCmd) = 0;
    // What the transmit action sends for a prompt code.
    virtual QByteArray TxOnText(int intPrompt) const = 0;
    virtual void TrxQueryQrg() = 0;

    // --- Interpretation of controller messages
    virtual void LogEnd() = 0;
    virtual void StopConnectionAlert() = 0;
    virtual bool LineInterpreted() const = 0;
    virtual void ClearLineInterpreted() = 0;
    virtual bool HfConnected() const = 0;
    // The status line is refreshed (ShowKtrStatus).
    virtual void ShowKtrStatus() = 0;

    // --- Start and stop sequences
    // A start or stop sequence runs.
    virtual bool StartStopRunning() const = 0;
    // A user profile is being loaded.
    virtual bool LoadingUserProfile() const = 0;
};
