/*
 * Builds and sends controller commands over IRs232Port and runs the sequences made of them:
 * terminal init and deinit, prompt-level changes, control characters, the version query and the
 * TRX commands. A command line goes through TxCmdToKtr, which first tries the program's internal
 * commands and then frames the line with ESC and LF CR; TxDataToKtr sends raw bytes. SyncSettings
 * mirrors the setup values into TKtrState, whose prompt, model and mode fields decide what is
 * sent. The sequences pause with Wait and dispatch answers with DrainRs232 in between.
 */
#include "link/TKtrCommands.h"

#include "config/TSetupModel.h"
#include "link/IKtrHost.h"
#include "link/IRs232Port.h"
#include "link/KtrTables.h"
#include "link/THexDumpRecorder.h"
#include "link/TKtrState.h"
#include "link/TxLog.h"
#include "support/CodePage.h"
#include "support/TAfuClock.h"

#include <array>
#include <cmath>

namespace {
constexpr char kEsc = 0x1B;
constexpr char kLf = 0x0A;
constexpr char kCr = 0x0D;
constexpr char kStatusRequest = 0x1E;

constexpr TBoolSetting kTerm4{kKeySetup, "Term4"};
// Same order as kCtrlCharCmds: SyncSettings copies entry n to arrCtrlChars[n], and SetCtrlChars
// sends arrCtrlChars[n] with command n.
constexpr std::array<TIntSetting, 4> kCtrlCharSettings{
    TIntSetting{kKeySetup, "ChrBk"}, TIntSetting{kKeySetup, "ChrChov"},
    TIntSetting{kKeySetup, "ChrCtrl"}, TIntSetting{kKeySetup, "ChrQrt"}};

struct TCtrlCharCmd {
    const char* strStatus;
    const char* strCommand;
};
constexpr std::array<TCtrlCharCmd, 4> kCtrlCharCmds{{
    {"[CTRL-CHAR] BKchr", "BKchr "},
    {"[CTRL-CHAR] CHOchr", "CHOchr "},
    {"[CTRL-CHAR] CTrlchr", "CTrlch "},
    {"[CTRL-CHAR] QRTChar", "QRTChr "},
}};

// In kHz; TrxSetQrg drops 30000 and above. The last-frequency text is padded on the left to
// kQrgWidth: "7040.5" becomes "   7040.5".
constexpr int kMaxFrequencyKHz = 30000;
constexpr int kQrgWidth = 9;
// The firmware from which the controller can transmit the own beacon on request.
const QString kBeaconFirmware = QStringLiteral("3.6q");

// A prefix test on the upper-cased line, so "txallid 1" counts as TXALLID; only SHOW_VELMAR is
// compared whole.
bool StartsWithKeyword(const QByteArray& bytUpper, const char* strKeyword) {
    return bytUpper.startsWith(strKeyword);
}

// Sets the init-running flag for the life of a sequence and gives back the value it found,
// also when the sequence ends early.
class TInitRunning {
public:
    // Restores the value found rather than false, so a nested use cannot clear an outer sequence's
    // flag.
    explicit TInitRunning(TKtrState& state) : m_state(state), m_bolBefore(state.bolInitRunning) {
        m_state.bolInitRunning = true;
    }
    ~TInitRunning() { m_state.bolInitRunning = m_bolBefore; }
    TInitRunning(const TInitRunning&) = delete;
    TInitRunning& operator=(const TInitRunning&) = delete;

private:
    TKtrState& m_state;
    bool m_bolBefore;
};
} // namespace

// Mirrors the settings at once, then again when one of its five settings changes or the settings
// are reloaded; other changes are ignored.
TKtrCommands::TKtrCommands(TKtrState& state, IRs232Port& port, TAfuClock& clock, TSetupModel& setup,
                           IKtrHost& host, QObject* pParent)
    : QObject(pParent), m_state(state), m_port(port), m_clock(clock), m_setup(setup), m_host(host) {
    SyncSettings();
    connect(&m_setup, &TSetupModel::ValueChanged, this, [this](int intIndex) {
        if (intIndex == kTerm4.Index()) {
            SyncSettings();
            return;
        }
        for (const TIntSetting& setting : kCtrlCharSettings) {
            if (intIndex == setting.Index()) {
                SyncSettings();
                return;
            }
        }
    });
    connect(&m_setup, &TSetupModel::SettingsLoaded, this, &TKtrCommands::SyncSettings);
}

