/*
 * Interprets what the KTR controller reports: status bytes, prompt texts and trimmed command
 * lines, written into the shared TKtrState and passed on to the IKtrEvents interface as displays,
 * sounds, switches and logbook records. InterpretCmdLine learns the model from a banner, then runs
 * every line through three else-if chains, each acting on at most one match. It keeps the previous
 * line, because the link-level answer comes as two lines. Connect lines open a log record and
 * disconnect lines write it, built from the setup's default record with CsvCtrl. Some handlers
 * wait on the clock and send queries back through IKtrLinkCommands.
 */
#include "link/TKtrInterpreter.h"

#include "config/TSetupModel.h"
#include "link/IKtrEvents.h"
#include "link/IKtrLinkCommands.h"
#include "link/KtrMessages.h"
#include "link/KtrTables.h"
#include "link/RxLog.h"
#include "link/TKtrState.h"
#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/TAfuClock.h"

#include <QDir>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Removes blanks and control characters at both ends.
QByteArray TrimCtl(const QByteArray& bytText) {
    // Any byte at or below 0x20 is trimmed; the cast to an unsigned byte keeps bytes 0x80 and
    // above from counting as control characters. For example "\r\n cmd: \r" gives "cmd:", and the
    // input itself is returned when nothing is trimmed.
    qsizetype intStart = 0;
    qsizetype intEnd = bytText.size();
    while (intStart < intEnd && static_cast<std::uint8_t>(bytText[intStart]) <= 0x20) {
        ++intStart;
    }
    while (intEnd > intStart && static_cast<std::uint8_t>(bytText[intEnd - 1]) <= 0x20) {
        --intEnd;
    }
    return (intStart == 0 && intEnd == bytText.size()) ? bytText
                                                       : bytText.mid(intStart, intEnd - intStart);
}

// The text from a 0-based position on, empty when the line is shorter.
QByteArray Rest(const QByteArray& bytLine, qsizetype intPos) {
    // Rest("*** CONNECTED TO DL1ABC", 17) gives "DL1ABC"; a position at or past the end gives an
    // empty text.
    return intPos < bytLine.size() ? bytLine.mid(intPos) : QByteArray();
}

// A number with a decimal point or comma; 0 when it does not parse or is out of any sensible
// range (so that later conversions to integers stay defined).
double ParseNumber(const QByteArray& bytText) {
    // "145,5" becomes "145.5" before parsing. The 1e12 bound keeps values such as qRound64(value *
    // 1000) inside the integer range.
    QByteArray bytNumber = TrimCtl(bytText);
    bytNumber.replace(',', '.');
    bool bolOk = false;
    const double extValue = bytNumber.toDouble(&bolOk);
    return (bolOk && std::isfinite(extValue) && std::fabs(extValue) < 1e12) ? extValue : 0.0;
}

QString Text(const QByteArray& bytText) {
    // Controller bytes are read as Windows-1252 for display.
    return CodePage::Cp1252ToUnicode(bytText);
}

const QColor kColGreen(0, 206, 0);
const QColor kColRed(255, 0, 6);
const QColor kColLightBlue(79, 175, 255);
const QColor kColMaroon(128, 0, 0);
const QColor kColCaptureOn(0, 128, 0);
const QColor kColGray(128, 128, 128);

// When the last frequency shown equals this text, LogEnd leaves the frequency field of the record
// as the default record holds it.
constexpr char kNoTrxCtrl[] = " NO TRX CTRL ";
// Indexed by link level 0..3, e.g. level 2 gives 700; LinkLevel clamps the index to 3.
constexpr std::array<int, 4> kSpeedMaximum{1, 300, 700, 2700};

} // namespace

TKtrInterpreter::TKtrInterpreter(TKtrState& state, IKtrEvents& events, IKtrLinkCommands& commands,
                                 TAfuClock& clock, const TSetupModel& setup, QObject* pParent)
    : QObject(pParent), m_state(state), m_events(events), m_commands(commands), m_clock(clock),
      m_setup(setup) {
    // Each timeout of the connection alert timer queues sound 30 for as long as the timer runs.
    connect(&m_timConAlert, &QTimer::timeout, this, [this] { m_events.AddSound(30); });
}

