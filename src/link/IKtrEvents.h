#pragma once
// What the interpretation of controller messages asks of the windows and of later subsystems
// (sounds, logbook, callbook, profile loader, file transmission, block reception). The
// composition implements it by forwarding to the windows; tests use a double.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The controller switches that an action of the main window and a button of the HF window
// mirror (the state itself is in TKtrState).
enum class TKtrSwitch {
    Listen,       // actListen, mbtnListen
    DovrixDuplex, // actDovrixDuplex, mbtnDovrixDuplex; on: duplex pane rveDupRxHf and splitter
                  // msplTxRx shown below it, off: both hidden; the main window lays out again
    Scan,         // actScan, mbtnScan
    Box,          // actBox, mbtnBox
    DovrixL3,     // actDovrixL3, mbtnDovrixL3
};

// Tool buttons of the HF window set by controller answers.
enum class THfButton {
    Psk31Squelch,     // mbtnPsk31Squelch
    Psk31Net,         // mbtnPsk31Net
    Psk31Betriebsart, // mbtnPsk31Betriebsart (with a caption)
    CwAuto,           // mbtnCwAuto
};

class IKtrEvents {
public:
    virtual ~IKtrEvents() = default;

    // --- Queries
    // GetActiveChannel: 0 HF, 1..11 packet radio, 255 otherwise.
    virtual int ActiveChannel() const = 0;
    virtual bool CaptureRecording(int intChannel) const = 0;
    // A field of the HF window's QSO row by its log field number: 0 call, 6 RST sent,
    // 7 RST received, 12 name, 13 QTH, 14 locator.
    virtual QString HfQsoField(int intLogField) const = 0;
    // The main window's last frequency (" NO TRX CTRL " until one is known).
    virtual QString LastQrg() const = 0;

    // --- Sounds
    virtual void AddSound(int intSound) = 0;
    // The spoken connect announcement (AddConnectSound) for a call and a prompt code.
    virtual void ConnectAnnouncement(const QByteArray& bytCall, int intPrompt) = 0;

    // --- Main window
    virtual void ShowModelLabel(const QString& strModel) = 0;
    virtual void ShowSwitch(TKtrSwitch enuSwitch, bool bolOn) = 0;
    // Scanner on: lblFixFile centred "KTR-SCANNER ON", the frequency display scrolls
    // lblInfScannerActive. Off: lblFixFile left-aligned with the active fixed-text file, the
    // frequency display stops scrolling and shows the last frequency followed by " kHz".
    virtual void ShowScanDisplay(bool bolScanOn) = 0;
    // The Velmar status panel mpnlVelmarStatus.
    virtual void ShowVelmarStatus(const QString& strText) = 0;
    virtual void SetMyCall(const QByteArray& bytCall) = 0;
    // Becomes the last frequency; the frequency display bfntQrg shows it followed by " kHz".
    virtual void SetLastQrg(const QString& strQrg) = 0;
    virtual void ShowErrorBox(const QString& strText) = 0;
    // The current text of a program-message catalogue entry; "%cr%" becomes CR LF. Without a
    // catalogue, the default text.
    virtual QString GetMsg(const QString& strEntry, const QString& strDefault) const {
        Q_UNUSED(strEntry);
        QString strText = strDefault;
        return strText.replace(QStringLiteral("%cr%"), QStringLiteral("\r\n"));
    }
    // The command interpreter window's prompt label.
    virtual void ShowPromptText(const QByteArray& bytPrompt) = 0;
    virtual void CloseStatusMessage() = 0;
    // The automatic-CQ window, when visible, presses its abort button.
    virtual void AbortAutoCq() = 0;
    // bmpmLOG.
    virtual void ShowLogLamp(bool bolOn, bool bolBlink) = 0;

    // --- HF window
    virtual void ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption) = 0;
    virtual void SetSpeedMaximum(int intMaximum) = 0;
    // Callbook lookup of the call (GetStnInfoFromCall) shown in the QSO row (SetCsvInfoToEdt).
    virtual void FillQsoFromCallbook(const QByteArray& bytCall) = 0;
    // Callbook window: repeater offset direction (rbtnDec / rbtnAdd) and nedtOffset in Hz.
    virtual void SetRepeaterOffset(bool bolDecrease, qint64 intHz) = 0;

    // --- File transfer
    // "*** CLR": the running file transmission's abort flag is set.
    virtual void StopFileTx() = 0;
    // AbortTx: acts only while a transmission runs and an abort is allowed.
    virtual void AbortTx(bool bolNotifyPartner) = 0;
    // Block reception: the pending partial line is cleared.
    virtual void ClearBlockRxLine() = 0;
    // The transfer statistics stop with a final tick.
    virtual void StopTransferStats() = 0;

    // --- Packet-radio window
    virtual void ShowForLinkInfo(int intChannel, const QByteArray& bytText) = 0;
    virtual void SetRxImage(int intChannel) = 0;

    // --- Logbook and profiles
    // AddItemToLog and ScrollLogDown.
    virtual void AddLogRecord(const QString& strRecord) = 0;
    // LoadIniToKtr with the full path of an existing profile file.
    virtual void LoadIniToKtr(const QString& strPath) = 0;
};
