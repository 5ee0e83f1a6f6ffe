/*
 * Turns main-window actions into controller commands and prompt-level switches through IMainLink,
 * into window and dialog calls on the host, and into setup texts expanded by TMacroExpander.
 * MainActionExecute is the entry point: it handles the two pane toggles itself, refuses everything
 * else while Box Access is on, brings up the HF window before a mode switch, and then hands the id
 * to ActionEffect. Checked states come from TKtrState for the controller's own switches and from
 * m_arrChecked for the rest. m_arrEnabled is filled by SetPrgLayout and SetMnuBtnEnabled, which
 * keep the actions hidden by the current layout disabled. m_bolTimerWork gates the main timer's
 * keep-alive and QRG polling, and scanning and the managers pause it.
 */
#include "terminal/TMainActions.h"

#include "config/TSetupModel.h"
#include "link/KtrTables.h"
#include "link/TKtrState.h"
#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/TAfuClock.h"
#include "terminal/IMainLink.h"
#include "terminal/TMacroExpander.h"

#include <QFileInfo>
#include <QLoggingCategory>

// Only the scan start uses this category.
Q_LOGGING_CATEGORY(lcMain, "veska.terminal")

namespace {

using A = TMainActionId;

// ScanCheck waits for the radio's answer in kScanChecks steps of kScanCheckMs, which is at most 50
// × 100 ms = 5 s.
constexpr int kScanChecks = 50;
constexpr int kScanCheckMs = 100;
// kModeWaitMs is the pause after bringing up the HF window before a mode switch. kConnectWaitMs is
// the pause between the connect command and the two 0x1E bytes that follow it.
constexpr int kModeWaitMs = 500;
constexpr int kConnectWaitMs = 200;
// The QRG is polled on every 32nd main-timer tick.
constexpr int kQrgPollTicks = 32;

// These seven actions change the HF prompt level, or in the case of AUDIO run the audio dialog.
// MainActionExecute brings the HF window forward before them.
bool IsModeAction(A id) {
    switch (id) {
    case A::actDovrix:
    case A::actAmtor:
    case A::actAmtorM:
    case A::actRtty:
    case A::actPsk31:
    case A::actCw:
    case A::actAudio:
        return true;
    default:
        return false;
    }
}

// The actions of the normal layout that the Velmar layout hides (and the other way round for
// actRemote).
const QList<A>& NormalOnlyActions() {
    // The list is built on the first call. LayoutRecord uses it as the hidden list for layout 1
    // and as the shown list for layout 0.
    static const QList<A> lis{A::actShowFix,    A::actShowCBook,   A::actShowCBookInfo,
                              A::actShowNcdxf,  A::actTextEditor,  A::actDovrix,
                              A::actAmtor,      A::actAmtorM,      A::actRtty,
                              A::actPsk31,      A::actCw,          A::actAudio,
                              A::actConnect,    A::actAutoCq,      A::actTx,
                              A::actRxText,     A::actBreak,       A::actDisc,
                              A::actDiscText,   A::actCfgManager,  A::actChnManager,
                              A::actMbxManager, A::actFlashUpdate, A::actSetup,
                              A::actListen,     A::actBox,         A::actDovrixDuplex,
                              A::actDovrixL3,   A::actTrashQso,    A::actTrashTxPr,
                              A::actTrashRxPr};
    return lis;
}

// Gives the German label that KtrHintText puts in front of each loaded profile name.
QString ProfileKindName(TStartProfileKind enuKind) {
    switch (enuKind) {
    case TStartProfileKind::User:
        return QStringLiteral("Benutzer");
    case TStartProfileKind::Hf:
        return QStringLiteral("HF-Transceiver");
    case TStartProfileKind::Navtex:
        return QStringLiteral("NAVTEX");
    case TStartProfileKind::Pr:
        return QStringLiteral("PR-Transceiver");
    case TStartProfileKind::Parameter:
        return QStringLiteral("Parameter");
    case TStartProfileKind::MyLevel:
        return QStringLiteral("MyLevel");
    }
    // This is reached only for a value outside the enum's cases, which gives an empty label.
    return {};
}

} // namespace

TMainActions::TMainActions(TKtrState& state, IMainLink& link, IMainWindowHost& host,
                           TMacroExpander& expander, TSetupModel& setup, TAfuClock& clock,
                           QObject* pParent)
    : QObject(pParent), m_state(state), m_link(link), m_host(host), m_expander(expander),
      m_setup(setup), m_clock(clock) {
    // Every action starts enabled. SetPrgLayout and SetMnuBtnEnabled narrow this later.
    m_arrEnabled.fill(true);
    // The message pane is shown until the operator hides it.
    m_arrChecked[static_cast<size_t>(A::actShowKtrMsg)] = true;
    // The timers are only connected here. StartMainTimer and StartScanReminder start them through
    // the clock.
    connect(&m_timMain, &QTimer::timeout, this, &TMainActions::OnMainTimer);
    connect(&m_timScanReminder, &QTimer::timeout, this, &TMainActions::OnScanReminder);
}

// The entry key is ASCII and is read as Latin-1. The default is read as UTF-8 because it can hold
// umlauts.
QString TMainActions::Msg(const char* strEntry, const char* strDefault) const {
    return m_host.GetMsg(QString::fromLatin1(strEntry), QString::fromUtf8(strDefault));
}

// intWhich is one of the control-character indices (kChoChr, kBkChr, kQrtChr), used directly as an
// index into the controller's control-character array.
std::uint8_t TMainActions::CtrlChar(int intWhich) const {
    return m_state.arrCtrlChars[static_cast<size_t>(intWhich)];
}

// --- Checked and enabled states

bool TMainActions::IsChecked(TMainActionId idAction) const {
    // The controller's own switches are what its answers last reported.
    switch (idAction) {
    // For these four switches any value stored in m_arrChecked is ignored, so the check only
    // follows what the controller reports back after a command.
    case A::actListen:
        return m_state.bolListen;
    case A::actBox:
        return m_state.bolBoxAccess;
    case A::actDovrixDuplex:
        return m_state.bolDovrixDuplex;
    case A::actDovrixL3:
        return m_state.bolDovrixL3;
    default:
        return m_arrChecked[static_cast<size_t>(idAction)];
    }
}