bool TKtrInterpreter::Collecting() const {
    return m_state.bolVersionCollecting;
}

// The TX flag and mode code are derived from the raw byte, and the status display is refreshed
// before the Amber prompt text is read.
void TKtrInterpreter::HandleStatusByte(std::uint8_t bytStatus) {
    m_state.bytStatus = bytStatus;
    m_bolStatusReceived = true;
    m_state.bolTx = IsTx(bytStatus);
    m_state.bytModeCode = ModeCode(bytStatus);
    ShowKtrStatus();
    // "cmd:" must match exactly; the other levels match on the first seven characters. Text that
    // matches none of them leaves the prompt code as it was.
    if (m_state.bolAmberMode) {
        // The restricted controller names its level only in the prompt text.
        const QByteArray& bytPrompt = m_state.strPromptText;
        const QByteArray bytHead = bytPrompt.left(7);
        if (bytPrompt == "cmd:") {
            m_state.bytPrompt = 1;
        } else if (bytHead == "**-A-**") {
            m_state.bytPrompt = 2;
        } else if (bytHead == "**-M-**") {
            m_state.bytPrompt = 3;
        } else if (bytHead == "**-R-**") {
            m_state.bytPrompt = 4;
        } else if (bytHead == "**-C-**") {
            m_state.bytPrompt = 5;
        }
    }
    // The link level is asked for once per connection, at the second TRAFFIC status.
    if (m_bolHfConnected && m_intTrafficCount < 2 && LinkState(bytStatus) == kLinkTraffic) {
        ++m_intTrafficCount;
        if (m_intTrafficCount == 2) {
            m_commands.QueryMyLevel();
            m_clock.DelayMs(500);
        }
    }
}

// A second byte of CR marks the first byte as the prompt code, which is converted and stripped.
// Converse mode means nothing but CR or CR LF follows, with or without that code byte. For "\r\n"
// the trimmed text is empty, so the result is false. Prompt text is stored even with the port
// closed, but it is shown and true returned only with the port open.
bool TKtrInterpreter::HandlePrompt(const QByteArray& bytText) {
    const qsizetype intSize = bytText.size();
    m_state.bolConverse = bytText == "\r\n" || bytText == "\r" ||
                          (intSize == 3 && bytText[1] == '\r' && bytText[2] == '\n') ||
                          (intSize == 2 && bytText[1] == '\r');
    QByteArray bytPrompt = bytText;
    if (intSize > 1 && bytText[1] == '\r') {
        m_state.bytPrompt = PromptFromByte(static_cast<std::uint8_t>(bytText[0]));
        bytPrompt.remove(0, 1);
    }
    bytPrompt = TrimCtl(bytPrompt);
    if (bytPrompt.isEmpty()) {
        return false;
    }
    m_state.strPromptText = bytPrompt;
    if (!PortOpen()) {
        return false;
    }
    m_events.ShowPromptText(bytPrompt);
    return true;
}