void TKtrCommands::SyncSettings() {
    m_state.bolAmberMode = m_setup.Bool(kTerm4);
    for (std::size_t n = 0; n < kCtrlCharSettings.size(); ++n) {
        m_state.arrCtrlChars[n] = static_cast<std::uint8_t>(m_setup.Int(kCtrlCharSettings[n]));
    }
}

// Returns false without a pause while the port is closed; the sequences ignore the result.
bool TKtrCommands::Wait(int intMs) {
    if (!m_port.Rs232IsOpen()) {
        return false;
    }
    return m_clock.DelayMs(intMs);
}

void TKtrCommands::SendStatusRequest() {
    TxDataToKtr(QByteArray(2, kStatusRequest));
}

// Outside a firmware update every LF is removed, so ESC LF CR goes out as ESC CR.
void TKtrCommands::TxDataToKtr(const QByteArray& bytText) {
    if (m_bolFirmwareUpdate) {
        m_port.WriteRs232(bytText);
        return;
    }
    QByteArray bytSend = bytText;
    bytSend.replace(kLf, QByteArray());
    m_port.WriteRs232(bytSend);
}

void TKtrCommands::TxCmdToKtr(const QString& strLine) {
    TxCmdToKtr(CodePage::UnicodeToCp1252(strLine));
}

// A matched line is never sent. TxCmdToKtr calls this before checking the port, so internal
// commands also work while it is closed.
bool TKtrCommands::HandleInternalCommand(const QByteArray& bytLine) {
    const QByteArray bytUpper = bytLine.toUpper();
    if (StartsWithKeyword(bytUpper, "VESKAWAIT")) {
        bool bolOk = false;
        // "VESKAWAIT 500" leaves " 500" after the nine keyword characters and waits 500 ms even
        // with the port closed; a value that is no number waits nothing, but the line is still
        // consumed.
        const int intMs = bytLine.mid(9).trimmed().toInt(&bolOk);
        if (bolOk) {
            m_clock.DelayMs(intMs);
        }
        return true;
    }
    if (StartsWithKeyword(bytUpper, "TXALLID")) {
        m_host.ShowTxAllIdButton();
        return true;
    }
    if (StartsWithKeyword(bytUpper, "SHOWTRANSDEBUG")) {
        m_host.ShowTransDebug();
        return true;
    }
    if (StartsWithKeyword(bytUpper, "SHOW_DEFAULT")) {
        m_host.StopScan();
        m_host.SetPrgLayout(0);
        return true;
    }
    if (bytUpper == "SHOW_VELMAR") {
        m_host.StopScan();
        m_host.SetPrgLayout(1);
        return true;
    }
    if (StartsWithKeyword(bytUpper, "SHOW_HD")) {
        if (m_pHexDump != nullptr) {
            m_pHexDump->SetRecording(true);
        }
        m_host.ShowHexDump();
        return true;
    }
    if (StartsWithKeyword(bytUpper, "SHOW_MNU")) {
        m_host.ShowMenuToolbar();
        return true;
    }
    if (StartsWithKeyword(bytUpper, "LOCK_MNU")) {
        m_host.LockMenuToolbar(true);
        return true;
    }
    if (StartsWithKeyword(bytUpper, "UNLOCK_MNU")) {
        m_host.LockMenuToolbar(false);
        return true;
    }
    return false;
}

void TKtrCommands::TxCmdToKtr(const QByteArray& bytLine) {
    if (HandleInternalCommand(bytLine)) {
        return;
    }
    if (!m_port.Rs232IsOpen()) {
        return;
    }
    // Direct mailbox access: only its end command passes, unless a sequence of our own runs.
    if (m_state.bolBoxAccess && !m_state.bolInitRunning && bytLine.toUpper() != "B 0") {
        qCDebug(lcLinkTx) << "dropped during Box Access:" << bytLine;
        return;
    }
    // "st 2" becomes ESC, "st 2", LF, CR: seven bytes; at the packet prompt another ESC LF CR
    // follows. Written directly, so the LF stays, unlike in TxDataToKtr.
    QByteArray bytSend;
    bytSend.reserve(bytLine.size() + 6);
    bytSend.append(kEsc).append(bytLine).append(kLf).append(kCr);
    if (m_state.bytPrompt == kPromptPacket) {
        bytSend.append(kEsc).append(kLf).append(kCr);
    }
    m_port.WriteRs232(bytSend);
}