// Actions whose table entry is not checkable are ignored, so neither the array nor the host sees a
// check for them.
void TMainActions::SetChecked(TMainActionId idAction, bool bolChecked) {
    if (!MainActionInfo(idAction).bolCheckable) {
        return;
    }
    m_arrChecked[static_cast<size_t>(idAction)] = bolChecked;
    m_host.SetActionChecked(idAction, bolChecked);
}

// The return after the switch covers only values outside the enum, which fall back to Listen.
TMainActionId TMainActions::ActionForSwitch(TKtrSwitch enuSwitch) {
    switch (enuSwitch) {
    case TKtrSwitch::Listen:
        return A::actListen;
    case TKtrSwitch::DovrixDuplex:
        return A::actDovrixDuplex;
    case TKtrSwitch::Scan:
        return A::actScan;
    case TKtrSwitch::Box:
        return A::actBox;
    case TKtrSwitch::DovrixL3:
        return A::actDovrixL3;
    }
    return A::actListen;
}

// This reads the last value written by SetPrgLayout or SetMnuBtnEnabled, or true from the
// constructor.
bool TMainActions::IsEnabled(TMainActionId idAction) const {
    return m_arrEnabled[static_cast<size_t>(idAction)];
}

// Keeps the action's check and the HF window's SCAN switch button in step.
void TMainActions::SetScanChecked(bool bolOn) {
    SetChecked(A::actScan, bolOn);
    m_host.ShowHfSwitchButton(TKtrSwitch::Scan, bolOn);
}

// --- MainActionExecute

void TMainActions::MainActionExecute(TMainActionId idAction) {
    // The two pane toggles work whatever the controller does.
    if (idAction == A::actShowKtrMsg) {
        // The pane toggle works from its own stored check. Because the constructor sets that check
        // to true, the first press hides the pane.
        const bool bolShow = !IsChecked(idAction);
        SetChecked(idAction, bolShow);
        m_host.SetMsgPaneVisible(bolShow);
        return;
    }
    // Turning this on shows the interpreter only if it is not already visible and the controller
    // is not in converse mode. Turning it off closes the interpreter in every case.
    if (idAction == A::actShowAutoCmdInter) {
        const bool bolOn = !IsChecked(idAction);
        SetChecked(idAction, bolOn);
        m_host.SetCmdInterpreterAutomatic(bolOn);
        if (bolOn) {
            if (!m_host.CmdInterpreterVisible() && !m_state.bolConverse) {
                m_host.ShowCmdInterpreter();
            }
        } else {
            m_host.CloseCmdInterpreter();
        }
        return;
    }
    // With Box Access on, the controller takes nothing but "B 0".
    if (IsChecked(A::actBox) && idAction != A::actBox) {
        m_host.ShowInfo(kBoxAccessInfo);
        return;
    }
    // Mode switches act on the HF window. When another window is active, the HF window is brought
    // up and given kModeWaitMs (500 ms) to settle before the switch.
    if (IsModeAction(idAction) && !HfActive()) {
        m_host.ShowWindow(TMainWindowId::Hf);
        if (!m_clock.DelayMs(kModeWaitMs)) {
            return; // the port closed or the program is ending meanwhile
        }
    }
    // The prompt, mode code and channel are taken once here. The channel is 0 for HF, 1..11 for
    // PR, and 255 otherwise. The recursive calls for actRx and actDisc reuse these same values.
    ActionEffect(idAction, m_state.bytPrompt, m_state.bytModeCode, GetActiveChannel());
}

