#pragma once
// What the main window's action logic asks of the windows: boxes and status messages, the
// message pane, the command interpreter, the HF and packet-radio windows and their input
// editors, dialogs and tool windows, fixed texts, capture files, the frequency display and
// clocks, the action states and the layout. The main window implements it and forwards to the
// windows it knows; a window that does not exist yet simply does nothing behind it. Tests use
// a double.

#include "link/IKtrEvents.h"
#include "terminal/TMainActionId.h"
#include "terminal/TMnuBtnLogic.h"
#include "terminal/TNewTextMode.h"
#include "terminal/TPrgLayoutRec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Windows the actions show or close.
enum class TMainWindowId : std::uint8_t {
    Hf,         // TfrmMainHf (shown and made the active terminal window)
    Pr,         // TfrmMainPr
    Aprs,       // the APRS window
    TextEditor, // TfrmEdit
    Fix,        // fixed texts (actShowFix)
    CBook,      // callbook (actShowCBook)
    CBookInfo,  // callbook information (actShowCBookInfo)
    LBook,      // logbook (actShowLBook)
    Ncdxf,      // beacon schedule (actShowNcdxf)
};

// Dialogs the actions run; the modal ones return when they are closed. The manager windows
// are created for the call and released afterwards.
enum class TMainDialog : std::uint8_t {
    FileTx,      // file transmission (not modal)
    AutoCq,      // automatic CQ
    Connect,     // connect dialog
    Audio,       // audio window, modal
    CfgManager,  // configuration manager, modal
    ChnManager,  // channel manager, modal; reads the controller's lists first (its read button)
    MbxManager,  // mailbox backup, modal
    FlashUpdate, // firmware update, modal
    Setup,       // setup dialog, modal
    Info,        // information window, modal
};

// Contents the clear actions empty.
enum class TMainPane : std::uint8_t {
    HfQso,    // the HF window's QSO information including the call
    PrQso,    // the packet-radio window's QSO information
    HfInput,  // the HF input editor
    HfRx,     // both HF receive panes
    PrInput,  // the active packet-radio channel's input editor
    PrOutput, // the active packet-radio channel's output pane
    Msg,      // the message pane
};

enum class TWinArrange : std::uint8_t {
    TileHorizontal, // actWinV
    TileVertical,   // actWinH
    Cascade,        // actWinC
    Default,        // actWinD: fixed-text, command-interpreter, callbook-information,
                    // callbook, logbook and beacon windows centred on the screen
};

// The mode buttons mbtnDovrix .. mbtnAudio.
enum class TModeButton : std::uint8_t { Dovrix, Amtor, AmtorM, Rtty, Psk31, Cw, Audio };

