/*
 * Implements the main window's link interface by forwarding each call unchanged to one of three
 * link objects held by reference. Transmission, prompt switching, transmit text and frequency
 * queries go to the command layer. Logging, connection alerts, the line-interpreted flag, HF link
 * state and status display go to the interpreter. Start-stop and profile-loading state come from
 * the sequences. The adapter keeps no state of its own.
 */
#include "terminal/TMainLinkAdapter.h"

#include "link/TKtrCommands.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrSequences.h"

// Only references are stored, so nothing is copied or owned here.
TMainLinkAdapter::TMainLinkAdapter(TKtrCommands& commands, TKtrInterpreter& interpreter,
                                   TKtrSequences& sequences)
    : m_commands(commands), m_interpreter(interpreter), m_sequences(sequences) {}

void TMainLinkAdapter::TxCmdToKtr(const QByteArray& bytLine) {
    m_commands.TxCmdToKtr(bytLine);
}

void TMainLinkAdapter::TxDataToKtr(const QByteArray& bytText) {
    m_commands.TxDataToKtr(bytText);
}

void TMainLinkAdapter::SwitchPromptLevel(int intFrom, int intTo, const QString& strExtraCmd) {
    m_commands.SwitchPromptLevel(intFrom, intTo, strExtraCmd);
}

QByteArray TMainLinkAdapter::TxOnText(int intPrompt) const {
    return m_commands.TxOnText(intPrompt);
}

void TMainLinkAdapter::TrxQueryQrg() {
    m_commands.TrxQueryQrg();
}

void TMainLinkAdapter::LogEnd() {
    m_interpreter.LogEnd();
}

void TMainLinkAdapter::StopConnectionAlert() {
    m_interpreter.StopConnectionAlert();
}

bool TMainLinkAdapter::LineInterpreted() const {
    return m_interpreter.LineInterpreted();
}

void TMainLinkAdapter::ClearLineInterpreted() {
    m_interpreter.ClearLineInterpreted();
}

bool TMainLinkAdapter::HfConnected() const {
    return m_interpreter.HfConnected();
}

void TMainLinkAdapter::ShowKtrStatus() {
    m_interpreter.ShowKtrStatus();
}

// Same answer as the sequences' IsStartStopRunning query, under the interface's name.
bool TMainLinkAdapter::StartStopRunning() const {
    return m_sequences.IsStartStopRunning();
}

// The profile-loading state is whatever the sequences' LoadUserIni() returns.
bool TMainLinkAdapter::LoadingUserProfile() const {
    return m_sequences.LoadUserIni();
}