void TMainActions::ActionEffect(TMainActionId idAction, std::uint8_t bytPrompt,
                                std::uint8_t bytMode, std::uint8_t bytChannel) {
    const int intAction = MainActionIndex(idAction);
    // For example, actPrChn3 gives 15 - 13 + 1 = 3. A channel beyond the "PR-Chn" count in the
    // setup is ignored without a message.
    if (intAction >= MainActionIndex(A::actPrChn1) && intAction <= MainActionIndex(A::actPrChn10)) {
        const int intChannel = intAction - MainActionIndex(A::actPrChn1) + 1;
        if (m_setup.Int({kKeySetup, "PR-Chn"}) >= intChannel) {
            m_host.PrSwitchView(intChannel);
        }
        return;
    }
    if (intAction >= MainActionIndex(A::actFix1) && intAction <= MainActionIndex(A::actFix12)) {
        // For example, actFix5 presses fixed-text button 5, counted from actFix1.
        m_host.PressFixButton(intAction - MainActionIndex(A::actFix1) + 1);
        return;
    }

    switch (idAction) {
    case A::actTxFile:
        TxFile(bytChannel);
        break;
    case A::actRxFile:
        RxFile(bytChannel);
        break;
    case A::actPrgExit:
        m_host.CloseMainWindow();
        break;
    case A::actCmd:
        // The ESC byte is sent, and the interpreter is marked as opened by hand, only when the
        // interpreter is not already showing. It is shown in either case.
        if (!m_host.CmdInterpreterVisible()) {
            m_host.SetCmdInterpreterOpenedByHand(true);
            m_link.TxDataToKtr(QByteArray(1, '\x1b'));
        }
        m_host.ShowCmdInterpreter();
        break;
    case A::actListen:
        // The command asks for the opposite of the reported state: "L 0" when the switch is on, "L
        // 1" when it is off. The check changes only once the controller answers.
        if (IsEnabled(A::actListen)) {
            m_link.TxCmdToKtr(IsChecked(idAction) ? "L 0" : "L 1");
        }
        break;
    case A::actDovrix:
        // The target prompt levels are DOVRIX 1, AMTOR 2, AMTOR MONITOR 3, RTTY 4, CW 5 and PSK31
        // 6. These are the same numbers that SetInputMaskToPrompt maps to mode buttons.
        m_link.SwitchPromptLevel(bytPrompt, 1, QString());
        break;
    case A::actAmtor:
        m_link.SwitchPromptLevel(bytPrompt, 2, QString());
        break;
    case A::actAmtorM:
        m_link.SwitchPromptLevel(bytPrompt, 3, QString());
        break;
    case A::actRtty:
        m_link.SwitchPromptLevel(bytPrompt, 4, QString());
        break;
    case A::actPsk31:
        m_link.SwitchPromptLevel(bytPrompt, 6, QString());
        break;
    case A::actCw:
        m_link.SwitchPromptLevel(bytPrompt, 5, QString());
        break;
    case A::actAudio: {
        // The level on entry is remembered. After the dialog, the code switches from whatever
        // level the state now reports back to the remembered one, even when it never left level 9.
        const std::uint8_t bytRemembered = bytPrompt;
        if (bytPrompt != 9) {
            m_link.SwitchPromptLevel(bytPrompt, 9, QString());
        }
        m_host.RunDialog(TMainDialog::Audio);
        m_link.SwitchPromptLevel(m_state.bytPrompt, bytRemembered, QString());
        break;
    }
    case A::actPrM:
        // View 0 is the monitor and view 11 the DX messages. The PR channels 1..10 lie between
        // them.
        m_host.PrSwitchView(0);
        break;
    case A::actPrDx:
        m_host.PrSwitchView(11);
        break;
    case A::actPrAprs:
        // The PR window is brought up first unless m_bytActiveWindow is 2 or 4. The APRS window is
        // shown in every case.
        if (m_bytActiveWindow != 2 && m_bytActiveWindow != 4) {
            m_host.ShowWindow(TMainWindowId::Pr);
        }
        m_host.ShowWindow(TMainWindowId::Aprs);
        break;
    case A::actBox:
        // "B 0" is the one command the Box Access lock in MainActionExecute lets through, because
        // only actBox passes that lock.
        m_link.TxCmdToKtr(IsChecked(idAction) ? "B 0" : "B 1");
        break;
    case A::actAutoCq:
        m_host.RunDialog(TMainDialog::AutoCq);
        break;
    case A::actRemote:
        // The host is asked for the opposite of the action's stored check.
        m_host.SetRemoteControl(!IsChecked(idAction));
        break;
    case A::actScan:
        ExecuteScan();
        break;
    case A::actDovrixDuplex:
        // Like Listen, these two send the command for the opposite of the controller's reported
        // switch: "VD 0"/"VD 1" for duplex and "MYL 2"/"MYL 3" for level III.
        m_link.TxCmdToKtr(IsChecked(idAction) ? "VD 0" : "VD 1");
        break;
    case A::actDovrixL3:
        m_link.TxCmdToKtr(IsChecked(idAction) ? "MYL 2" : "MYL 3");
        break;
    case A::actFixNext:
        m_host.StepFixCard(1);
        break;
    case A::actFixPrev:
        m_host.StepFixCard(-1);
        break;
    case A::actTxId:
        m_link.StopConnectionAlert();
        SendSetupText(m_setup.Text({kKeySetup, "Id"}));
        break;
    case A::actTx:
        m_link.StopConnectionAlert();
        // The normal layout sends the link's TX-on text for the prompt. The Velmar layout sends
        // "FEC" for prompt 2, and for any other prompt it starts a broadcast connect through
        // mbtnConnectClick(true).
        if (m_bytPrgLay != 1) {
            m_link.TxDataToKtr(m_link.TxOnText(bytPrompt));
        } else if (bytPrompt == 2) {
            m_link.TxDataToKtr(QByteArrayLiteral("FEC\n\r"));
        } else {
            mbtnConnectClick(true);
        }
        break;
    case A::actRx:
        m_link.StopConnectionAlert();
        // With mode code 5, a changeover is treated as a disconnect. Otherwise the changeover
        // control character is typed into the HF editor.
        if (bytMode == 5) {
            ActionEffect(A::actDisc, bytPrompt, bytMode, bytChannel);
        } else {
            m_host.HfTypeChar(CtrlChar(kChoChr));
        }
        break;
    case A::actRxText:
        m_link.StopConnectionAlert();
        // The space ends the word being typed before the "Chov" text is sent. The changeover
        // itself then follows through the actRx branch.
        m_host.HfTypeChar(' ');
        SendSetupText(m_setup.Text({kKeySetup, "Chov"}));
        ActionEffect(A::actRx, bytPrompt, bytMode, bytChannel);
        break;
    case A::actBreak:
        m_link.StopConnectionAlert();
        m_host.HfTypeChar(CtrlChar(kBkChr));
        break;
    case A::actConnect:
        m_host.RunDialog(TMainDialog::Connect);
        break;
    case A::actDisc:
        // If both are active, HF takes precedence. When neither is active, Disc does nothing.
        Disc(HfActive(), PrActive());
        break;
    case A::actDiscText:
        DiscText();
        break;
    case A::actAbort:
        Abort(bytPrompt);
        break;
    case A::actShowFix:
        ToggleWindow(idAction, TMainWindowId::Fix);
        break;
    case A::actShowCBook:
        ToggleWindow(idAction, TMainWindowId::CBook);
        break;
    case A::actShowCBookInfo:
        ToggleWindow(idAction, TMainWindowId::CBookInfo);
        break;
    case A::actShowLBook:
        ToggleWindow(idAction, TMainWindowId::LBook);
        break;
    case A::actShowNcdxf:
        ToggleWindow(idAction, TMainWindowId::Ncdxf);
        break;
    case A::actCfgManager:
        m_host.RunDialog(TMainDialog::CfgManager);
        break;
    case A::actChnManager:
        // The channel manager is available only for transceiver models. Other models get the error
        // text from the catalogue.
        if (IsTrxModel(m_state.bytModel)) {
            RunManager(TMainDialog::ChnManager);
        } else {
            m_host.ShowError(
                Msg("lblErrNoChn", "Kanalmanager nur für KTR-Birch und KTR-Ember verfügbar!"));
        }
        break;
    case A::actMbxManager:
        RunManager(TMainDialog::MbxManager);
        break;
    case A::actFlashUpdate:
        RunManager(TMainDialog::FlashUpdate);
        break;
    case A::actTextEditor:
        m_host.ShowWindow(TMainWindowId::TextEditor);
        break;
    case A::actSetup:
        m_host.RunDialog(TMainDialog::Setup);
        break;
    case A::actShowInfo:
        m_host.RunDialog(TMainDialog::Info);
        break;
    case A::actTrashQso:
        // Only the QSO pane of the active window is cleared. Nothing is cleared when neither HF
        // nor PR is active.
        if (HfActive()) {
            m_host.ClearPane(TMainPane::HfQso);
        } else if (PrActive()) {
            m_host.ClearPane(TMainPane::PrQso);
        }
        break;
    case A::actTrashAllWin:
        // Only the HF panes and the message pane are cleared. The PR panes have their own actions.
        m_host.ClearPane(TMainPane::HfInput);
        m_host.ClearPane(TMainPane::HfRx);
        m_host.ClearPane(TMainPane::Msg);
        break;
    case A::actTrashTxHf:
        m_host.ClearPane(TMainPane::HfInput);
        break;
    case A::actTrashRxHf:
        m_host.ClearPane(TMainPane::HfRx);
        break;
    case A::actTrashTxPr:
        m_host.ClearPane(TMainPane::PrInput);
        break;
    case A::actTrashRxPr:
        m_host.ClearPane(TMainPane::PrOutput);
        break;
    case A::actTrashKtrMsg:
        m_host.ClearPane(TMainPane::Msg);
        break;
    case A::actWinV:
        // actWinV gives the horizontal tiling and actWinH the vertical one, which matches their
        // captions.
        m_host.ArrangeWindows(TWinArrange::TileHorizontal);
        break;
    case A::actWinH:
        m_host.ArrangeWindows(TWinArrange::TileVertical);
        break;
    case A::actWinC:
        m_host.ArrangeWindows(TWinArrange::Cascade);
        break;
    case A::actWinD:
        m_host.ArrangeWindows(TWinArrange::Default);
        break;
    case A::actHelpFile:
        // The manual is looked up in the program folder under a fixed file name.
        m_host.OpenDocument(m_strProgramFolder + QStringLiteral("/Veska - Handbuch.pdf"));
        break;
    default:
        break;
    }
}

