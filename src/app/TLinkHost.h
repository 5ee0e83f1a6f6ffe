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
class TfrmMainHf;
class THexDumpRecorder;
class TKtrInterpreter;
class TMainActions;
class TPrgMsg;
class TSetupModel;
class TSoundQueue;
struct TKtrState;

class TLinkHost : public IKtrHost, public IKtrEvents, public IRxConsumers, public IProfileLoader {
public:
    TLinkHost(TfrmMain& frmMain, TfrmHexDump& frmHexDump, THexDumpRecorder& recorder,
              TSetupModel& setup, TKtrState& state, const QString& strLogFile);

    void SetInterpreter(TKtrInterpreter* pInterpreter) { m_pInterpreter = pInterpreter; }
    void SetCmdInterpreter(TfrmCmdInterpreter* pCmd) { m_pCmdInterpreter = pCmd; }
    void SetMainActions(TMainActions* pActions) { m_pActions = pActions; }
    // The sound queue that the controller's sounds and connect announcements go to.
    void SetSoundQueue(TSoundQueue* pSounds) { m_pSounds = pSounds; }
    // The message catalogue that GetMsg reads.
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }
    // The HF window: received and echoed HF text, the QSO row, the transfer statistics.
    void SetHfWindow(TfrmMainHf* pHf) { m_pHf = pHf; }
    // An information box ("Information"), not modal.
    void ShowInfo(const QString& strText);
    // Empties the QSO row (call, reports, name, QTH, locator).
    void ClearQso();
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
    void ActivateHfWindow() override;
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
    QString GetMsg(const QString& strEntry, const QString& strDefault) const override;

    // --- IKtrEvents
    int ActiveChannel() const override;
    bool CaptureRecording(int) const override { return false; }
    QString HfQsoField(int intLogField) const override;
    QString LastQrg() const override;
    void AddSound(int intSound) override;
    void ConnectAnnouncement(const QByteArray& bytCall, int intPrompt) override;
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
    void ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption) override;
    void SetSpeedMaximum(int intMaximum) override;
    void FillQsoFromCallbook(const QByteArray& bytCall) override;
    void SetRepeaterOffset(bool, qint64) override {}
    void StopFileTx() override {}
    void AbortTx(bool) override {}
    void ClearBlockRxLine() override {}
    void StopTransferStats() override;
    void ShowForLinkInfo(int, const QByteArray&) override {}
    void SetRxImage(int) override {}
    void AddLogRecord(const QString& strRecord) override;
    void LoadIniToKtr(const QString& strPath) override;

    // --- IRxConsumers
    void HexDumpAddStr(const QByteArray& bytBlock, const QString& strComment) override;
    void AddMsgText(QByteArrayView bytText, bool bolNewLine) override;
    bool HfDosConversion() const override;
    void HfRxLineAssembly(QByteArrayView) override {}
    void AddHfRxText(QByteArrayView bytText, bool bolDuplex) override;
    bool HfEchoShown() const override;
    void AddHfEchoText(QByteArrayView bytText) override;
    TTransferCountInfo HfTransferCount() const override;
    void SetHfTransferCount(qint64 intCount, bool bolStopTimer) override;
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
    TSoundQueue* m_pSounds = nullptr;
    const TPrgMsg* m_pPrgMsg = nullptr;
    TfrmMainHf* m_pHf = nullptr;
    // The QSO row of the HF terminal by log field (0 call, 6/7 RST, 12 name, 13 QTH,
    // 14 locator).
    std::array<QString, 17> m_arrQso;
    TTransferCountInfo m_recTransfer;
    QPointer<QMessageBox> m_pQuestion;
    bool m_bolQuestionsCancelled = false;
};
