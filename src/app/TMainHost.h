/*
 * Holds the main window, the command interpreter, the editor, the link host, the interpreter, the
 * setup and the state as references bound once in the constructor, so all of them must outlive
 * this host. The HF window, the message catalogue and the two APRS callbacks are attached later
 * and may stay unset. Overrides defined inline here do nothing and return fixed answers: false, 0,
 * an empty text, or Cancel. Callers therefore get a consistent "not available" state until real
 * windows take over those calls.
 */
#pragma once
// Connects the main window's action logic and the macro expander to the windows: what the
// actions ask of windows lands here and goes to the window that exists. Windows of later
// features (HF and packet-radio terminals, fixed texts, callbook, logbook, managers, setup,
// capture files) take over their part when they arrive; until then those requests do nothing
// and the actions that need them stay disabled in the main window.

#include "terminal/IMacroSource.h"
#include "terminal/IMainWindowHost.h"

#include <functional>

// Forward declarations are enough because the class keeps only references and pointers to these
// types.
class TfrmCmdInterpreter;
class TfrmEdit;
class TfrmMain;
class TfrmMainHf;
class TKtrInterpreter;
class TLinkHost;
class TPrgMsg;
class TSetupModel;
struct TKtrState;

class TMainHost : public IMainWindowHost, public IMacroSource {
public:
    TMainHost(TfrmMain& frmMain, TfrmCmdInterpreter& frmCmd, TfrmEdit& frmEdit, TLinkHost& linkHost,
              TKtrInterpreter& interpreter, TSetupModel& setup, const TKtrState& state);

    // The HF window and its input editor.
    void SetHfWindow(TfrmMainHf* pHf) { m_pHf = pHf; }

    // The message catalogue that GetMsg reads.
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }

    // --- IMainWindowHost
    void ShowError(const QString& strText) override;
    void ShowInfo(const QString& strText) override;
    bool AskYesNo(const QString& strText) override;
    QString GetMsg(const QString& strEntry, const QString& strDefault) const override;
    void ShowStatus(const QString& strText) override;
    void CloseStatus() override;
    void ApplyMnuBtnState(const TMnuBtnStateRec& recState) override;
    void SetActionChecked(TMainActionId idAction, bool bolChecked) override;
    void ApplyPrgLayout(const TPrgLayoutRec& recLayout) override;
    void SetMsgPaneVisible(bool bolVisible) override;
    void CloseMainWindow() override;
    void ShowTimes(const QString& strLocal, const QString& strUtc) override;
    void ShowQrg(const QString& strText) override;
    void ShowMyCall(const QString& strCall) override;
    void ShowKtrHint(const QString& strModel, const QString& strHint) override;
    void ShowScanReminder(const QString& strText) override;
    // Mode buttons are ignored, so the list passed in has no effect.
    void ShowModeButtons(const QList<TModeButton>&) override {}
    void SetClipboardText(const QString& strText) override;
    void OpenDocument(const QString& strPath) override;
    void ArrangeWindows(TWinArrange enuArrange) override;
    bool CmdInterpreterVisible() const override;
    void SetCmdInterpreterAutomatic(bool bolOn) override;
    void SetCmdInterpreterOpenedByHand(bool bolByHand) override;
    void ShowCmdInterpreter() override;
    void CloseCmdInterpreter() override;
    void ShowWindow(TMainWindowId enuWindow) override;
    void CloseWindow(TMainWindowId enuWindow) override;
    void RunDialog(TMainDialog) override {}
    void ClearPane(TMainPane enuPane) override;
    void AppendToTextEditor(const QString& strText) override;
    void HfTypeChar(std::uint8_t bytChar) override;
    void HfAddInputOnly(const QString& strText) override;
    void HfSetInputMode(TNewTextMode enuMode, bool bolBackspace) override;
    bool HfCaretLineEmpty() const override;
    void HfAppendLineBreak() override;
    void HfSetLayoutForMode(std::uint8_t bytPrompt) override;
    void ShowHfSwitchButton(TKtrSwitch enuSwitch, bool bolDown) override;
    void PressHfQrgButton() override;
    int HfCallSelectorIndex() const override;
    QString HfCallFieldText() const override;
    QStringList HfCallList() const override;
    std::optional<QDateTime> HfTransferStart() const override;
    void ShowHfRxTime(const QString& strText) override;
    // Packet-radio queries report channel 0, no connected channel, and no change of view.
    int PrActiveChannel() const override { return 0; }
    bool PrChannelConnected(int) const override { return false; }
    void PrSwitchView(int) override {}
    void PressFixButton(int) override {}
    void StepFixCard(int) override {}
    void StopTransferStats() override;
    void AbortTx(bool) override {}
    bool CaptureRecording(int) const override { return false; }
    // The capture-file question returns an empty name, and the file-exists question answers
    // Cancel.
    QString AskCaptureFileName(const QString&, const QString&) override { return {}; }
    TFileExistsAnswer AskFileExists() override { return TFileExistsAnswer::Cancel; }
    void StartCapture(int, const QString&, bool) override {}
    void StopCapture(int) override {}
    void SetRemoteControl(bool) override {}
    void StartOwnScanner() override {}
    void StopOwnScanner() override {}

    // --- IMacroSource
    TMyStationInfo MyStation() const override;
    // The macro side always reports channel 0, unlike TLinkHost's ActiveChannel, which asks the
    // action logic.
    int ActiveChannel() const override { return 0; }
    QString HfField(THfMacroField enuField) const override;
    QString PrPartnerCall(int) const override { return {}; }
    QString PrStationField(int, int) const override { return {}; }
    TLogEntryRec LogEntry() const override;
    QString LastQrg() const override;
    int QsoCounter() const override;
    void LogGo() override;
    void LogEnd() override;
    void IncQsoCounter() override;
    void DecQsoCounter() override;
    void ClearQsoInfo() override;
    // Macro requests to show a window are ignored here, unlike ShowWindow(TMainWindowId) above.
    void ShowWindow(TMacroWindow) override {}

    // Shows the APRS window (actPrAprs).
    void SetAprsWindowShower(std::function<void()> fnShow) { m_fnShowAprs = std::move(fnShow); }
    // Hides it (the Velmar layout has no APRS window).
    void SetAprsWindowHider(std::function<void()> fnHide) { m_fnHideAprs = std::move(fnHide); }

private:
    // These stay empty until the setters run. ShowWindow and ApplyPrgLayout test them before
    // calling.
    std::function<void()> m_fnShowAprs;
    std::function<void()> m_fnHideAprs;
    TfrmMain& m_frmMain;
    TfrmCmdInterpreter& m_frmCmd;
    TfrmEdit& m_frmEdit;
    TLinkHost& m_linkHost;
    TKtrInterpreter& m_interpreter;
    TSetupModel& m_setup;
    const TKtrState& m_state;
    // While null, GetMsg uses the interface's fallback text.
    const TPrgMsg* m_pPrgMsg = nullptr;
    // While null, each HF request is skipped or returns its default, and the QSO counter lives in
    // the setup.
    TfrmMainHf* m_pHf = nullptr;
};