void TMainActions::ToggleWindow(TMainActionId idAction, TMainWindowId enuWindow) {
    // The window itself reports its visibility back as the checked state.
    if (IsChecked(idAction)) {
        m_host.CloseWindow(enuWindow);
    } else {
        m_host.ShowWindow(enuWindow);
    }
}

void TMainActions::RunManager(TMainDialog enuDialog) {
    // The periodic work pauses while the manager talks to the controller.
    const bool bolWork = m_bolTimerWork;
    // The flag is restored to the value it had before the dialog. Any change made to it while the
    // dialog runs is overwritten.
    m_bolTimerWork = false;
    m_host.RunDialog(enuDialog);
    m_bolTimerWork = bolWork;
}

void TMainActions::TxFile(std::uint8_t bytChannel) {
    // Channel 11 (the DX view) and 255 (neither HF nor PR) have no file transmission. A PR channel
    // must also be connected, while HF (0) passes straight through.
    if (bytChannel >= 11) {
        m_host.ShowError(
            Msg("lblErrNoFileTx", "In diesem Fenster gibt es keine Datei-Aussendung !"));
        return;
    }
    if (bytChannel >= 1 && !m_host.PrChannelConnected(bytChannel)) {
        m_host.ShowError(Msg("lblErrNoConnect", "Kanal ist nicht verbunden !"));
        return;
    }
    m_link.StopConnectionAlert();
    m_host.RunDialog(TMainDialog::FileTx);
}

void TMainActions::RxFile(std::uint8_t bytChannel) {
    // Unlike TxFile, this accepts channel 11, so the DX view can be recorded. Only 255 is refused.
    if (bytChannel > 11) {
        m_host.ShowError(
            Msg("lblErrNoFileRx", "In diesem Fenster gibt es keine RX-Aufzeichnung !"));
        return;
    }
    // When a recording is already running, the action offers to stop it and never starts a second
    // one.
    if (m_host.CaptureRecording(bytChannel)) {
        if (m_host.AskYesNo(Msg("lblQueCloseCapture", "Capture File wirklich schließen ?"))) {
            m_host.StopCapture(bytChannel);
        }
        return;
    }
    QString strPath = m_host.AskCaptureFileName(
        m_strSaveFolder, Msg("lblDiaFilterTXT", "Textdateien (*.txt)|*.txt"));
    if (strPath.isEmpty()) {
        return;
    }
    const QFileInfo info(strPath);
    // For example, "log.dat" has suffix "dat", which becomes "log.txt", and "log" becomes
    // "log.txt". "LOG.TXT" is kept, and "a.tar.gz" becomes "a.tar.txt".
    if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0) {
        // The extension becomes ".txt" (a name without one gets it added).
        strPath = info.suffix().isEmpty()
                      ? strPath + QStringLiteral(".txt")
                      : strPath.left(strPath.size() - info.suffix().size()) + QStringLiteral("txt");
    }
    // When a file already exists, Overwrite starts a new file, Append continues the existing one,
    // and Cancel starts nothing.
    bool bolNew = true;
    if (QFileInfo::exists(strPath)) {
        switch (m_host.AskFileExists()) {
        case TFileExistsAnswer::Overwrite:
            break;
        case TFileExistsAnswer::Append:
            bolNew = false;
            break;
        case TFileExistsAnswer::Cancel:
            return;
        }
    }
    m_host.StartCapture(bytChannel, strPath, bolNew);
}

void TMainActions::SendText(const QString& strText) {
    // The controller is sent the text's CP1252 bytes.
    m_link.TxDataToKtr(CodePage::UnicodeToCp1252(strText));
}

