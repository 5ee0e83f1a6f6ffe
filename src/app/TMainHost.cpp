/*
 * Implements the window requests of the main-window action logic and of the macro expander. Boxes,
 * questions and QSO-row clearing go through TLinkHost, so both hosts share one cancellable
 * question state and one QSO row. Status, times, QRG, call and action states go to the main
 * window. The HF window and the two APRS callbacks are optional and are set after construction.
 * Until they are set, HF requests do nothing or return defaults, APRS requests are ignored, and
 * the QSO counter is kept as text in the setup.
 */
#include "app/TMainHost.h"

#include "app/TLinkHost.h"
#include "config/TSetupModel.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrState.h"
#include "link/TRvDocument.h"
#include "support/CodePage.h"
#include "support/TPrgMsg.h"
#include "terminal/ui/TMyInputMemo.h"
#include "terminal/ui/TfrmCmdInterpreter.h"
#include "terminal/ui/TfrmEdit.h"
#include "terminal/ui/TfrmMain.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QScreen>
#include <QTextBlock>
#include <QUrl>

TMainHost::TMainHost(TfrmMain& frmMain, TfrmCmdInterpreter& frmCmd, TfrmEdit& frmEdit,
                     TLinkHost& linkHost, TKtrInterpreter& interpreter, TSetupModel& setup,
                     const TKtrState& state)
    : m_frmMain(frmMain), m_frmCmd(frmCmd), m_frmEdit(frmEdit), m_linkHost(linkHost),
      m_interpreter(interpreter), m_setup(setup), m_state(state) {}

void TMainHost::ShowError(const QString& strText) {
    m_linkHost.ShowError(strText);
}

void TMainHost::ShowInfo(const QString& strText) {
    m_linkHost.ShowInfo(strText);
}

QString TMainHost::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // Without a catalogue, the lookup falls back to the interface's own GetMsg.
    return m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(strEntry, strDefault)
                                : IMainWindowHost::GetMsg(strEntry, strDefault);
}

bool TMainHost::AskYesNo(const QString& strText) {
    // The question is passed to the link host, so CancelQuestions there also answers questions
    // asked through this host.
    return m_linkHost.AskYesNo(strText);
}

void TMainHost::ShowStatus(const QString& strText) {
    m_frmMain.ShowStatusMsg(strText);
}

void TMainHost::CloseStatus() {
    m_frmMain.CloseStatusMsg();
}

void TMainHost::ApplyMnuBtnState(const TMnuBtnStateRec& recState) {
    for (const auto& [idAction, bolEnabled] : recState.mapActions) {
        m_frmMain.SetActionEnabled(idAction, bolEnabled);
    }
}

void TMainHost::SetActionChecked(TMainActionId idAction, bool bolChecked) {
    QAction* act = m_frmMain.Action(idAction);
    // Only a checkable action whose state differs is changed. The blocker stops its toggled
    // signal, so setting the state here does not run the action's handlers again.
    if (act->isCheckable() && act->isChecked() != bolChecked) {
        const QSignalBlocker blocker(act);
        act->setChecked(bolChecked);
    }
}

void TMainHost::ApplyPrgLayout(const TPrgLayoutRec& recLayout) {
    // An action listed both as shown and as hidden ends up hidden, because the hidden list is
    // applied second.
    for (const TMainActionId idAction : recLayout.lisShownActions) {
        m_frmMain.Action(idAction)->setVisible(true);
        m_frmMain.SetActionEnabled(idAction, true);
    }
    for (const TMainActionId idAction : recLayout.lisHiddenActions) {
        m_frmMain.Action(idAction)->setVisible(false);
        m_frmMain.Action(idAction)->setEnabled(false);
    }
    m_frmMain.ApplyLayoutMenus(recLayout.bolNormalElements);
    if (m_pHf != nullptr) {
        // The HF window gets the Velmar layout exactly when the normal elements are off, and it is
        // maximised only when the record asks for it.
        m_pHf->SetVelmarLayout(!recLayout.bolNormalElements);
        if (recLayout.bolMaximiseHf) {
            m_pHf->showMaximized();
        }
    }
    // The APRS window is hidden only when the layout excludes it and a hider callback has been
    // set.
    if (!recLayout.bolShowAprsAndPr && m_fnHideAprs) {
        m_fnHideAprs();
    }
}

void TMainHost::SetMsgPaneVisible(bool bolVisible) {
    m_frmMain.SetMsgPaneVisible(bolVisible);
}

void TMainHost::CloseMainWindow() {
    m_frmMain.close();
}

