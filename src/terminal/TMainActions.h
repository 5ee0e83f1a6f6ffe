#pragma once
// The main window's action logic without widgets: every action's effect (MainActionExecute),
// the menu items outside the action list, the connect button, which actions are available
// (SetMnuBtnEnabled), the mode buttons and HF editor for a prompt code, the main timer's
// periodic work, the two program layouts with the scan reminder, the station's own call and
// the controller hint. Effects go to the controller link (IMainLink) and to the windows
// (IMainWindowHost); every wait goes through the clock.

#include "terminal/IMainWindowHost.h"
#include "terminal/TMainActionId.h"
#include "terminal/TMnuBtnLogic.h"
#include "terminal/TPrgLayoutRec.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

struct TKtrState;
class IMainLink;
class TAfuClock;
class TMacroExpander;
class TSetupModel;

// Menu items outside the action list.
enum class TMainMenuItem : std::uint8_t {
    Fax,           // "Fax"
    Transceiver,   // "Transceiver"
    RemoteControl, // "Remote Control"
    Systemtest,    // "Systemtest"
    MsgShowDir,    // message-pane pop-up "Inhalt anzeigen"
    MsgList,       // "Listen"
    MsgRead,       // "Lesen"
    MsgCopy,       // "Kopieren"
    MsgEdit,       // "Editieren"
};

// Fields of a station record of the HF call list that GetCallData reads.
enum TCallData : std::uint8_t { cdCall = 1, cdSelcall = 2, cdBcId = 3 };

// Kinds of the profiles loaded at start, as the controller hint names them.
enum class TStartProfileKind : std::uint8_t { User, Hf, Navtex, Pr, Parameter, MyLevel };

class TMainActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kMainTimerMs = 250;
    static constexpr int kScanReminderMs = 1000;
    static inline const QString kNoTrxCtrl = QStringLiteral(" NO TRX CTRL ");
    static inline const QString kBoxAccessInfo = QStringLiteral("KTR is in BOX Accsess...");
    static inline const QByteArray kNoValidCall = QByteArrayLiteral("*RVQKTR*");

    // Everything passed in must outlive the actions.
    TMainActions(TKtrState& state, IMainLink& link, IMainWindowHost& host, TMacroExpander& expander,
                 TSetupModel& setup, TAfuClock& clock, QObject* pParent = nullptr);

    // The folders: capture files start in the save folder; the manual lies in the program
    // folder.
    void SetSaveFolder(const QString& strFolder) { m_strSaveFolder = strFolder; }
    void SetProgramFolder(const QString& strFolder) { m_strProgramFolder = strFolder; }

    // --- Actions
    void MainActionExecute(TMainActionId idAction);
    void MenuClick(TMainMenuItem enuItem);
    // The connect button of the Velmar layout; the broadcast connect of actTx.
    void mbtnConnectClick(bool bolBroadcast = false);
    // If channel scanning is on, switch it off as the scan action does.
    void StopScan();

    // Checked states of the checkable actions. Listen, Box Access, duplex and level III are
    // the controller's switches in TKtrState (its answers set them; SetChecked only shows
    // them); the others are kept here. The composition passes the controller's switch
    // reports on to SetChecked (ActionForSwitch), so actScan follows them too.
    bool IsChecked(TMainActionId idAction) const;
    void SetChecked(TMainActionId idAction, bool bolChecked);
    static TMainActionId ActionForSwitch(TKtrSwitch enuSwitch);
    bool IsEnabled(TMainActionId idAction) const;

    // --- Status refresh
    void SetMnuBtnEnabled();
    // The input of SetMnuBtnEnabled as it stands now.
    TMnuBtnInputRec MnuBtnInput() const;
    void SetInputMaskToPrompt(std::uint8_t bytPrompt);

    // --- Main window state
    // 1 HF window, 2 packet-radio window, 3 text editor, 4 APRS window (set by those windows
    // when they become active).
    void SetActiveWindow(std::uint8_t bytWindow) { m_bytActiveWindow = bytWindow; }
    std::uint8_t ActiveWindow() const { return m_bytActiveWindow; }
    // 0 HF window active; the packet-radio window's channel 1..11 when it is active; else 255.
    std::uint8_t GetActiveChannel() const;
    // Field datGet of entry intEntry (from 1) of the HF call list; empty outside the list.
    QString GetCallData(int intEntry, TCallData datGet) const;
    // Echo: unless the prompt code is 10, the text is shown in the HF input editor.
    void TxInput(const QString& strWert);
    void StrToClipboard(const QString& strWert);
    void StrToEdit(const QString& strWert);
    // The message pane's selection for its pop-up menu (kept trimmed).
    void SetLastSelect(const QString& strSelect) { m_strLastSelect = strSelect.trimmed(); }
    QString LastSelect() const { return m_strLastSelect; }
    // The last frequency: shown followed by " kHz".
    void SetLastQrg(const QString& strQrg);
    QString LastQrg() const { return m_strLastQrg; }
    // The program is ending: menus are no longer re-evaluated.
    void SetExitPrg(bool bolExit) { m_bolExitPrg = bolExit; }
    bool ExitPrg() const { return m_bolExitPrg; }

    // --- Own call and controller hint
    void SetMyCall(const QByteArray& strWert);
    void AddLoadedProfile(TStartProfileKind enuKind, const QString& strName);
    void ClearLoadedProfiles() { m_lisProfiles.clear(); }
    void UpdateKtrHint();
    QString KtrHintText() const;

    // --- Layout
    std::uint8_t PrgLayout() const { return m_bytPrgLay; }
    void SetPrgLayout(std::uint8_t bytLayout);
    static TPrgLayoutRec LayoutRecord(std::uint8_t bytLayout);

    // --- Main timer and periodic work
    void StartMainTimer();
    void StopMainTimer();
    bool MainTimerRunning() const { return m_timMain.isActive(); }
    // One tick: clocks, KTR-Amber status request, frequency poll, transfer time.
    void OnMainTimer();
    bool TimerWorkAllowed() const { return m_bolTimerWork; }
    void SetTimerWorkAllowed(bool bolAllowed) { m_bolTimerWork = bolAllowed; }

    // --- Scan reminder (Velmar layout)
    void StartScanReminder();
    void StopScanReminder();
    bool ScanReminderRunning() const { return m_timScanReminder.isActive(); }
    void OnScanReminder();
    int ScanReminderCount() const { return m_intScanReminder; }

