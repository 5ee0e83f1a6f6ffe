#pragma once
// What the macro expander reads from and asks of the windows: the station's own data from the
// loaded profiles, the partner's data in the HF and packet-radio windows, the running log
// entry, the frequency and QSO counter, and the actions that control macros trigger. The
// composition implements it by forwarding to the windows; tests use a double.

#include "link/TLogEntryRec.h"

#include <QString>

// The station's own data as the user and packet-radio profiles set them.
struct TMyStationInfo {
    QString strCall;         // user profile "MyCall"
    bool bolCallAdd = false; // "MyCallAdd": prefix and suffix go around the call
    QString strAddPre;       // "AddPre"
    QString strAddSuf;       // "AddSuf"
    QString strSelcall;      // "MySelcall"
    QString strMail;         // packet-radio mailbox call with its SSID
    QString strAlias;        // digipeater alias with its SSID
    QString strName;         // "MyName"
    QString strQth;          // "MyQth"
    QString strLoc;          // "MyLoc"
};

// The fields of the HF window's QSO row that macros read.
enum class THfMacroField { Call, Selcall, Name, Qth, Loc, RptSent };

// The windows that control macros bring to the front.
enum class TMacroWindow { Hf, Pr, Aprs };

class IMacroSource {
public:
    virtual ~IMacroSource() = default;

    // --- Values
    virtual TMyStationInfo MyStation() const = 0;
    // GetActiveChannel: 0 HF window, 1..11 packet-radio channel, 255 otherwise.
    virtual int ActiveChannel() const = 0;
    // A field of the HF window as it stands (untrimmed).
    virtual QString HfField(THfMacroField enuField) const = 0;
    // A packet-radio channel is connected to a partner.
    virtual bool PrChannelConnected(int intChannel) const = 0;
    virtual QString PrPartnerCall(int intChannel) const = 0;
    // A field of the callbook station record of a channel's partner by its field number
    // (2 QTH, 7 name, 14 locator); empty when the channel has no record.
    virtual QString PrStationField(int intChannel, int intField) const = 0;
    // The running log entry (closed when none runs).
    virtual TLogEntryRec LogEntry() const = 0;
    // The main window's last frequency as it is shown.
    virtual QString LastQrg() const = 0;
    // The HF window's QSO counter.
    virtual int QsoCounter() const = 0;

    // --- Actions of control macros (sending only)
    virtual void LogGo() = 0;
    virtual void LogEnd() = 0;
    // The HF window's counter menu entries "Up" and "Down".
    virtual void IncQsoCounter() = 0;
    virtual void DecQsoCounter() = 0;
    // The main window's action that clears the QSO information.
    virtual void ClearQsoInfo() = 0;
    virtual void ShowWindow(TMacroWindow enuWindow) = 0;
};