// The answer of the "Datei bereits vorhanden !" dialog.
enum class TFileExistsAnswer : std::uint8_t { Overwrite, Append, Cancel };

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;

    // --- Boxes and status message
    virtual void ShowError(const QString& strText) = 0;  // "Fehler"
    virtual void ShowInfo(const QString& strText) = 0;   // "Information"
    virtual bool AskYesNo(const QString& strText) = 0;   // "Ja" gives true
    virtual void ShowStatus(const QString& strText) = 0; // one-line status
    virtual void CloseStatus() = 0;
    // The current text of a program-message catalogue entry; "%cr%" becomes CR LF. Until the
    // language files exist, the default text.
    virtual QString GetMsg(const QString& strEntry, const QString& strDefault) const {
        Q_UNUSED(strEntry);
        QString strText = strDefault;
        return strText.replace(QStringLiteral("%cr%"), QStringLiteral("\r\n"));
    }

    // --- Main window
    // The action's enabled states after a status refresh (entries not named stay).
    virtual void ApplyMnuBtnState(const TMnuBtnStateRec& recState) = 0;
    virtual void SetActionChecked(TMainActionId idAction, bool bolChecked) = 0;
    virtual void ApplyPrgLayout(const TPrgLayoutRec& recLayout) = 0;
    // pnlMsg with its splitter below the dot-matrix panel.
    virtual void SetMsgPaneVisible(bool bolVisible) = 0;
    // Closes the main window (close request).
    virtual void CloseMainWindow() = 0;
    // lblTimeLoc and lblTimeUtc.
    virtual void ShowTimes(const QString& strLocal, const QString& strUtc) = 0;
    // The frequency display (the last frequency followed by " kHz").
    virtual void ShowQrg(const QString& strText) = 0;
    // lblMyCall.
    virtual void ShowMyCall(const QString& strCall) = 0;
    // lblKtrTyp and its hint.
    virtual void ShowKtrHint(const QString& strModel, const QString& strHint) = 0;
    // mpnlScanRem: the text in red on light red, or empty in the normal colours.
    virtual void ShowScanReminder(const QString& strText) = 0;
    // SetInputMaskToPrompt: all mode buttons up, then these down.
    virtual void ShowModeButtons(const QList<TModeButton>& lisDown) = 0;
    virtual void SetClipboardText(const QString& strText) = 0;
    // Opens a document with the system's viewer.
    virtual void OpenDocument(const QString& strPath) = 0;
    virtual void ArrangeWindows(TWinArrange enuArrange) = 0;

    // --- Command interpreter
    virtual bool CmdInterpreterVisible() const = 0;
    virtual void SetCmdInterpreterAutomatic(bool bolOn) = 0;
    virtual void SetCmdInterpreterOpenedByHand(bool bolByHand) = 0;
    virtual void ShowCmdInterpreter() = 0;
    virtual void CloseCmdInterpreter() = 0;

    // --- Windows and dialogs
    virtual void ShowWindow(TMainWindowId enuWindow) = 0;
    virtual void CloseWindow(TMainWindowId enuWindow) = 0;
    virtual void RunDialog(TMainDialog enuDialog) = 0;
    virtual void ClearPane(TMainPane enuPane) = 0;
    // Appends text to the text editor's content.
    virtual void AppendToTextEditor(const QString& strText) = 0;

    // --- HF window and its input editor
    // Types a character into the HF input editor (it leaves after the text typed before it).
    virtual void HfTypeChar(std::uint8_t bytChar) = 0;
    // Shows text in the HF input editor without sending it (AddInputOnly).
    virtual void HfAddInputOnly(const QString& strText) = 0;
    virtual void HfSetInputMode(TNewTextMode enuMode, bool bolBackspace) = 0;
    virtual bool HfCaretLineEmpty() const = 0;
    // CR LF appended to the editor's text; the caret moves to the end.
    virtual void HfAppendLineBreak() = 0;
    // The tool panel for a prompt code (SetLayoutForMode).
    virtual void HfSetLayoutForMode(std::uint8_t bytPrompt) = 0;
    // The HF switch button of a controller switch (mbtnScan ...).
    virtual void ShowHfSwitchButton(TKtrSwitch enuSwitch, bool bolDown) = 0;
    // The frequency button: tunes the radio to the selected entry.
    virtual void PressHfQrgButton() = 0;
    // The call selector's index (0: the call field), the call field's text and the call
    // list of station records (entry n is element n - 1).
    virtual int HfCallSelectorIndex() const = 0;
    virtual QString HfCallFieldText() const = 0;
    virtual QStringList HfCallList() const = 0;
    // The start of the running transfer statistics (receive or transmit start, by the
    // calculation direction); none while they do not run.
    virtual std::optional<QDateTime> HfTransferStart() const = 0;
    // lblRxTime.
    virtual void ShowHfRxTime(const QString& strText) = 0;

    // --- Packet-radio window
    // The active channel: 0 monitor, 1..10 channels, 11 DX view.
    virtual int PrActiveChannel() const = 0;
    virtual bool PrChannelConnected(int intChannel) const = 0;
    // Its switch button: 0 monitor, 1..10 channels, 11 DX.
    virtual void PrSwitchView(int intButton) = 0;

    // --- Fixed texts
    virtual void PressFixButton(int intButton) = 0;
    // Next (+1) or previous (-1) card, if there is one.
    virtual void StepFixCard(int intDelta) = 0;

    // --- Transfer and capture
    virtual void StopTransferStats() = 0;
    virtual void AbortTx(bool bolNotifyPartner) = 0;
    virtual bool CaptureRecording(int intChannel) const = 0;
    // The save dialog for a capture file; empty when cancelled.
    virtual QString AskCaptureFileName(const QString& strFolder, const QString& strFilter) = 0;
    virtual TFileExistsAnswer AskFileExists() = 0;
    virtual void StartCapture(int intChannel, const QString& strPath, bool bolNew) = 0;
    virtual void StopCapture(int intChannel) = 0;

    // --- Radio and the program's own scanner
    virtual void SetRemoteControl(bool bolOn) = 0;
    virtual void StartOwnScanner() = 0;
    virtual void StopOwnScanner() = 0;
};
