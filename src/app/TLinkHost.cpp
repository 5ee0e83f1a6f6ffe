/*
 * Implements the callbacks that the controller link and its receive path make, and passes each one
 * to the main window, the hex dump, the action logic, the sound queue, the HF window or the
 * command interpreter. The optional collaborators are set through setters after construction, and
 * each call checks for null. While a collaborator is absent, a call does nothing, returns a fixed
 * fallback, or keeps the value locally in m_arrQso or m_recTransfer. Error and information boxes
 * are modeless and delete themselves. AskYesNo runs a modal box that CancelQuestions can end.
 */
#include "app/TLinkHost.h"

#include "config/TSetupModel.h"
#include "link/THexDumpRecorder.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrState.h"
#include "link/ui/TfrmHexDump.h"
#include "sound/TSoundQueue.h"
#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/TPrgMsg.h"
#include "terminal/TMainActions.h"
#include "terminal/ui/TfrmCmdInterpreter.h"
#include "terminal/ui/TfrmMain.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcApp, "veska.app")

TLinkHost::TLinkHost(TfrmMain& frmMain, TfrmHexDump& frmHexDump, THexDumpRecorder& recorder,
                     TSetupModel& setup, TKtrState& state, const QString& strLogFile)
    : m_frmMain(frmMain), m_frmHexDump(frmHexDump), m_recorder(recorder), m_setup(setup),
      m_state(state), m_strLogFile(strLogFile) {}

void TLinkHost::CancelQuestions() {
    // The flag is set first, so every later AskYesNo answers no without opening a box. reject()
    // then ends a box that is already open.
    m_bolQuestionsCancelled = true;
    if (m_pQuestion) {
        m_pQuestion->reject();
    }
}

void TLinkHost::ShowStatus(const QString& strText) {
    m_frmMain.ShowStatusMsg(strText);
}

void TLinkHost::CloseStatus() {
    m_frmMain.CloseStatusMsg();
}

void TLinkHost::Beep() {
    QApplication::beep();
}

void TLinkHost::SetPrgLayout(int intLayout) {
    // Layout 1 is stored in the shared state as the Velmar layout even when no action logic is
    // attached.
    m_state.bolVelmarLayout = intLayout == 1;
    if (m_pActions != nullptr) {
        m_pActions->SetPrgLayout(static_cast<std::uint8_t>(intLayout));
    }
}

void TLinkHost::StopScan() {
    if (m_pActions != nullptr) {
        m_pActions->StopScan();
    }
}

bool TLinkHost::IsHfWindowActive() const {
    // The HF window counts as active when there is no action logic. Otherwise it is active only
    // when ActiveWindow reports 1.
    return m_pActions == nullptr || m_pActions->ActiveWindow() == 1;
}

void TLinkHost::ExecuteRemoteAction() {
    if (m_pActions != nullptr) {
        m_pActions->MainActionExecute(TMainActionId::actRemote);
    }
}

void TLinkHost::StartScanReminder() {
    if (m_pActions != nullptr) {
        m_pActions->StartScanReminder();
    }
}

void TLinkHost::AddSound(int intSound) {
    if (m_pSounds != nullptr) {
        m_pSounds->AddSound(intSound);
    }
}

void TLinkHost::ConnectAnnouncement(const QByteArray& bytCall, int intPrompt) {
    if (m_pSounds != nullptr) {
        m_pSounds->AddConnectSound(CodePage::Cp1252ToUnicode(bytCall), intPrompt);
    }
}

int TLinkHost::ActiveChannel() const {
    return m_pActions != nullptr ? m_pActions->GetActiveChannel() : 0;
}

QString TLinkHost::LastQrg() const {
    // This fallback text is shown while no action logic exists.
    return m_pActions != nullptr ? m_pActions->LastQrg() : QStringLiteral(" NO TRX CTRL ");
}

void TLinkHost::ShowSwitch(TKtrSwitch enuSwitch, bool bolOn) {
    // The switch is shown in two places, as the checked state of its menu action and as the HF
    // window's button. Each place is updated on its own when it exists.
    if (m_pActions != nullptr) {
        m_pActions->SetChecked(TMainActions::ActionForSwitch(enuSwitch), bolOn);
    }
    if (m_pHf != nullptr) {
        m_pHf->ShowSwitchButton(enuSwitch, bolOn);
    }
}

void TLinkHost::ActivateHfWindow() {
    if (m_pHf != nullptr) {
        m_pHf->show();
        m_pHf->raise();
        m_pHf->activateWindow();
    }
}

void TLinkHost::ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption) {
    if (m_pHf != nullptr) {
        m_pHf->ShowHfButton(enuButton, bolDown, strCaption);
    }
}

void TLinkHost::SetSpeedMaximum(int intMaximum) {
    if (m_pHf != nullptr) {
        m_pHf->SetSpeedMaximum(intMaximum);
    }
}