void TMainActions::SendSetupText(const QString& strText) {
    // The action itself decides about changeover and QRT: the text's own control macros for
    // them are left out, in what is sent and in the echo alike.
    const QString strStripped = TMacroExpander::StripTxMacros(strText);
    // The same stripped text is expanded twice: in send mode for the controller, where control
    // macros act, and in display mode for the HF echo, which per the expander has no side effects.
    // This way the control macros act only once.
    SendText(m_expander.ExpandMacros(strStripped, kMacroSend));
    TxInput(m_expander.ExpandMacros(strStripped, kMacroDisplay));
}

void TMainActions::Disc(bool bolHf, bool bolPr) {
    if (bolHf) {
        // On HF, the QRT control character is typed and then the log, alert, transfer statistics
        // and transmission are ended. On PR, the controller gets "D", and the %qrt% label is
        // echoed unless the prompt is packet.
        m_host.HfTypeChar(CtrlChar(kQrtChr));
        m_link.LogEnd();
        m_link.StopConnectionAlert();
        m_host.StopTransferStats();
        m_host.AbortTx(true);
    } else if (bolPr) {
        m_link.TxCmdToKtr("D");
        TxInput(m_expander.ExpandMacros(QStringLiteral("%qrt%"), kMacroDisplay));
    }
}

void TMainActions::DiscText() {
    const QString strText = m_setup.Text({kKeySetup, "Qrt"});
    if (HfActive()) {
        // The word held in the HF editor leaves before the QRT text.
        m_host.HfTypeChar(' ');
        SendSetupText(strText);
        Disc(true, false);
    } else if (PrActive()) {
        // On PR, the QRT text is sent before "D" so that it leaves ahead of the disconnect. Only
        // the echo carries the appended %qrt% label.
        const QString strStripped = TMacroExpander::StripTxMacros(strText);
        SendText(m_expander.ExpandMacros(strStripped, kMacroSend));
        TxInput(m_expander.ExpandMacros(strStripped + QStringLiteral("%qrt%"), kMacroDisplay));
        m_link.TxCmdToKtr("D");
    }
}

void TMainActions::Abort(std::uint8_t bytPrompt) {
    const std::uint8_t bytRemembered = bytPrompt;
    // After "DD", the prompt is switched from level 1 back to the level on entry. Only the HF
    // window goes on to end the log and transmission.
    m_link.TxCmdToKtr("DD");
    m_link.SwitchPromptLevel(1, bytRemembered, QString());
    if (!HfActive()) {
        return;
    }
    m_link.LogEnd();
    m_link.StopConnectionAlert();
    m_host.StopTransferStats();
    m_host.AbortTx(true);
    if (m_setup.Bool({kKeySetup, "TxId"})) {
        // In send mode, %tx% and %qrt% act as control characters. Per the expander, %qrt% also
        // ends the text with CR LF, so the line is "de" followed by the own call.
        SendText(m_expander.ExpandMacros(QStringLiteral("%tx%%cr%de %mycall%%qrt%"), kMacroSend));
    }
}

// --- Scan

void TMainActions::StopScan() {
    // ExecuteScan toggles, so calling it only while scanning is checked always turns scanning off.
    if (IsChecked(A::actScan)) {
        ExecuteScan();
    }
}

void TMainActions::ExecuteScan() {
    // The Velmar layout scans with the host's own scanner. The normal layout scans with the
    // controller's "TRX SCAN" command.
    if (m_bytPrgLay == 1) {
        if (IsChecked(A::actScan)) {
            m_host.StopOwnScanner();
        } else {
            m_host.StartOwnScanner();
        }
        return;
    }
    if (IsChecked(A::actScan)) {
        // Turning scanning off sends "TRX SCAN 0" and lets the main timer's keep-alive and QRG
        // polling resume.
        m_link.TxCmdToKtr("TRX SCAN 0");
        m_bolTimerWork = true;
        return;
    }
    // When this setup flag is set, the radio check is skipped and the controller starts scanning
    // at once.
    if (m_setup.Bool({kKeySetup, "QrgChkOnConnect"})) { // "No QRG Check"
        SetScanChecked(true);
        // Marking the QRG as unknown also stops the main timer's QRG polling, which needs a known
        // QRG.
        m_strLastQrg = kNoTrxCtrl;
        m_bolTimerWork = false;
        m_link.TxCmdToKtr("TRX SCAN 1");
        return;
    }
    ScanCheck();
}

void TMainActions::ScanCheck() {
    // A second start while the radio is being asked would send its own query; it waits.
    if (m_bolScanChecking) {
        return;
    }
    // The flag covers the whole wait below. Any further call during the wait returns at once.
    m_bolScanChecking = true;
    SetScanChecked(true);
    // The QRG starts out unknown. Only a SetLastQrg call during the wait can replace it, and that
    // is what counts as the radio answering.
    m_strLastQrg = kNoTrxCtrl;
    m_link.TrxQueryQrg();
    m_link.ClearLineInterpreted();
    m_host.ShowStatus(QStringLiteral("        checking TRX CTRL...       "));
    // The wait lasts at most 50 × 100 ms = 5 s. It ends early on any line the link reports as
    // interpreted, or when DelayMs fails, and m_strLastQrg then decides.
    for (int n = 0; n < kScanChecks && !m_link.LineInterpreted(); ++n) {
        if (!m_clock.DelayMs(kScanCheckMs)) {
            break;
        }
    }
    m_host.CloseStatus();
    m_bolScanChecking = false;
    // If the radio answered, timer work is paused and the controller scans. If not, the check is
    // taken back and the error is shown.
    if (m_strLastQrg != kNoTrxCtrl) {
        qCInfo(lcMain) << "radio answered, controller scanning starts";
        m_bolTimerWork = false;
        m_link.TxCmdToKtr("TRX SCAN 1");
    } else {
        SetScanChecked(false);
        m_host.ShowError(Msg("lblErrNoTrxCtrl",
                             "Transceiver Steuerung nicht möglich!%cr%Bitte das Gerät "
                             "einschalten oder dei Einstellungen im Kontroller überprüfen."));
    }
}

