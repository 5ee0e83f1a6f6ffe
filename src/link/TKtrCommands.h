#pragma once
// The command layer above the serial link: how the program sends to the KTR controller
// (command lines and plain text), the program's own pseudo-commands that may stand wherever
// command lines come from, and the fixed sequences that bring the controller into the terminal
// mode the receive side reads: autobaud check, terminal (de)initialisation, the search for the
// command prompt, the switch between prompt levels, the control characters and the version
// query. Also the radio commands sent through the controller.
//
// Every wait goes through the clock, so received data keep being dispatched and the controller
// state changes while a sequence runs; the sequences read the prompt code after such waits.

#include "link/IKtrLinkCommands.h"

#include <QByteArray>
#include <QObject>
#include <QString>

struct TKtrState;
class IKtrHost;
class IRs232Port;
class TAfuClock;
class THexDumpRecorder;
class TSetupModel;

class TKtrCommands : public QObject, public IKtrLinkCommands {
    Q_OBJECT
public:
    // Everything passed in must outlive the command layer. The KTR-Amber mode ("Term4") and
    // the control characters are kept in the state as the setup holds them.
    TKtrCommands(TKtrState& state, IRs232Port& port, TAfuClock& clock, TSetupModel& setup,
                 IKtrHost& host, QObject* pParent = nullptr);

    // The recorder that "SHOW_HD" switches on.
    void SetHexDumpRecorder(THexDumpRecorder* pRecorder) { m_pHexDump = pRecorder; }
    // While the firmware update runs, text is sent with its line feeds.
    void SetFirmwareUpdateMode(bool bolOn) { m_bolFirmwareUpdate = bolOn; }
    bool FirmwareUpdateMode() const { return m_bolFirmwareUpdate; }

    // Sends text as it is (8-bit), without its line feeds (except in firmware-update mode).
    void TxDataToKtr(const QByteArray& bytText);
    // One command line: internal commands are handled here (even with the port closed);
    // everything else goes out as ESC, the line, LF, CR in one write.
    void TxCmdToKtr(const QByteArray& bytLine);
    void TxCmdToKtr(const QString& strLine);
    void TxCmdToKtr(const char* chrLine) { TxCmdToKtr(QByteArray(chrLine)); }

    void AutobaudCheck();
    void InitTerminalMode();
    void DeinitTerminalMode();
    void SearchCmdLevel();
    // Moves the controller from prompt level intFrom to intTo; strExtraCmd is sent when it
    // differs from the extra command sent last.
    void SwitchPromptLevel(int intFrom, int intTo, const QString& strExtraCmd);
    void SetCtrlChars();
    void QueryKtrVersion();

    // Radio commands.
    void TrxSetQrg(const QString& strKHz);
    void TrxTransparent(const QByteArray& bytData);
    void TrxQueryQrg() override;
    // "TRX SCAN" and "TRX O": radio-control models at an HF prompt level only.
    void TrxQueryScan();
    void TrxQueryOffset();
    void QueryMyLevel() override;

    // The prompt code is 0..6.
    bool AtHfPromptLevel() const;
    // What the transmit action sends for a prompt code.
    QByteArray TxOnText(int intPrompt) const;

    // Reads the fields of a "#0:" version answer into the state; false (state unchanged) when
    // the text does not begin with "#0:" or holds no CR.
    static bool ParseVersionAnswer(const QByteArray& bytAnswer, TKtrState& state);

Q_SIGNALS:
    // The APRS window's button that transmits the own beacon at once: shown only for a
    // firmware newer than "3.6q".
    void BeaconButtonVisible(bool bolVisible);

private:
    void SyncSettings();
    bool HandleInternalCommand(const QByteArray& bytLine);
    // A fixed wait of a sequence; skipped when the port has closed meanwhile.
    bool Wait(int intMs);
    void SendStatusRequest();
    // "[TRX] cmd level no found!" with a beep for 2 s; false when not at an HF prompt level.
    bool CheckTrxLevel();

    TKtrState& m_state;
    IRs232Port& m_port;
    TAfuClock& m_clock;
    TSetupModel& m_setup;
    IKtrHost& m_host;
    THexDumpRecorder* m_pHexDump = nullptr;
    bool m_bolFirmwareUpdate = false;
};