void TLinkHost::StopTransferStats() {
    if (m_pHf != nullptr) {
        m_pHf->StopTransferStats();
    }
}

void TLinkHost::ClearQso() {
    // All 17 fields are emptied, not only the ones that HfQsoField maps.
    m_arrQso.fill(QString());
    if (m_pHf != nullptr) {
        m_pHf->ResetQsoInfo(true);
    }
}

void TLinkHost::AddHfRxText(QByteArrayView bytText, bool bolDuplex) {
    if (m_pHf != nullptr) {
        m_pHf->AddHfRxText(bytText, bolDuplex);
    }
}

void TLinkHost::AddHfEchoText(QByteArrayView bytText) {
    if (m_pHf != nullptr) {
        m_pHf->AddHfEchoText(bytText);
    }
}

TTransferCountInfo TLinkHost::HfTransferCount() const {
    if (m_pHf == nullptr) {
        // Without an HF window, the local record is returned. Its count is the last value given to
        // SetHfTransferCount.
        return m_recTransfer;
    }
    // The echo counts for the transmission statistics.
    TTransferCountInfo recCount;
    recCount.intDirection = m_pHf->Stats().Direction();
    recCount.intCount = m_pHf->Stats().Tx().intCount;
    recCount.intSize = m_pHf->Stats().Tx().intTotal;
    return recCount;
}

void TLinkHost::SetHfTransferCount(qint64 intCount, bool bolStopTimer) {
    // The count is always kept locally. It is passed on only when the window's statistics report
    // direction 2.
    m_recTransfer.intCount = intCount;
    if (m_pHf != nullptr && m_pHf->Stats().Direction() == 2) {
        m_pHf->SetTransferCount(intCount, bolStopTimer);
    }
}

void TLinkHost::SetMnuBtnEnabled() {
    if (m_pActions != nullptr) {
        m_pActions->SetMnuBtnEnabled();
    }
}

void TLinkHost::ShowHexDump() {
    m_frmHexDump.show();
    m_frmHexDump.raise();
}

QByteArray TLinkHost::OwnCall() const {
    return m_state.strMyCall;
}

void TLinkHost::SetLastQrg(const QString& strQrg) {
    if (m_pActions != nullptr) {
        m_pActions->SetLastQrg(strQrg);
    }
    // The main window always shows the QRG with a unit, for example "7030" becomes "7030 kHz".
    m_frmMain.ShowQrg(strQrg + QStringLiteral(" kHz"));
}

void TLinkHost::UpdateKtrHint() {
    // The hint text (model, firmware, BIOS, start profiles) is built by the action logic.
    if (m_pActions != nullptr) {
        m_pActions->UpdateKtrHint();
    }
}

void TLinkHost::ResetScanState() {
    if (m_pInterpreter != nullptr) {
        m_pInterpreter->SetScanState(0);
    }
}

void TLinkHost::ShowError(const QString& strText) {
    // Not modal: the link goes on dispatching while the operator reads it.
    auto* box = new QMessageBox(QMessageBox::Critical,
                                GetMsg(QStringLiteral("lblCapError"), QStringLiteral("Fehler")),
                                strText, QMessageBox::Ok, &m_frmMain);
    // The box is created with new and parented to the main window. WA_DeleteOnClose frees it when
    // it is closed, so no pointer to it is kept.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TLinkHost::ShowInfo(const QString& strText) {
    auto* box = new QMessageBox(QMessageBox::Information,
                                GetMsg(QStringLiteral("lblCapInfo"), QStringLiteral("Information")),
                                strText, QMessageBox::Ok, &m_frmMain);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void TLinkHost::ShowPromptText(const QByteArray& bytPrompt) {
    if (m_pCmdInterpreter != nullptr) {
        m_pCmdInterpreter->SetPromptText(CodePage::Cp1252ToUnicode(bytPrompt));
    }
}

QString TLinkHost::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // Without a catalogue, the lookup falls back to the interface's own GetMsg.
    return m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(strEntry, strDefault)
                                : IKtrHost::GetMsg(strEntry, strDefault);
}

bool TLinkHost::AskYesNo(const QString& strText) {
    // After CancelQuestions, every question is answered no and no box is shown.
    if (m_bolQuestionsCancelled) {
        return false;
    }
    QMessageBox box(QMessageBox::Warning,
                    GetMsg(QStringLiteral("lblCapConfirm"), QStringLiteral("Bestätigung")), strText,
                    QMessageBox::NoButton, &m_frmMain);
    QPushButton* btnYes = box.addButton(GetMsg(QStringLiteral("lblWordYes"), QStringLiteral("Ja")),
                                        QMessageBox::YesRole);
    box.addButton(GetMsg(QStringLiteral("lblWordNo"), QStringLiteral("Nein")), QMessageBox::NoRole);
    box.setEscapeButton(QMessageBox::NoButton);
    // The QPointer refers to the box on the stack only while exec() runs, so CancelQuestions can
    // reject it. It is cleared before the box is destroyed.
    m_pQuestion = &box;
    box.exec();
    m_pQuestion = nullptr;
    // Only a click on "Ja" that was not cancelled while the box was open counts as yes. Any other
    // way of closing the box gives false.
    return box.clickedButton() == btnYes && !m_bolQuestionsCancelled;
}