// --- Menu items and connect button

void TMainActions::MenuClick(TMainMenuItem enuItem) {
    // The selection is converted to CP1252 once. List and Read append it to the command after a
    // space. The prompt targets are Fax 12, Transceiver 7, Remote Control 11 and Systemtest 8.
    const QByteArray bytSelect = CodePage::UnicodeToCp1252(m_strLastSelect);
    switch (enuItem) {
    case TMainMenuItem::Fax:
        m_link.SwitchPromptLevel(m_state.bytPrompt, 12, QString());
        break;
    case TMainMenuItem::Transceiver:
        m_link.SwitchPromptLevel(m_state.bytPrompt, 7, QString());
        break;
    case TMainMenuItem::RemoteControl:
        m_link.SwitchPromptLevel(m_state.bytPrompt, 11, QString());
        break;
    case TMainMenuItem::Systemtest:
        m_link.SwitchPromptLevel(m_state.bytPrompt, 8, QString());
        break;
    case TMainMenuItem::MsgShowDir:
        m_link.TxCmdToKtr("Dir");
        break;
    case TMainMenuItem::MsgList:
        m_link.TxCmdToKtr("LIst " + bytSelect);
        break;
    case TMainMenuItem::MsgRead:
        m_link.TxCmdToKtr("Read " + bytSelect);
        break;
    case TMainMenuItem::MsgCopy:
        StrToClipboard(m_strLastSelect);
        break;
    case TMainMenuItem::MsgEdit:
        StrToEdit(m_strLastSelect);
        break;
    }
    // The controller status is refreshed after every menu item, including the clipboard and editor
    // ones.
    m_link.ShowKtrStatus();
}

void TMainActions::mbtnConnectClick(bool bolBroadcast) {
    m_host.PressHfQrgButton();
    const std::uint8_t bytPrompt = m_state.bytPrompt;
    QString strCall;
    const int intEntry = m_host.HfCallSelectorIndex();
    // Entry 0 means the typed call field, which is upper-cased. A list entry gives the broadcast
    // id or call at prompt 1, and the selcall at prompt 2. Any other prompt leaves the call empty.
    if (intEntry == 0) {
        strCall = m_host.HfCallFieldText().toUpper();
    } else if (bytPrompt == 1) {
        strCall = GetCallData(intEntry, bolBroadcast ? cdBcId : cdCall);
    } else if (bytPrompt == 2) {
        strCall = GetCallData(intEntry, cdSelcall);
    }
    // Prompt 0 only raises an error and does not stop the connect; a call typed into the field is
    // still sent.
    if (bytPrompt == 0) {
        m_host.ShowError(QStringLiteral("KTR mode not found!"));
    }
    QString strPrefix;
    // At prompt 1, a call not starting with "BCAST" gets a "%" prefix.
    if (bytPrompt == 1 && !strCall.startsWith(QLatin1String("BCAST"))) {
        strPrefix = QStringLiteral("%");
    }
    if (strCall.isEmpty()) {
        m_host.ShowError(QStringLiteral("Callsign error!"));
        return;
    }
    // For example, prompt 1 with the field text "abc" gives "C %ABC", while a broadcast with the
    // call "ABC" gives "C BCASTABC" without the prefix.
    const QString strLine = bolBroadcast ? QStringLiteral("C BCAST") + strCall
                                         : QStringLiteral("C ") + strPrefix + strCall;
    m_link.TxCmdToKtr(CodePage::UnicodeToCp1252(strLine));
    m_clock.DelayMs(kConnectWaitMs);
    // The two 0x1E bytes follow the command only after the kConnectWaitMs (200 ms) pause.
    m_link.TxDataToKtr(QByteArrayLiteral("\x1e\x1e"));
}

QString TMainActions::GetCallData(int intEntry, TCallData datGet) const {
    const QStringList strlList = m_host.HfCallList();
    // Entries are 1-based in the selector. Entry 0, or one beyond the list, gives an empty call,
    // which mbtnConnectClick reports as an error.
    if (intEntry < 1 || intEntry > strlList.size()) {
        return {};
    }
    return CsvCtrl::GetField(datGet, strlList.at(intEntry - 1));
}

// --- Status refresh

TMnuBtnInputRec TMainActions::MnuBtnInput() const {
    TMnuBtnInputRec rec;
    // HF wins over PR when both are active.
    rec.enuWindow = HfActive()   ? TTermWindow::Hf
                    : PrActive() ? TTermWindow::Pr
                                 : TTermWindow::Other;
    rec.bolTx = m_state.bolTx;
    rec.bolDuplex = IsChecked(A::actDovrixDuplex);
    rec.bytPrompt = m_state.bytPrompt;
    rec.bytMode = m_state.bytModeCode;
    rec.bolConverse = m_state.bolConverse;
    rec.bolHfConnected = m_link.HfConnected();
    // The PR channel fields are filled only while PR is active; otherwise they keep the record's
    // defaults.
    if (PrActive()) {
        rec.intPrChannel = m_host.PrActiveChannel();
        rec.bolPrChannelConnected = m_host.PrChannelConnected(rec.intPrChannel);
    }
    rec.bolExitPrg = m_bolExitPrg;
    return rec;
}

void TMainActions::SetMnuBtnEnabled() {
    // Nothing is recalculated once the program is exiting.
    if (m_bolExitPrg) {
        return;
    }
    TMnuBtnStateRec rec = TMnuBtnLogic::Evaluate(MnuBtnInput());
    // What the layout hides stays disabled.
    const TPrgLayoutRec recLayout = LayoutRecord(m_bytPrgLay);
    // The binding refers to the entries of rec.mapActions, so a forced false also reaches the
    // record the host applies. Actions missing from the map keep their previous enabled value.
    for (auto& [idAction, bolEnabled] : rec.mapActions) {
        if (recLayout.lisHiddenActions.contains(idAction)) {
            bolEnabled = false;
        }
        m_arrEnabled[static_cast<size_t>(idAction)] = bolEnabled;
    }
    m_host.ApplyMnuBtnState(rec);
}