void TKtrInterpreter::ShowKtrStatus() {
    TKtrStatusInfo recInfo;
    // With the port closed or no model known, only the "NO KTR" label is sent, with the record's
    // other fields left at their defaults.
    if (!PortOpen() || m_state.bytModel == 0) {
        recInfo.strModelLabel = QStringLiteral("NO KTR");
        Q_EMIT KtrStatusChanged(recInfo);
        return;
    }
    const bool bolVelmar = m_state.bolVelmarLayout;
    const std::uint8_t bytLink = LinkState(m_state.bytStatus);
    recInfo.bolNoKtr = false;
    recInfo.strModelLabel =
        ModelName(m_state.bytModel, m_events.GetMsg(QString::fromLatin1(kMsgWordUnknown.strEntry),
                                                    QString::fromUtf8(kMsgWordUnknown.strDefault)));
    // 2 while transmitting, 1 while the link is not in standby, 0 in standby.
    recInfo.intRxTxPicture = m_state.bolTx ? 2 : (bytLink != kLinkStby ? 1 : 0);
    recInfo.strLinkState = LinkStateName(m_state.bytStatus);
    // TRAFFIC, IDLE, OVER, SYNCH and STBY are good states.
    const bool bolGood =
        bytLink == 2 || bytLink == 3 || bytLink == 4 || bytLink == 6 || bytLink == kLinkStby;
    recInfo.colLinkState = bolGood ? kColGreen : kColRed;
    recInfo.strMode = ModeName(m_state.bytModeCode, bolVelmar);
    recInfo.strPrompt = PromptName(m_state.bytPrompt, bolVelmar);
    recInfo.colModePrompt = kColLightBlue;
    recInfo.bolConverse = m_state.bolConverse;
    recInfo.bytPrompt = m_state.bytPrompt;
    recInfo.strCaptureLabel = QStringLiteral("CAPTURE");
    const int intChannel = m_events.ActiveChannel();
    // Channels above 11 always show maroon; lower channels show green while their capture records
    // and gray otherwise.
    if (intChannel > 11) {
        recInfo.colCapture = kColMaroon;
    } else if (m_events.CaptureRecording(intChannel)) {
        recInfo.colCapture = kColCaptureOn;
    } else {
        recInfo.colCapture = kColGray;
    }
    Q_EMIT KtrStatusChanged(recInfo);
}

void TKtrInterpreter::InterpretCmdLine(const QByteArray& bytRawLine) {
    const QByteArray bytLine = TrimCtl(bytRawLine);

    // The model is set only while it is still 0, so the first banner recognised fixes it.
    if (m_state.bytModel == 0) {
        const std::uint8_t bytModel = ModelFromBanner(bytLine);
        if (bytModel != 0) {
            m_state.bytModel = bytModel;
            m_events.ShowModelLabel(ModelName(bytModel));
        }
    }

    // Error sounds are suppressed while a version answer is being collected.
    if (bytLine.startsWith("*** ERROR:") && !Collecting()) {
        m_events.AddSound(18);
    }
    if (bytLine == "*** BAD ARGUMENT" && !Collecting()) {
        m_events.AddSound(19);
    }
    if (bytLine == "*** CLR") {
        m_bolAbortAllowed = true;
        m_events.StopFileTx();
    }

    // All three chains see every line; each one acts on its first matching prefix only.
    FirstChain(bytLine);
    MainChain(bytLine);
    ModeChains(bytLine);

    m_bolLineInterpreted = true;
    // Stored after the chains, so LinkLevel compares against the line before the current one.
    m_bytPreviousLine = bytLine;
}

// The switches match on prefixes. "RX CONNECT TYPE: 0" must match the whole line, and only sets
// its flag; nothing here clears it.
void TKtrInterpreter::FirstChain(const QByteArray& bytLine) {
    if (bytLine.startsWith("*** LISTEN-MODE: 0")) {
        m_state.bolListen = false;
        m_events.ShowSwitch(TKtrSwitch::Listen, false);
    } else if (bytLine.startsWith("*** LISTEN-MODE: 1")) {
        m_state.bolListen = true;
        m_events.ShowSwitch(TKtrSwitch::Listen, true);
    } else if (bytLine.startsWith("*** DOVRIX DUPLEX: 0")) {
        m_state.bolDovrixDuplex = false;
        m_events.ShowSwitch(TKtrSwitch::DovrixDuplex, false);
    } else if (bytLine.startsWith("*** DOVRIX DUPLEX: 1")) {
        m_state.bolDovrixDuplex = true;
        m_events.ShowSwitch(TKtrSwitch::DovrixDuplex, true);
    } else if (bytLine == "*** DOVRIX RX CONNECT TYPE: 0") {
        m_bolRxConnectType0 = true;
    }
}