void TKtrCommands::AutobaudCheck() {
    m_host.ShowStatus(QStringLiteral("[TERMINAL] Autobaudcheck..."));
    const QByteArray bytEscCr("\x1b\r");
    TxDataToKtr(bytEscCr);
    Wait(250);
    TxDataToKtr(bytEscCr);
    Wait(250);
}

// Amber mode (setting Term4) sends a status request and "term 4"; other controllers get "st 2",
// the status request, "term 5" and three more lines. The init-running flag lets these through
// during mailbox access.
void TKtrCommands::InitTerminalMode() {
    const TInitRunning initRunning(m_state);
    m_host.ShowStatus(QStringLiteral("[TERMINAL] Initialisierung..."));
    if (m_state.bolAmberMode) {
        SendStatusRequest();
        Wait(250);
        TxCmdToKtr("term 4");
    } else {
        TxCmdToKtr("st 2");
        SendStatusRequest();
        Wait(250);
        TxCmdToKtr("term 5");
        TxCmdToKtr("tnc 0");
        TxCmdToKtr("pac m 6");
        TxCmdToKtr("pac mc 6");
    }
    Wait(250);
    SendStatusRequest();
}

// Drains first so waiting input is dispatched before the commands, and again at the end for the
// answers; Amber mode sends only "term 0".
void TKtrCommands::DeinitTerminalMode() {
    const TInitRunning initRunning(m_state);
    m_port.DrainRs232();
    m_host.ShowStatus(QStringLiteral("[TERMINAL] Deinitialisierung..."));
    if (!m_state.bolAmberMode) {
        TxCmdToKtr("pac m 0");
        TxCmdToKtr("pac mc 0");
        Wait(250);
        TxCmdToKtr("st 0");
    }
    TxCmdToKtr("term 0");
    Wait(250);
    m_port.DrainRs232();
}

// Nothing is sent when the prompt is already CMD.
void TKtrCommands::SearchCmdLevel() {
    if (m_host.IsPrWindowActive()) {
        m_host.SetPrActiveChannel(0);
    }
    if (!m_host.IsHfWindowActive()) {
        m_host.ActivateHfWindow();
    }
    if (m_state.bytPrompt != kPromptCmd) {
        m_host.ShowStatus(QStringLiteral("[TERMINAL] search cmd level..."));
        SwitchPromptLevel(m_state.bytPrompt, kPromptCmd, QString());
    }
}

// Levels 2 to 6 are left with "DV", all others with "Q", and a packet level in converse mode gets
// one more "Q" first. Example in Amber mode from 4 to 2: "DV", 500 ms, "A", the extra command if
// new, "MY" with the selcall, 500 ms, status request, ESC CR.
void TKtrCommands::SwitchPromptLevel(int intFrom, int intTo, const QString& strExtraCmd) {
    const bool bolAmber = m_state.bolAmberMode;
    if (intFrom != intTo) {
        if (m_state.bolConverse && intFrom == kPromptPacket) {
            TxCmdToKtr("Q");
        }
        if (intFrom < 2 || intFrom > 6) {
            TxCmdToKtr("Q");
        } else {
            TxCmdToKtr("DV");
        }
        if (bolAmber && (intFrom == 2 || intFrom == 3)) {
            TxCmdToKtr(QByteArray("MY ") + m_host.OwnCall());
        }
        Wait(500);
        const QString strEnter = (intTo >= 0 && intTo < kPromptCount)
                                     ? PromptEnterCommand(std::uint8_t(intTo))
                                     : QString();
        if (!strEnter.isEmpty()) {
            TxCmdToKtr(strEnter);
        }
    }
    // Sent only when it differs from the one remembered; an empty one is not sent but clears the
    // memory. This part and the status request also run when intFrom equals intTo.
    if (strExtraCmd != m_state.strLastExtraCmd) {
        if (!strExtraCmd.isEmpty()) {
            TxCmdToKtr(strExtraCmd);
        }
        m_state.strLastExtraCmd = strExtraCmd;
    }
    if (bolAmber && (intTo == 2 || intTo == 3)) {
        TxCmdToKtr(QByteArray("MY ") + m_host.OwnSelcall());
    }
    Wait(500);
    SendStatusRequest();
    if (bolAmber) {
        TxDataToKtr(QByteArray("\x1b\r"));
    }
}