QString TLinkHost::HfQsoField(int intLogField) const {
    if (m_pHf != nullptr) {
        // With an HF window, log fields map to its fields: 0 call, 6 RST sent, 7 RST received, 12
        // name, 13 QTH, 14 locator. Every other number gives an empty text.
        switch (intLogField) {
        case 0:
            return m_pHf->Field(TfrmMainHf::hfCall);
        case 6:
            return m_pHf->Field(TfrmMainHf::hfRstTx);
        case 7:
            return m_pHf->Field(TfrmMainHf::hfRstRx);
        case 12:
            return m_pHf->Field(TfrmMainHf::hfName);
        case 13:
            return m_pHf->Field(TfrmMainHf::hfQth);
        case 14:
            return m_pHf->Field(TfrmMainHf::hfLocator);
        default:
            return {};
        }
    }
    // Without a window, the local row is read with a bounds check, so -1 or 17 give an empty text.
    return intLogField >= 0 && intLogField < static_cast<int>(m_arrQso.size())
               ? m_arrQso[static_cast<size_t>(intLogField)]
               : QString();
}

void TLinkHost::ShowVelmarStatus(const QString& strText) {
    m_frmMain.ShowVelmarStatus(strText);
}

void TLinkHost::ShowModelLabel(const QString& strModel) {
    m_frmMain.ShowModelLabel(strModel);
}

void TLinkHost::SetMyCall(const QByteArray& bytCall) {
    if (m_pActions != nullptr) {
        m_pActions->SetMyCall(bytCall);
    } else {
        // Without action logic, the call is shown directly in the main window, decoded from
        // CP1252.
        m_frmMain.ShowMyCall(CodePage::Cp1252ToUnicode(bytCall));
    }
}

void TLinkHost::ShowLogLamp(bool bolOn, bool bolBlink) {
    m_frmMain.ShowLogLamp(bolOn, bolBlink);
}

void TLinkHost::FillQsoFromCallbook(const QByteArray& bytCall) {
    // Until the callbook exists the QSO row takes the partner's call only.
    m_arrQso.fill(QString());
    m_arrQso[0] = CodePage::Cp1252ToUnicode(bytCall).trimmed();
    if (m_pHf != nullptr) {
        // The HF window receives the call followed by one empty CSV field.
        m_pHf->SetCsvInfoToEdt(CsvCtrl::AppendField(m_arrQso[0], QString()));
    }
}

void TLinkHost::AddLogRecord(const QString& strRecord) {
    // Each record is appended at once, so a contact is never lost to a crash.
    QDir().mkpath(QFileInfo(m_strLogFile).path());
    QFile fileLog(m_strLogFile);
    // The record is written as CP1252 with a CRLF ending and then flushed. If opening, writing or
    // flushing fails, a modeless error box shows the native path and the file's error text.
    if (!fileLog.open(QIODevice::WriteOnly | QIODevice::Append) ||
        fileLog.write(CodePage::UnicodeToCp1252(strRecord) + "\r\n") < 0 || !fileLog.flush()) {
        ShowError(QStringLiteral("The log entry could not be written to \"%1\": %2")
                      .arg(QDir::toNativeSeparators(m_strLogFile), fileLog.errorString()));
    }
}

void TLinkHost::LoadIniToKtr(const QString& strPath) {
    // Only the requested path is logged, and nothing is loaded.
    qCInfo(lcApp) << "profile loading is not available yet:" << strPath;
}

void TLinkHost::HexDumpAddStr(const QByteArray& bytBlock, const QString& strComment) {
    m_recorder.AddStr(bytBlock, strComment);
}

void TLinkHost::AddMsgText(QByteArrayView bytText, bool bolNewLine) {
    m_frmMain.AddMsgText(bytText, bolNewLine);
}

bool TLinkHost::HfDosConversion() const {
    // The HF window's own setting is used when the window exists. Otherwise the HF channel value
    // stored in the setup is used.
    return m_pHf != nullptr ? m_pHf->DosConversion() : m_setup.Bool({kKeyHfChannel, "DOSconv"});
}

bool TLinkHost::HfEchoShown() const {
    return m_pHf != nullptr ? m_pHf->EchoShown() : m_setup.Bool({kKeyHfChannel, "Echo"});
}