void TKtrInterpreter::MainChain(const QByteArray& bytLine) {
    const bool bolNormal = !m_state.bolVelmarLayout;
    // In the Velmar layout the scan-off, frequency-changed and "TRX FREQUENCY:" lines are ignored,
    // while scan-on is still handled.
    if (bolNormal && bytLine.startsWith("*** TRANSCEIVER SCAN PARAMETER: 0")) {
        ScanOff();
    } else if (bytLine.startsWith("*** TRANSCEIVER SCAN PARAMETER: 1")) {
        ScanOn();
    } else if (bytLine.startsWith("*** DIRECT BOX ACCESS: 0")) {
        m_state.bolBoxAccess = false;
        m_events.ShowSwitch(TKtrSwitch::Box, false);
    } else if (bytLine.startsWith("*** DIRECT BOX ACCESS: 1")) {
        m_state.bolBoxAccess = true;
        m_events.ShowSwitch(TKtrSwitch::Box, true);
    } else if (bytLine.startsWith("*** LINK LEVEL OF ACTUAL/LAST LINK:")) {
        LinkLevel(bytLine);
    } else if (bytLine.startsWith("Mycall: >")) {
        // From the tenth character up to the last one, which closes the call.
        const QByteArray bytCall =
            bytLine.size() > 10 ? TrimCtl(bytLine.mid(9, bytLine.size() - 10)) : QByteArray();
        // For "Mycall: >DL1ABC<" (16 characters) mid(9, 6) gives "DL1ABC". Lines of 10 characters
        // or fewer store an empty call.
        m_state.strMyCall = bytCall;
        m_events.SetMyCall(bytCall);
    } else if (bytLine.startsWith("*** NOW CALLING ")) {
        // "*** NOW CALLING " is 16 characters long; resetting the count lets the level query run
        // again for this attempt.
        m_intTrafficCount = 0;
        m_events.ShowVelmarStatus(QStringLiteral("Calling ") + Text(TrimCtl(Rest(bytLine, 16))));
    } else if (bytLine.startsWith("*** CONNECTED TO ")) {
        // "*** CONNECTED TO " is 17 characters long, so the remainder is the station's call.
        HfConnect(TrimCtl(Rest(bytLine, 17)));
    } else if (bytLine.startsWith(">>> CONNECTED AT ")) {
        AmtorConnect(bytLine);
    } else if (bytLine.startsWith("*** NO RESPONSE")) {
        m_events.AddSound(22);
        VelmarStatusCaption();
    } else if (bytLine.startsWith("*** DISCONNECTED")) {
        HfDisconnect(false);
    } else if (bytLine.startsWith("*** TIMEOUT - DISCONNECTED")) {
        HfDisconnect(true);
    } else if (bytLine.startsWith("*** STBY >>")) {
        // The log entry stays open; the next connect writes it.
        StopConnectionAlert();
        SetHfConnected(false);
        VelmarStatusCaption();
    } else if ((bytLine.startsWith("CHN ") && (bytLine.mid(6, 17) == "-    CONNECTED to" ||
                                               bytLine.mid(7, 17) == "-    CONNECTED to")) ||
               bytLine.startsWith("CHN 0")) {
        // "CHN 1 -    CONNECTED to ..." has its dash at index 6, and a two-digit channel moves it
        // to index 7. Every line starting with "CHN 0" is taken as well.
        ChannelConnect(bytLine);
    } else if (bytLine.startsWith("TRX FREQUENCY OFFSET:")) {
        RepeaterOffset(bytLine);
    } else if (bolNormal && (bytLine.startsWith("*** TRX FREQUENCY CHANGED") ||
                             bytLine.startsWith("*** TRX SWITCHED TO CHANNEL"))) {
        // Waits 250 ms after the change report before asking for the new frequency.
        m_clock.DelayMs(250);
        m_commands.TrxQueryQrg();
    } else if (bolNormal && bytLine.startsWith("TRX FREQUENCY: ")) {
        FrequencyDisplay(bytLine);
    } else if (bytLine.startsWith("$GPRMC")) {
        m_events.AddSound(12);
    }
}