// The setup values are read again, so the commands carry the current values; the level is switched
// back only when m_state.bytPrompt afterwards differs from the level before.
void TKtrCommands::SetCtrlChars() {
    if (!m_port.Rs232IsOpen()) {
        return;
    }
    const int intPromptBefore = m_state.bytPrompt;
    SearchCmdLevel();
    m_host.ShowStatus(QStringLiteral("[CTRL-CHAR] Char wandeln..."));
    SyncSettings();
    for (std::size_t n = 0; n < kCtrlCharCmds.size(); ++n) {
        m_host.ShowStatus(QString::fromLatin1(kCtrlCharCmds[n].strStatus));
        TxCmdToKtr(QByteArray(kCtrlCharCmds[n].strCommand) +
                   QByteArray::number(m_state.arrCtrlChars[n]));
    }
    if (m_state.bytPrompt != intPromptBefore) {
        m_host.ShowStatus(m_host.GetMsg(QStringLiteral("lblInfCtrlCharBack"),
                                        QStringLiteral("[CTRL-CHAR] zurückschalten...")));
        SwitchPromptLevel(m_state.bytPrompt, intPromptBefore, QString());
    }
    Wait(500);
}

// Without "#0:" at the start and a CR the state stays untouched. Each '#' starts a field named by
// the next character, its value running from the colon to the next '#' or line end: "#0:B", CR,
// "#1:3.6r" gives model 3 and firmware "3.6r". Other field names are skipped; an unknown letter
// keeps the model.
bool TKtrCommands::ParseVersionAnswer(const QByteArray& bytAnswer, TKtrState& state) {
    if (!bytAnswer.startsWith("#0:") || !bytAnswer.contains(kCr)) {
        return false;
    }
    const QByteArray bytText = bytAnswer.trimmed();
    qsizetype intPos = bytText.indexOf('#');
    while (intPos >= 0 && intPos + 1 < bytText.size()) {
        const char chrField = bytText.at(intPos + 1);
        const qsizetype intColon = bytText.indexOf(':', intPos + 1);
        if (intColon < 0) {
            break;
        }
        qsizetype intNext = bytText.indexOf('#', intColon + 1);
        QByteArray bytValue =
            bytText.mid(intColon + 1, intNext < 0 ? -1 : intNext - (intColon + 1));
        // A field ends at its line end as well: what follows on later lines (for example the
        // call answer) is not part of it.
        for (qsizetype n = 0; n < bytValue.size(); ++n) {
            if (bytValue.at(n) == kCr || bytValue.at(n) == kLf) {
                bytValue.truncate(n);
                break;
            }
        }
        const QString strValue = CodePage::Cp1252ToUnicode(bytValue).trimmed();
        switch (chrField) {
        case '0':
            if (!strValue.isEmpty()) {
                const int intModel = ModelFromLetter(strValue.at(0));
                if (intModel >= 0) {
                    state.bytModel = static_cast<std::uint8_t>(intModel);
                }
            }
            break;
        case '1':
            state.strFirmware = strValue;
            break;
        case '2':
            state.strBios = strValue;
            break;
        case '3':
            state.strVersion3 = strValue;
            break;
        case '4':
            state.strModemEquipment = strValue;
            break;
        default:
            break;
        }
        intPos = intNext;
    }
    return true;
}

// Not run in Amber mode. The placeholders show when no answer comes; waiting and draining before
// setting bolVersionCollecting keeps earlier input out of strVersionBuffer. After the queries it
// drains every 500 ms, at most ten times, until the flag is cleared or the port closes.
void TKtrCommands::QueryKtrVersion() {
    if (m_state.bolAmberMode) {
        return;
    }
    m_state.strFirmware = QStringLiteral("unknown");
    m_state.strBios = QStringLiteral("unknown");
    m_state.strVersion3 = QStringLiteral("-");
    m_state.strModemEquipment.clear();
    m_state.strMyCall.clear();
    m_state.strVersionBuffer.clear();
    Wait(500);
    m_port.DrainRs232();
    m_state.bolVersionCollecting = true;
    TxCmdToKtr("V ##");
    TxCmdToKtr("MY");
    for (int n = 0; n < 10 && m_state.bolVersionCollecting && m_port.Rs232IsOpen(); ++n) {
        Wait(500);
        m_port.DrainRs232();
    }
    m_state.bolVersionCollecting = false;
    const bool bolRead = ParseVersionAnswer(m_state.strVersionBuffer, m_state);
    // The hint is refreshed even when the answer was not read. "3.6r" and "3.7" sort above "3.6q";
    // "3.6q" and "3.10" do not.
    m_host.UpdateKtrHint();
    // Plain text comparison, as the controller's version names sort. An unread version
    // ("unknown" would sort above any number) shows no button.
    Q_EMIT BeaconButtonVisible(bolRead && m_state.strFirmware > kBeaconFirmware);
}