void TMainActions::SetInputMaskToPrompt(std::uint8_t bytPrompt) {
    // A prompt that is already applied changes nothing, so the HF editor gets no extra line break.
    if (bytPrompt == m_bytMaskPrompt) {
        return;
    }
    // Prompt 10 leaves the mode buttons as they are. Prompt 3 presses both AMTOR and AMTOR
    // MONITOR, and a prompt without a case presses none.
    if (bytPrompt != 10) {
        QList<TModeButton> lisDown;
        switch (bytPrompt) {
        case 1:
            lisDown = {TModeButton::Dovrix};
            break;
        case 2:
            lisDown = {TModeButton::Amtor};
            break;
        case 3:
            lisDown = {TModeButton::Amtor, TModeButton::AmtorM};
            break;
        case 4:
            lisDown = {TModeButton::Rtty};
            break;
        case 5:
            lisDown = {TModeButton::Cw};
            break;
        case 6:
            lisDown = {TModeButton::Psk31};
            break;
        case 9:
            lisDown = {TModeButton::Audio};
            break;
        default:
            break;
        }
        m_host.ShowModeButtons(lisDown);
    }
    m_host.HfSetLayoutForMode(bytPrompt);
    // Prompts 1 and 6 take CR and space input with the flag on, 2 and 4 the same with the flag
    // off, and 5 takes all keys. Other prompts keep the current input mode.
    switch (bytPrompt) {
    case 1:
    case 6:
        m_host.HfSetInputMode(ntmCrAndSpace, true);
        break;
    case 2:
    case 4:
        m_host.HfSetInputMode(ntmCrAndSpace, false);
        break;
    case 5:
        m_host.HfSetInputMode(ntmAllKeys, true);
        break;
    default:
        break;
    }
    // A caret line holding text gets a line break, so that text typed in the new mode starts on a
    // fresh line.
    if (!m_host.HfCaretLineEmpty()) {
        m_host.HfAppendLineBreak();
    }
    // The prompt is stored only after everything has been applied, so the early return above
    // compares against the mask actually shown.
    m_bytMaskPrompt = bytPrompt;
}

// --- Main window state

std::uint8_t TMainActions::GetActiveChannel() const {
    // The result is 0 for HF and 1..11 for the active PR channel. Any other case, including a PR
    // channel outside 1..11, gives 255.
    if (HfActive()) {
        return 0;
    }
    if (PrActive()) {
        const int intChannel = m_host.PrActiveChannel();
        if (intChannel >= 1 && intChannel <= 11) {
            return static_cast<std::uint8_t>(intChannel);
        }
    }
    return 255;
}

void TMainActions::TxInput(const QString& strWert) {
    // The echo goes to the HF input only. At the packet prompt it is dropped.
    if (m_state.bytPrompt != kPromptPacket) {
        m_host.HfAddInputOnly(strWert);
    }
}

void TMainActions::StrToClipboard(const QString& strWert) {
    m_host.SetClipboardText(strWert);
}

void TMainActions::StrToEdit(const QString& strWert) {
    m_host.AppendToTextEditor(strWert);
    m_host.ShowWindow(TMainWindowId::TextEditor);
}

void TMainActions::SetLastQrg(const QString& strQrg) {
    // Any value other than kNoTrxCtrl counts as an answer in ScanCheck and allows the timer's QRG
    // polling.
    m_strLastQrg = strQrg;
    m_host.ShowQrg(strQrg + QStringLiteral(" kHz"));
}

// --- Own call and controller hint

void TMainActions::SetMyCall(const QByteArray& strWert) {
    const QString strShown = CodePage::Cp1252ToUnicode(strWert);
    // The invalid-call marker is shown but not stored in the state. The info box appears only
    // while the user profile is loading.
    if (strWert == kNoValidCall) {
        m_host.ShowMyCall(strShown);
        if (m_link.LoadingUserProfile()) {
            m_host.ShowInfo(Msg("lblInfNoValidCall",
                                "Es befindet sich kein gültiges Rufzeichen im Controller !!!"));
        }
        return;
    }
    m_state.strMyCall = strWert;
    m_host.ShowMyCall(strShown);
}

void TMainActions::AddLoadedProfile(TStartProfileKind enuKind, const QString& strName) {
    // Entries accumulate in order of loading, and KtrHintText lists them in that order.
    m_lisProfiles.append({enuKind, strName});
}

QString TMainActions::KtrHintText() const {
    QString strHint = Msg("lblInfKtrFirmBios", "Firmware: V.%s %cr%Bios: V.%s");
    // The two "%s" take firmware and BIOS in this order; a catalogue text with fewer keeps
    // what it has.
    for (const QString& strValue : {m_state.strFirmware, m_state.strBios}) {
        // For example, firmware "2.1" and BIOS "1.0" turn the default into "Firmware: V.2.1
        // %cr%Bios: V.1.0". The "%cr%" stays as written.
        const qsizetype intAt = strHint.indexOf(QLatin1String("%s"));
        if (intAt < 0) {
            break;
        }
        strHint.replace(intAt, 2, strValue);
    }
    for (const TProfileRec& rec : m_lisProfiles) {
        // Each profile adds a line such as "Benutzer: <name>".
        strHint += QStringLiteral("\r\n%1: %2").arg(ProfileKindName(rec.enuKind), rec.strName);
    }
    return strHint;
}

void TMainActions::UpdateKtrHint() {
    // Model 0 gets no hint.
    if (m_state.bytModel == 0) {
        return;
    }
    m_host.ShowKtrHint(ModelName(m_state.bytModel), KtrHintText());
}

// --- Layout