void TKtrInterpreter::ModeChains(const QByteArray& bytLine) {
    if (m_state.bytPrompt == 6) {
        if (bytLine.startsWith("*** SQUELCH: OFF")) {
            m_events.ShowHfButton(THfButton::Psk31Squelch, false, QString());
        } else if (bytLine.startsWith("*** SQUELCH: ON")) {
            m_events.ShowHfButton(THfButton::Psk31Squelch, true, QString());
        } else if (bytLine.startsWith("*** NET: OFF")) {
            m_events.ShowHfButton(THfButton::Psk31Net, false, QString());
        } else if (bytLine.startsWith("*** NET: ON")) {
            m_events.ShowHfButton(THfButton::Psk31Net, true, QString());
        } else if (bytLine.startsWith("*** PSK31-Mode:  DBPSK")) {
            m_events.ShowHfButton(THfButton::Psk31Betriebsart, false, QStringLiteral("DB"));
        }
    }
    // This chain runs whatever the prompt level.
    if (bytLine.startsWith("*** PSK31-Mode:  DQPSK")) {
        m_events.ShowHfButton(THfButton::Psk31Betriebsart, true, QStringLiteral("DQ"));
    } else if (bytLine.startsWith("*** PSK31-Mode:  inverted DQPSK")) {
        m_events.ShowHfButton(THfButton::Psk31Betriebsart, true, QStringLiteral("inv. DQ"));
    }
    if (m_state.bytPrompt == 5) {
        if (bytLine.startsWith("FIX-SPEED MODE -")) {
            m_events.ShowHfButton(THfButton::CwAuto, false, QString());
        } else if (bytLine.startsWith("AUTO-SPEED MODE -")) {
            m_events.ShowHfButton(THfButton::CwAuto, true, QString());
        }
    }
}

// Scan state 0 is unknown, 1 on and 2 off. The off sound plays only on a change from on or
// unknown, so repeated off reports stay silent. Resetting the level state to 0 makes the next
// CheckMyLevelProfile load the level-2 profile.
void TKtrInterpreter::ScanOff() {
    if (m_intScanState == 1 || m_intScanState == 0) {
        m_events.AddSound(15);
    }
    m_state.bolScan = false;
    m_events.ShowSwitch(TKtrSwitch::Scan, false);
    m_commands.TrxQueryQrg();
    m_events.ShowScanDisplay(false);
    m_intScanState = 2;
    m_intMyLevelState = 0;
}

// The on sound plays only on a change from off or unknown.
void TKtrInterpreter::ScanOn() {
    if (m_intScanState == 2 || m_intScanState == 0) {
        m_events.AddSound(14);
    }
    m_state.bolScan = true;
    m_events.ShowSwitch(TKtrSwitch::Scan, true);
    m_events.ShowScanDisplay(true);
    m_intScanState = 1;
}

void TKtrInterpreter::LinkLevel(const QByteArray& bytLine) {
    // The answer to "MYL" is a pair: the highest possible level, then the actual one.
    const QByteArray& bytPrevious = m_bytPreviousLine;
    // Index 36 is the digit after "*** LINK LEVEL OF ACTUAL/LAST LINK: "; any other character
    // keeps the previous level.
    if (bytLine.size() > 36 && bytLine[36] >= '0' && bytLine[36] <= '3') {
        m_state.bytLinkLevel = static_cast<std::uint8_t>(bytLine[36] - '0');
    }
    const bool bolL3 = bytPrevious == "*** HIGHEST POSSIBLE DOVRIX LINK LEVEL: 3";
    m_state.bolDovrixL3 = bolL3;
    m_events.ShowSwitch(TKtrSwitch::DovrixL3, bolL3);
    m_bolMyLevelRequest = true;
    // Index 40 is the digit after "*** HIGHEST POSSIBLE DOVRIX LINK LEVEL: ". For example, highest
    // 2 with actual 3 is capped to 2, giving a speed maximum of 700. Highest '3' leaves the level
    // unchanged.
    if (bytPrevious.size() > 40) {
        const char chrLimit = bytPrevious[40];
        if (chrLimit == '1' && m_state.bytLinkLevel > 1) {
            m_state.bytLinkLevel = 1;
        } else if (chrLimit == '2' && m_state.bytLinkLevel > 2) {
            m_state.bytLinkLevel = 2;
        } else if (chrLimit == '0') {
            m_state.bytLinkLevel = 0;
        }
    }
    m_events.SetSpeedMaximum(kSpeedMaximum[qMin<int>(m_state.bytLinkLevel, 3)]);
    // A "*** BAD ARGUMENT" just before the answer means the level request was refused, and an
    // error box is shown.
    if (bytPrevious == "*** BAD ARGUMENT") {
        m_events.ShowErrorBox(m_events.GetMsg(QString::fromLatin1(kMsgErrNoL3Support.strEntry),
                                              QString::fromUtf8(kMsgErrNoL3Support.strDefault)));
    }
}

