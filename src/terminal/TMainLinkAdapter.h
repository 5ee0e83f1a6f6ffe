#pragma once
// The main window's view of the controller link, forwarded to the link's command layer,
// message interpretation and sequences.

#include "terminal/IMainLink.h"

class TKtrCommands;
class TKtrInterpreter;
class TKtrSequences;

class TMainLinkAdapter : public IMainLink {
public:
    // All three must outlive the adapter.
    TMainLinkAdapter(TKtrCommands& commands, TKtrInterpreter& interpreter,
                     TKtrSequences& sequences);

    void TxCmdToKtr(const QByteArray& bytLine) override;
    void TxDataToKtr(const QByteArray& bytText) override;
    void SwitchPromptLevel(int intFrom, int intTo, const QString& strExtraCmd) override;
    QByteArray TxOnText(int intPrompt) const override;
    void TrxQueryQrg() override;
    void LogEnd() override;
    void StopConnectionAlert() override;
    bool LineInterpreted() const override;
    void ClearLineInterpreted() override;
    bool HfConnected() const override;
    void ShowKtrStatus() override;
    bool StartStopRunning() const override;
    bool LoadingUserProfile() const override;

private:
    TKtrCommands& m_commands;
    TKtrInterpreter& m_interpreter;
    TKtrSequences& m_sequences;
};