void TMainHost::ShowTimes(const QString& strLocal, const QString& strUtc) {
    m_frmMain.ShowTimes(strLocal, strUtc);
}

void TMainHost::ShowQrg(const QString& strText) {
    m_frmMain.ShowQrg(strText);
}

void TMainHost::ShowMyCall(const QString& strCall) {
    m_frmMain.ShowMyCall(strCall);
}

void TMainHost::ShowKtrHint(const QString& strModel, const QString& strHint) {
    m_frmMain.ShowModelLabel(strModel);
    m_frmMain.SetKtrHint(strHint);
}

void TMainHost::ShowScanReminder(const QString& strText) {
    m_frmMain.ShowScanReminder(strText);
}

void TMainHost::SetClipboardText(const QString& strText) {
    QApplication::clipboard()->setText(strText);
}

void TMainHost::OpenDocument(const QString& strPath) {
    // Only a local document of the program is opened.
    if (QFileInfo::exists(strPath)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
    } else {
        ShowError(QStringLiteral("\"%1\" was not found.").arg(strPath));
    }
}

void TMainHost::ArrangeWindows(TWinArrange enuArrange) {
    // Every arrangement other than Default is ignored.
    if (enuArrange != TWinArrange::Default) {
        return;
    }
    // The tool windows that exist go to the middle of the screen.
    const QRect rctScreen = m_frmMain.screen()->availableGeometry();
    for (QWidget* w : {static_cast<QWidget*>(&m_frmCmd)}) {
        // Each window's centre is placed at the screen centre. On an available area from (0,0) of
        // size 1920x1040, center() is (959,519), so a 400x300 window moves to (759,369).
        w->move(rctScreen.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

bool TMainHost::CmdInterpreterVisible() const {
    return m_frmCmd.isVisible();
}

void TMainHost::SetCmdInterpreterAutomatic(bool bolOn) {
    m_frmCmd.SetAutomatic(bolOn);
}

void TMainHost::SetCmdInterpreterOpenedByHand(bool bolByHand) {
    m_frmCmd.SetOpenedByHand(bolByHand);
}

void TMainHost::ShowCmdInterpreter() {
    m_frmCmd.show();
    m_frmCmd.raise();
    m_frmCmd.activateWindow();
}

void TMainHost::CloseCmdInterpreter() {
    m_frmCmd.close();
}

void TMainHost::ShowWindow(TMainWindowId enuWindow) {
    // The HF window opens only when it is set, and APRS opens only through its callback. The text
    // editor always opens. Other ids are ignored.
    if (enuWindow == TMainWindowId::Hf && m_pHf != nullptr) {
        m_pHf->show();
        m_pHf->raise();
        m_pHf->activateWindow();
    } else if (enuWindow == TMainWindowId::Aprs && m_fnShowAprs) {
        m_fnShowAprs();
    } else if (enuWindow == TMainWindowId::TextEditor) {
        m_frmEdit.show();
        m_frmEdit.raise();
        m_frmEdit.activateWindow();
    }
}

void TMainHost::CloseWindow(TMainWindowId enuWindow) {
    // The text editor is the only window this closes.
    if (enuWindow == TMainWindowId::TextEditor) {
        m_frmEdit.close();
    }
}

void TMainHost::ClearPane(TMainPane enuPane) {
    if (enuPane == TMainPane::Msg) {
        m_frmMain.MsgDocument().Clear();
    } else if (enuPane == TMainPane::HfQso) {
        m_linkHost.ClearQso();
    } else if (m_pHf != nullptr && enuPane == TMainPane::HfInput) {
        m_pHf->ClearInput();
    } else if (m_pHf != nullptr && enuPane == TMainPane::HfRx) {
        m_pHf->ClearRxPanes();
    }
}

void TMainHost::HfTypeChar(std::uint8_t bytChar) {
    if (m_pHf != nullptr) {
        // The byte is decoded as CP1252, so a byte above 127 reaches the input memo as its CP1252
        // character and not as a Latin-1 guess.
        m_pHf->InputMemo().KeyPress(CodePage::Cp1252ToUnicode(QByteArray(1, char(bytChar))).at(0));
    }
}

void TMainHost::HfAddInputOnly(const QString& strText) {
    if (m_pHf != nullptr) {
        m_pHf->InputMemo().AddInputOnly(strText);
    }
}

void TMainHost::HfSetInputMode(TNewTextMode enuMode, bool bolBackspace) {
    if (m_pHf != nullptr) {
        m_pHf->InputMemo().SetNewTextMode(enuMode);
        m_pHf->InputMemo().SetBackSpaceAktive(bolBackspace);
    }
}

bool TMainHost::HfCaretLineEmpty() const {
    // With no HF window, the caret line counts as empty.
    return m_pHf == nullptr || m_pHf->InputMemo().textCursor().block().text().isEmpty();
}

void TMainHost::HfAppendLineBreak() {
    if (m_pHf != nullptr) {
        m_pHf->InputMemo().SetCaretToNewLine();
    }
}

void TMainHost::HfSetLayoutForMode(std::uint8_t bytPrompt) {
    if (m_pHf != nullptr) {
        m_pHf->SetLayoutForMode(bytPrompt);
    }
}

void TMainHost::ShowHfSwitchButton(TKtrSwitch enuSwitch, bool bolDown) {
    if (m_pHf != nullptr) {
        m_pHf->ShowSwitchButton(enuSwitch, bolDown);
    }
}

void TMainHost::PressHfQrgButton() {
    if (m_pHf != nullptr) {
        m_pHf->PressQrgButton();
    }
}

int TMainHost::HfCallSelectorIndex() const {
    return m_pHf != nullptr ? m_pHf->CallSelectorIndex() : 0;
}

QStringList TMainHost::HfCallList() const {
    return m_pHf != nullptr ? m_pHf->CallList() : QStringList();
}

std::optional<QDateTime> TMainHost::HfTransferStart() const {
    return m_pHf != nullptr ? m_pHf->TransferStart() : std::nullopt;
}

void TMainHost::ShowHfRxTime(const QString& strText) {
    if (m_pHf != nullptr) {
        m_pHf->ShowRxTime(strText);
    }
}

void TMainHost::StopTransferStats() {
    if (m_pHf != nullptr) {
        m_pHf->StopTransferStats();
    }
}

void TMainHost::AppendToTextEditor(const QString& strText) {
    m_frmEdit.StrToEdit(strText);
}

QString TMainHost::HfCallFieldText() const {
    return m_linkHost.HfQsoField(0);
}

TMyStationInfo TMainHost::MyStation() const {
    // Until the user profile is read, the station is the call the controller reports.
    TMyStationInfo recStation;
    recStation.strCall = CodePage::Cp1252ToUnicode(m_state.strMyCall);
    return recStation;
}

QString TMainHost::HfField(THfMacroField enuField) const {
    switch (enuField) {
    case THfMacroField::Call:
        // Macro fields read the link host's QSO row by log field number: 0 call, 6 RST sent, 12
        // name, 13 QTH, 14 locator. Only the selcall comes straight from the HF window.
        return m_linkHost.HfQsoField(0);
    case THfMacroField::RptSent:
        return m_linkHost.HfQsoField(6);
    case THfMacroField::Name:
        return m_linkHost.HfQsoField(12);
    case THfMacroField::Qth:
        return m_linkHost.HfQsoField(13);
    case THfMacroField::Loc:
        return m_linkHost.HfQsoField(14);
    case THfMacroField::Selcall:
        return m_pHf != nullptr ? m_pHf->Field(TfrmMainHf::hfSelCall) : QString();
    }
    // This return is reached for a value outside the listed enumerators.
    return {};
}

TLogEntryRec TMainHost::LogEntry() const {
    return m_interpreter.LogEntry();
}

QString TMainHost::LastQrg() const {
    return m_linkHost.LastQrg();
}

int TMainHost::QsoCounter() const {
    // Without an HF window, the stored text is parsed, and text that is not a number counts as 0.
    return m_pHf != nullptr ? m_pHf->Counter() : m_setup.Text({kKeyHfChannel, "Counter"}).toInt();
}

void TMainHost::LogGo() {
    m_interpreter.LogGo();
}

void TMainHost::LogEnd() {
    m_interpreter.LogEnd();
}

void TMainHost::IncQsoCounter() {
    if (m_pHf != nullptr) {
        m_pHf->CounterUp();
        return;
    }
    // The counter is stored back as text, so "41" becomes "42".
    m_setup.SetText({kKeyHfChannel, "Counter"}, QString::number(QsoCounter() + 1));
}

void TMainHost::DecQsoCounter() {
    if (m_pHf != nullptr) {
        m_pHf->CounterDown();
        return;
    }
    // No lower bound is applied, so "0" becomes "-1".
    m_setup.SetText({kKeyHfChannel, "Counter"}, QString::number(QsoCounter() - 1));
}

void TMainHost::ClearQsoInfo() {
    m_linkHost.ClearQso();
}