private:
    struct TProfileRec {
        TStartProfileKind enuKind;
        QString strName;
    };

    void ActionEffect(TMainActionId idAction, std::uint8_t bytPrompt, std::uint8_t bytMode,
                      std::uint8_t bytChannel);
    void ExecuteScan();
    void ScanCheck();
    void TxFile(std::uint8_t bytChannel);
    void RxFile(std::uint8_t bytChannel);
    void Disc(bool bolHf, bool bolPr);
    void DiscText();
    void Abort(std::uint8_t bytPrompt);
    void RunManager(TMainDialog enuDialog);
    // The setup text expanded for sending (without the control macros) and its echo.
    void SendSetupText(const QString& strText);
    void SendText(const QString& strText);
    void ToggleWindow(TMainActionId idAction, TMainWindowId enuWindow);
    void SetScanChecked(bool bolOn);
    QString Msg(const char* strEntry, const char* strDefault) const;
    bool HfActive() const { return m_bytActiveWindow == 1; }
    bool PrActive() const { return m_bytActiveWindow == 2; }
    std::uint8_t CtrlChar(int intWhich) const;

    TKtrState& m_state;
    IMainLink& m_link;
    IMainWindowHost& m_host;
    TMacroExpander& m_expander;
    TSetupModel& m_setup;
    TAfuClock& m_clock;

    QString m_strSaveFolder;
    QString m_strProgramFolder;
    std::uint8_t m_bytActiveWindow = 1;
    std::uint8_t m_bytPrgLay = 0;
    QString m_strLastQrg = kNoTrxCtrl;
    QString m_strLastSelect;
    bool m_bolExitPrg = false;
    // Prompt code at the last SetInputMaskToPrompt (none yet: 255).
    std::uint8_t m_bytMaskPrompt = 255;
    bool m_bolTimerWork = true;
    int m_intMainTicks = 0;
    int m_intScanReminder = 0;
    bool m_bolScanChecking = false;
    std::array<bool, kMainActionCount> m_arrChecked{};
    std::array<bool, kMainActionCount> m_arrEnabled{};
    QList<TProfileRec> m_lisProfiles;
    QTimer m_timMain;
    QTimer m_timScanReminder;
};