bool TKtrInterpreter::TakeMyLevelRequest() {
    // Returns the flag set by LinkLevel and clears it, so each answer is reported once.
    return std::exchange(m_bolMyLevelRequest, false);
}

void TKtrInterpreter::CheckMyLevelProfile() {
    // During initialisation the check is only marked as deferred, and must be called again
    // afterwards.
    if (m_state.bolInitRunning) {
        m_bolMyLevelDeferred = true;
        return;
    }
    m_bolMyLevelDeferred = false;
    if (m_state.bolVelmarLayout) {
        return;
    }
    // Level 3 is loaded once on entering L3. Level 2 is loaded on leaving L3 or when the state is
    // 0, which is its start value and the value after scan off. Either way, repeated calls in the
    // same state load nothing.
    if (m_state.bolDovrixL3 && m_intMyLevelState != 3) {
        m_events.AddSound(17);
        LoadMyLevelProfile(QStringLiteral("VeskaMylevel3.ini"));
        m_intMyLevelState = 3;
        m_events.CloseStatusMessage();
    } else if ((!m_state.bolDovrixL3 && m_intMyLevelState == 3) || m_intMyLevelState == 0) {
        m_events.AddSound(16);
        LoadMyLevelProfile(QStringLiteral("VeskaMylevel2.ini"));
        m_intMyLevelState = 2;
        m_events.CloseStatusMessage();
    }
}

void TKtrInterpreter::LoadMyLevelProfile(const QString& strFile) {
    // Without a setup folder no profile is loaded; when several files match, the first is used.
    if (m_strSetupFolder.isEmpty()) {
        return;
    }
    // File names are matched without regard to letter case.
    const QDir dirSetup(m_strSetupFolder);
    const QStringList strlFound =
        dirSetup.entryList(QStringList{strFile}, QDir::Files | QDir::Readable);
    if (strlFound.isEmpty()) {
        qCDebug(lcLinkRx) << strFile << "not in" << m_strSetupFolder;
        return;
    }
    m_events.LoadIniToKtr(dirSetup.filePath(strlFound.first()));
}

void TKtrInterpreter::HfConnect(const QByteArray& bytCall) {
    // The call reaches the QSO fields through the callbook before LogGo reads field 0 from them.
    // Connected is set only after the 1 s wait, so TRAFFIC statuses in that wait are not counted.
    m_intTrafficCount = 0;
    m_events.AbortAutoCq();
    m_events.ShowVelmarStatus(QStringLiteral("Connected to ") + Text(bytCall));
    m_events.ConnectAnnouncement(bytCall, 1);
    m_events.FillQsoFromCallbook(bytCall);
    m_commands.TrxQueryQrg();
    m_clock.DelayMs(1000);
    m_events.ClearBlockRxLine();
    SetHfConnected(true);
    LogGo();
    StartConnectionAlert();
}

void TKtrInterpreter::AmtorConnect(const QByteArray& bytLine) {
    // ">>> CONNECTED AT " is 17 characters long. No call is known here, and unlike HfConnect the
    // traffic count is not reset.
    m_events.ShowVelmarStatus(QStringLiteral("Connected at ") + Text(TrimCtl(Rest(bytLine, 17))));
    m_events.ConnectAnnouncement(QByteArray(), 2);
    m_events.AbortAutoCq();
    m_clock.DelayMs(500);
    m_commands.TrxQueryQrg();
    SetHfConnected(true);
    LogGo();
    StartConnectionAlert();
}

