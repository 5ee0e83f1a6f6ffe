#pragma once
// What the command layer and the start and stop sequences ask of the windows: status messages,
// the program's internal commands, window activation, the station's own call, the frequency
// display, and the boxes and actions of the start sequence. The main window implements it;
// tests use a double. Nothing here may show a dialog from the link itself: the host does.

#include <QByteArray>
#include <QString>

class IKtrHost {
public:
    virtual ~IKtrHost() = default;

    // --- Status window (one-line progress message of a controller sequence)
    virtual void ShowStatus(const QString& strText) = 0;
    virtual void CloseStatus() = 0;
    virtual void Beep() = 0;

    // --- Internal commands
    // TXALLID: the callbook window's button that sends ID cards becomes visible.
    virtual void ShowTxAllIdButton() = 0;
    // SHOWTRANSDEBUG: the HF window's hidden diagnostics panel becomes visible.
    virtual void ShowTransDebug() = 0;
    // If channel scanning is on, switch it off as the scan action does.
    virtual void StopScan() = 0;
    // 0 the normal layout, 1 the Velmar layout.
    virtual void SetPrgLayout(int intLayout) = 0;
    // SHOW_HD: the hex-dump window is shown (recording is switched on by the command layer).
    virtual void ShowHexDump() = 0;
    // SHOW_MNU: the menu toolbar is shown and moved to 10, 10.
    virtual void ShowMenuToolbar() = 0;
    // LOCK_MNU / UNLOCK_MNU.
    virtual void LockMenuToolbar(bool bolLocked) = 0;

    // --- Windows (the search for the command level)
    virtual bool IsPrWindowActive() const = 0;
    virtual void SetPrActiveChannel(int intChannel) = 0;
    virtual bool IsHfWindowActive() const = 0;
    // The action actDovrix: the HF window becomes the active terminal window.
    virtual void ActivateHfWindow() = 0;

    // --- Station
    // The station's own call and AMTOR selcall (from the user profile).
    virtual QByteArray OwnCall() const = 0;
    virtual QByteArray OwnSelcall() const = 0;

    // --- Main window
    // Becomes the last frequency; the frequency display shows it followed by " kHz".
    virtual void SetLastQrg(const QString& strQrg) = 0;
    // The antenna text the callbook window assigns to a frequency (kHz text, decimal point).
    virtual QString GetAntForQrg(const QString& strQrg) = 0;
    // The controller hint: model name, firmware and BIOS, and the profiles loaded at start.
    virtual void UpdateKtrHint() = 0;

    // --- Start sequence
    // The scan state of the controller-message interpretation goes back to 0 (unknown).
    virtual void ResetScanState() = 0;
    // The main window's "Remote" action, executed once (it toggles the radio remote control).
    virtual void ExecuteRemoteAction() = 0;
    // The HF window's frequency selector / mode selector reports its current entry as changed.
    virtual void HfQrgSelectorChanged() = 0;
    virtual void HfModeSelectorChanged() = 0;
    // Velmar layout: the scan reminder starts (timer and panel).
    virtual void StartScanReminder() = 0;
    // Error box ("Fehler").
    virtual void ShowError(const QString& strText) = 0;
    // Question box with "Ja"/"Nein"; true for "Ja".
    virtual bool AskYesNo(const QString& strText) = 0;

    // The current text of a program-message catalogue entry; "%cr%" becomes CR LF. Until the
    // language files exist, the default text.
    virtual QString GetMsg(const QString& strEntry, const QString& strDefault) const {
        Q_UNUSED(strEntry);
        QString strText = strDefault;
        return strText.replace(QStringLiteral("%cr%"), QStringLiteral("\r\n"));
    }
};