TPrgLayoutRec TMainActions::LayoutRecord(std::uint8_t bytLayout) {
    TPrgLayoutRec rec;
    // Every value other than 1 gives the normal layout 0.
    const bool bolVelmar = bytLayout == 1;
    rec.bytLayout = bolVelmar ? 1 : 0;
    rec.bolNormalElements = !bolVelmar;
    rec.bolVelmarElements = bolVelmar;
    rec.lisShownActions = bolVelmar ? QList<A>{A::actRemote} : NormalOnlyActions();
    rec.lisHiddenActions = bolVelmar ? NormalOnlyActions() : QList<A>{A::actRemote};
    rec.bolStopQrgScroll = bolVelmar;
    rec.bolShowFixFile = !bolVelmar;
    rec.bolShowAprsAndPr = !bolVelmar;
    rec.bolMaximiseHf = bolVelmar;
    rec.strHfTitle = bolVelmar ? QStringLiteral("Velmar - Edition")
                               : QStringLiteral("DOVRIX - AMTOR - RTTY - PSK31 - CW");
    // LISTEN, BOX, REMOTE, SCAN, DUPLEX, D III: the visible ones, in this order.
    static const std::array<std::pair<const char*, A>, 6> arrButtons{{
        {"LISTEN", A::actListen},
        {"BOX", A::actBox},
        {"REMOTE", A::actRemote},
        {"SCAN", A::actScan},
        {"DUPLEX", A::actDovrixDuplex},
        {"D III", A::actDovrixL3},
    }};
    // The normal layout hides only REMOTE, which gives LISTEN, BOX, SCAN, DUPLEX and D III. The
    // Velmar layout hides LISTEN, BOX, DUPLEX and D III, which gives REMOTE and SCAN.
    for (const auto& [strName, idAction] : arrButtons) {
        if (!rec.lisHiddenActions.contains(idAction)) {
            rec.strlSwitchButtons << QString::fromLatin1(strName);
        }
    }
    return rec;
}

void TMainActions::SetPrgLayout(std::uint8_t bytLayout) {
    const std::uint8_t bytNew = bytLayout == 1 ? 1 : 0;
    // Entering the Velmar layout, the scanning of the layout being left stops first (the
    // controller's scanner in the normal layout).
    if (bytNew == 1 && IsChecked(A::actScan)) {
        StopScan();
    }
    // The layout changes only after StopScan, so that ExecuteScan still takes the controller's
    // path and sends "TRX SCAN 0".
    m_bytPrgLay = bytNew;
    m_state.bolVelmarLayout = bytNew == 1;
    // These windows are closed on every layout change, in either direction.
    for (TMainWindowId enuWindow :
         {TMainWindowId::Fix, TMainWindowId::CBook, TMainWindowId::CBookInfo, TMainWindowId::Ncdxf,
          TMainWindowId::TextEditor}) {
        m_host.CloseWindow(enuWindow);
    }
    const TPrgLayoutRec rec = LayoutRecord(bytNew);
    // Hidden actions are disabled and shown ones enabled. SetMnuBtnEnabled then re-evaluates the
    // rest while keeping the hidden ones off.
    for (A idAction : rec.lisHiddenActions) {
        m_arrEnabled[static_cast<size_t>(idAction)] = false;
    }
    for (A idAction : rec.lisShownActions) {
        m_arrEnabled[static_cast<size_t>(idAction)] = true;
    }
    m_host.ApplyPrgLayout(rec);
    SetMnuBtnEnabled();
}

// --- Main timer

void TMainActions::StartMainTimer() {
    m_clock.StartTimer(m_timMain, kMainTimerMs);
}

void TMainActions::StopMainTimer() {
    m_timMain.stop();
}

void TMainActions::OnMainTimer() {
    // m_intMainTicks counts every tick; the QRG poll uses it to act on every 32nd one.
    ++m_intMainTicks;
    m_host.ShowTimes(m_clock.NowLocal().toString(QStringLiteral("hh:mm")),
                     m_clock.NowUtc().toString(QStringLiteral("hh:mm")));
    if (m_bolTimerWork) {
        // While timer work is on, amber mode sends a 0x1E keep-alive on every tick.
        if (m_state.bolAmberMode) {
            m_link.TxDataToKtr(QByteArray(1, '\x1e'));
        }
        // Polling needs the setup flag, a prompt of at most 6, no start-stop operation running, a
        // transceiver model and a known QRG.
        if (m_setup.Bool({kKeySetup, "QrgAutoPolling"}) && m_state.bytPrompt <= 6 &&
            !m_link.StartStopRunning() && IsTrxModel(m_state.bytModel) &&
            m_strLastQrg != kNoTrxCtrl && m_intMainTicks % kQrgPollTicks == 0) {
            m_link.TrxQueryQrg();
        }
    }
    if (const std::optional<QDateTime> dtStart = m_host.HfTransferStart()) {
        // Negative differences are shown as 0. For example, 3725 s gives 3725 / 3600 = 1, (3725 /
        // 60) % 60 = 2 and 3725 % 60 = 5, which is "01:02:05".
        const qint64 intSecs = qMax<qint64>(0, dtStart->secsTo(m_clock.NowUtc()));
        m_host.ShowHfRxTime(QStringLiteral("%1:%2:%3")
                                .arg(intSecs / 3600, 2, 10, QLatin1Char('0'))
                                .arg((intSecs / 60) % 60, 2, 10, QLatin1Char('0'))
                                .arg(intSecs % 60, 2, 10, QLatin1Char('0')));
    }
}

// --- Scan reminder

void TMainActions::StartScanReminder() {
    m_clock.StartTimer(m_timScanReminder, kScanReminderMs);
}

void TMainActions::StopScanReminder() {
    m_timScanReminder.stop();
    m_host.ShowScanReminder(QString());
}

void TMainActions::OnScanReminder() {
    // No reminder is shown while scanning is on or HF is connected.
    if (IsChecked(A::actScan) || m_link.HfConnected()) {
        m_host.ShowScanReminder(QString());
        return;
    }
    // The counter alternates between showing the text on even counts and blanking it on odd ones,
    // so the reminder blinks at the timer's period. The counter is never reset.
    ++m_intScanReminder;
    m_host.ShowScanReminder(m_intScanReminder % 2 == 0 ? QStringLiteral("SCANNER TURNED OFF NOW!")
                                                       : QString());
}