void TKtrInterpreter::HfDisconnect(bool bolTimeout) {
    // The sounds, log end and alert stop happen only when connected; TX is aborted and the
    // transfer statistics are stopped in every case.
    if (m_bolHfConnected) {
        if (bolTimeout) {
            m_events.AddSound(22);
        }
        m_events.AddSound(11);
        LogEnd();
        StopConnectionAlert();
        SetHfConnected(false);
    }
    m_events.AbortTx(false);
    m_events.StopTransferStats();
    VelmarStatusCaption();
}

void TKtrInterpreter::ChannelConnect(const QByteArray& bytLine) {
    // The HF channel line is turned into "*** CONNECTED TO call" and interpreted again, so the
    // full HF connect path runs. With fewer than four blanks the call is empty but the connect
    // still runs. The inner call sets the previous line too, but the outer call overwrites it with
    // this line.
    if (bytLine.startsWith("CHN 0")) {
        // The HF channel: the call follows the fourth blank.
        qsizetype intPos = -1;
        for (int n = 0; n < 4; ++n) {
            intPos = bytLine.indexOf(' ', intPos + 1);
            if (intPos < 0) {
                break;
            }
        }
        QByteArray bytCall;
        if (intPos >= 0) {
            bytCall = bytLine.mid(intPos + 1);
            const qsizetype intBlank = bytCall.indexOf(' ');
            if (intBlank >= 0) {
                bytCall.truncate(intBlank);
            }
            bytCall = TrimCtl(bytCall);
        }
        InterpretCmdLine(QByteArray("*** CONNECTED TO ") + bytCall);
        return;
    }
    // The channel number sits between the first blank and the following dash, and is 0 when no
    // dash follows. The call is taken from index 23 (24 for channels of 10 and up) up to but not
    // including the last character, trimmed and cut at its first blank.
    const qsizetype intBlank = bytLine.indexOf(' ');
    const qsizetype intDash = bytLine.indexOf('-', intBlank + 1);
    const int intChannel =
        intDash > intBlank ? TrimCtl(bytLine.mid(intBlank + 1, intDash - intBlank - 1)).toInt() : 0;
    const qsizetype intFrom = intChannel >= 10 ? 24 : 23;
    QByteArray bytCall;
    if (bytLine.size() - 1 > intFrom) {
        bytCall = TrimCtl(bytLine.mid(intFrom, bytLine.size() - 1 - intFrom));
        const qsizetype intCut = bytCall.indexOf(' ');
        if (intCut >= 0) {
            bytCall.truncate(intCut);
        }
    }
    m_events.ShowForLinkInfo(intChannel, QByteArray("*** connected to ") + bytCall);
    m_events.SetRxImage(intChannel);
}

void TKtrInterpreter::RepeaterOffset(const QByteArray& bytLine) {
    // The first 21 characters are "TRX FREQUENCY OFFSET:", and the last four are dropped. If
    // "-0,600" remains, the offset is a decrease of qRound64(0.6 * 1000) = 600.
    QByteArray bytOffset = Rest(bytLine, 21);
    bytOffset.chop(4);
    bytOffset = TrimCtl(bytOffset);
    const bool bolDecrease = bytOffset.startsWith('-');
    if (bolDecrease) {
        bytOffset.remove(0, 1);
    }
    const qint64 intHz = qRound64(ParseNumber(bytOffset) * 1000.0);
    m_events.SetRepeaterOffset(bolDecrease, intHz);
}

void TKtrInterpreter::FrequencyDisplay(const QByteArray& bytLine) {
    // The first 15 characters are "TRX FREQUENCY: ", and the last four are dropped. "7050,5"
    // becomes " 7050.500", padded to 9 characters; text that does not parse shows "    0.000".
    QByteArray bytQrg = Rest(bytLine, 15);
    bytQrg.chop(4);
    QString strQrg = QString::asprintf("%5.3f", ParseNumber(bytQrg));
    strQrg.replace(QLatin1Char(','), QLatin1Char('.'));
    m_events.SetLastQrg(strQrg.rightJustified(9, QLatin1Char(' ')));
}

