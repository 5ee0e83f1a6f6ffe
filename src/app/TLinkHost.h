#pragma once
// Connects the controller link to the windows: everything the link asks of the user interface
// (status line, message pane, status messages, boxes, hex dump, QSO row, log records) lands
// here and is passed to the window that shows it. Windows that arrive with later features
// (HF window, packet radio, callbook, logbook, sounds, profiles) take over their part of it.

#include "link/IKtrEvents.h"
#include "link/IKtrHost.h"
#include "link/IProfileLoader.h"
#include "link/IRxConsumers.h"

#include <QPointer>
#include <QString>

#include <array>

class QMessageBox;
class TfrmCmdInterpreter;
class TfrmHexDump;
class TfrmMain;
class THexDumpRecorder;
class TKtrInterpreter;
class TMainActions;
class TSetupModel;
struct TKtrState;

class TLinkHost : public IKtrHost, public IKtrEvents, public IRxConsumers, public IProfileLoader {
public:
    TLinkHost(TfrmMain& frmMain, TfrmHexDump& frmHexDump, THexDumpRecorder& recorder,
              TSetupModel& setup, TKtrState& state, const QString& strLogFile);

    void SetInterpreter(TKtrInterpreter* pInterpreter) { m_pInterpreter = pInterpreter; }
    void SetCmdInterpreter(TfrmCmdInterpreter* pCmd) { m_pCmdInterpreter = pCmd; }
    void SetMainActions(TMainActions* pActions) { m_pActions = pActions; }
    // An information box ("Information"), not modal.
    void ShowInfo(const QString& strText);
    // Empties the QSO row (call, reports, name, QTH, locator).
    void ClearQso() { m_arrQso.fill(QString()); }
    // A question box that is open is answered "Nein" (the program is ending).
    void CancelQuestions();

    // --- IKtrHost
    void ShowStatus(const QString& strText) override;
    void CloseStatus() override;
    void Beep() override;
    void ShowTxAllIdButton() override {}
    void ShowTransDebug() override {}
    void StopScan() override;
    void SetPrgLayout(int intLayout) override;
    void ShowHexDump() override;
    void ShowMenuToolbar() override {}
    void LockMenuToolbar(bool) override {}
    bool IsPrWindowActive() const override { return false; }
    void SetPrActiveChannel(int) override {}
    bool IsHfWindowActive() const override;
    void ActivateHfWindow() override {}
    QByteArray OwnCall() const override;
    QByteArray OwnSelcall() const override { return {}; }
    void SetLastQrg(const QString& strQrg) override;
    QString GetAntForQrg(const QString&) override { return {}; }
    void UpdateKtrHint() override;
    void ResetScanState() override;
    void ExecuteRemoteAction() override;
    void HfQrgSelectorChanged() override {}
    void HfModeSelectorChanged() override {}
    void StartScanReminder() override;
    void ShowError(const QString& strText) override;
    bool AskYesNo(const QString& strText) override;

    // --- IKtrEvents
    int ActiveChannel() const override;
    bool CaptureRecording(int) const override { return false; }
    QString HfQsoField(int intLogField) const override;
    QString LastQrg() const override;
    void AddSound(int) override {}
    void ConnectAnnouncement(const QByteArray&, int) override {}
    void ShowModelLabel(const QString& strModel) override;
    void ShowSwitch(TKtrSwitch enuSwitch, bool bolOn) override;
    void ShowScanDisplay(bool) override {}
    void ShowVelmarStatus(const QString& strText) override;
    void SetMyCall(const QByteArray& bytCall) override;
    void ShowErrorBox(const QString& strText) override { ShowError(strText); }
    void ShowPromptText(const QByteArray& bytPrompt) override;
    void CloseStatusMessage() override { CloseStatus(); }
    void AbortAutoCq() override {}
    void ShowLogLamp(bool bolOn, bool bolBlink) override;
    void ShowHfButton(THfButton, bool, const QString&) override {}
    void SetSpeedMaximum(int) override {}
    void FillQsoFromCallbook(const QByteArray& bytCall) override;
    void SetRepeaterOffset(bool, qint64) override {}
    void StopFileTx() override {}
    void AbortTx(bool) override {}
    void ClearBlockRxLine() override {}
    void StopTransferStats() override {}
    void ShowForLinkInfo(int, const QByteArray&) override {}
    void SetRxImage(int) override {}
    void AddLogRecord(const QString& strRecord) override;
    void LoadIniToKtr(const QString& strPath) override;

    // --- IRxConsumers
    void HexDumpAddStr(const QByteArray& bytBlock, const QString& strComment) override;
    void AddMsgText(QByteArrayView bytText, bool bolNewLine) override;
    bool HfDosConversion() const override;
    void HfRxLineAssembly(QByteArrayView) override {}
    void AddHfRxText(QByteArrayView, bool) override {}
    bool HfEchoShown() const override;
    void AddHfEchoText(QByteArrayView) override {}
    TTransferCountInfo HfTransferCount() const override { return m_recTransfer; }
    void SetHfTransferCount(qint64 intCount, bool) override { m_recTransfer.intCount = intCount; }
    bool Capture0Recording() const override { return false; }
    void Capture0(QByteArrayView) override {}
    void SetPrDaten(const QByteArray&) override {}
    void AddBackupInfo(QByteArrayView) override {}
    void SetMnuBtnEnabled() override;

private:
    TfrmMain& m_frmMain;
    TfrmHexDump& m_frmHexDump;
    THexDumpRecorder& m_recorder;
    TSetupModel& m_setup;
    TKtrState& m_state;
    QString m_strLogFile;
    TKtrInterpreter* m_pInterpreter = nullptr;
    TfrmCmdInterpreter* m_pCmdInterpreter = nullptr;
    TMainActions* m_pActions = nullptr;
    // The QSO row of the HF terminal by log field (0 call, 6/7 RST, 12 name, 13 QTH,
    // 14 locator).
    std::array<QString, 17> m_arrQso;
    TTransferCountInfo m_recTransfer;
    QPointer<QMessageBox> m_pQuestion;
    bool m_bolQuestionsCancelled = false;
};