// Codes 0 to 6: the error state, CMD and the levels AMTOR to PSK31.
bool TKtrCommands::AtHfPromptLevel() const {
    return m_state.bytPrompt <= 6;
}

bool TKtrCommands::CheckTrxLevel() {
    if (AtHfPromptLevel()) {
        return true;
    }
    m_host.ShowStatus(QStringLiteral("[TRX] cmd level no found!"));
    m_host.Beep();
    m_clock.DelayMs(2000);
    m_host.CloseStatus();
    return false;
}

// "7040,5" becomes "7040.5"; no number, infinite, NaN or 30000 and above is dropped silently. The
// last frequency is set for every model, the command sent only for TRX models, with any antenna
// text appended after a blank.
void TKtrCommands::TrxSetQrg(const QString& strKHz) {
    if (!CheckTrxLevel()) {
        return;
    }
    QString strQrg = strKHz.trimmed();
    strQrg.replace(QLatin1Char(','), QLatin1Char('.'));
    bool bolOk = false;
    const double extQrg = strQrg.toDouble(&bolOk);
    if (!bolOk || !std::isfinite(extQrg) || extQrg >= kMaxFrequencyKHz) {
        return;
    }
    m_host.SetLastQrg(strQrg.rightJustified(kQrgWidth, QLatin1Char(' ')));
    if (IsTrxModel(m_state.bytModel)) {
        const QString strAnt = m_host.GetAntForQrg(strQrg).trimmed();
        TxCmdToKtr(QStringLiteral("TRX F ") + strQrg +
                   (strAnt.isEmpty() ? QString() : QLatin1Char(' ') + strAnt));
    }
}

void TKtrCommands::TrxTransparent(const QByteArray& bytData) {
    if (!CheckTrxLevel()) {
        return;
    }
    // The data gets a CR of its own before the framing adds LF CR.
    if (IsTrxModel(m_state.bytModel)) {
        TxCmdToKtr(QByteArray("TRX T ") + bytData + kCr);
    }
}

void TKtrCommands::TrxQueryQrg() {
    if (IsTrxModel(m_state.bytModel) && AtHfPromptLevel()) {
        TxCmdToKtr("TRX F");
    }
}

void TKtrCommands::TrxQueryScan() {
    if (IsTrxModel(m_state.bytModel) && AtHfPromptLevel()) {
        TxCmdToKtr("TRX SCAN");
    }
}

void TKtrCommands::TrxQueryOffset() {
    if (IsTrxModel(m_state.bytModel) && AtHfPromptLevel()) {
        TxCmdToKtr("TRX O");
    }
}

// The level is reset even when nothing is sent; the model code KTR-Amber, not the Amber mode,
// suppresses MYL.
void TKtrCommands::QueryMyLevel() {
    m_state.bytLinkLevel = 0;
    if (m_state.bytModel != kModelAmber && AtHfPromptLevel()) {
        TxCmdToKtr("MYL");
    }
}

// Only returns the bytes. CMD gives "U" or "U 1" with LF CR by Amber mode, level 2 "FEC", others
// one byte of the setting at kChoChr, read from the setup instead of arrCtrlChars.
QByteArray TKtrCommands::TxOnText(int intPrompt) const {
    switch (intPrompt) {
    case 1:
        return m_state.bolAmberMode ? QByteArray("U\n\r") : QByteArray("U 1\n\r");
    case 2:
        return QByteArray("FEC\n\r");
    default:
        return QByteArray(1, char(m_setup.Int(kCtrlCharSettings[kChoChr])));
    }
}