void TKtrInterpreter::VelmarStatusCaption() {
    m_events.ShowVelmarStatus(m_state.bolScan ? QStringLiteral("SCANNER ON!")
                                              : QStringLiteral("STANDBY"));
}

void TKtrInterpreter::SetHfConnected(bool bolConnected) {
    // Emits only on a real change.
    if (m_bolHfConnected != bolConnected) {
        m_bolHfConnected = bolConnected;
        Q_EMIT HfConnectedChanged(bolConnected);
    }
}

void TKtrInterpreter::StartConnectionAlert() {
    // The repeating connection alert runs in the Velmar layout only.
    if (m_state.bolVelmarLayout) {
        m_clock.StartTimer(m_timConAlert, kConAlertMs);
    }
}

void TKtrInterpreter::LogGo() {
    // A record still open is written first, so a new connect does not lose it. The lamp's second
    // argument is the negated setup value "Flash".
    if (m_recLog.bolOpen) {
        LogEnd();
    }
    m_recLog.bolOpen = true;
    m_events.ShowLogLamp(true, !m_setup.Bool({kKeySetup, "Flash"}));
    m_events.AddSound(20);
    m_recLog.strCall = m_events.HfQsoField(0).trimmed();
    m_recLog.dtStart = m_clock.NowUtc();
    m_recLog.strMode =
        OperatingModeText(m_state.bytPrompt, m_state.bytModeCode, m_state.bolVelmarLayout)
            .toUpper();
}

void TKtrInterpreter::LogEnd() {
    // The lamp goes off even when the record is dropped for an empty call, which plays no sound
    // and writes nothing.
    if (!m_recLog.bolOpen) {
        return;
    }
    m_recLog.bolOpen = false;
    m_events.ShowLogLamp(false, false);
    if (m_recLog.strCall.isEmpty()) {
        return;
    }
    m_events.AddSound(21);
    m_recLog.timEnd = m_clock.NowUtc().time();

    // Fields of the setup's default record are overwritten: call, start date dd.MM.yyyy, start and
    // end hh:mm, frequency, mode.
    QString strRecord = m_setup.Text({kKeyLBook, "LBookDefault"});
    strRecord = CsvCtrl::SetField(0, strRecord, m_recLog.strCall);
    strRecord = CsvCtrl::SetField(1, strRecord,
                                  m_recLog.dtStart.date().toString(QStringLiteral("dd.MM.yyyy")));
    strRecord =
        CsvCtrl::SetField(2, strRecord, m_recLog.dtStart.time().toString(QStringLiteral("hh:mm")));
    strRecord = CsvCtrl::SetField(3, strRecord, m_recLog.timEnd.toString(QStringLiteral("hh:mm")));
    const QString strQrg = m_events.LastQrg();
    if (strQrg != QLatin1String(kNoTrxCtrl)) {
        strRecord = CsvCtrl::SetField(4, strRecord, strQrg.trimmed());
    }
    QString strMode = m_recLog.strMode;
    if (strMode == QLatin1String("DOVRIX-ARQ")) {
        // "DOVRIX-ARQ" at link level 2 becomes "DOVRIX2-ARQ"; the level is clamped to 9 so that
        // one digit is inserted.
        strMode.insert(6, QChar(u'0' + qMin<int>(m_state.bytLinkLevel, 9)));
    }
    strRecord = CsvCtrl::SetField(5, strRecord, strMode.trimmed());
    // Only QSO fields that hold text are copied, so empty ones keep the default record's values.
    for (const int intField : {6, 7, 12, 13, 14}) {
        const QString strValue = m_events.HfQsoField(intField).trimmed();
        if (!strValue.isEmpty()) {
            strRecord = CsvCtrl::SetField(intField, strRecord, strValue);
        }
    }
    m_events.AddLogRecord(strRecord);
}
