/*
 * Simulates a serial radio controller on the pseudo-terminal kept by TKtrPty. Bytes from the
 * program arrive in OnData and are split into flow-control bytes, status requests, ESC-framed
 * commands and raw text. Commands pass through Execute to the scripted rules or to Interpret,
 * whose answers go out through OutLine and OutPrompt. Text typed in data mode collects in a
 * transmit buffer that a timer drains at the line rate and echoes back, with XOFF/XON holding the
 * program back at the buffer limits. The link state moves through StartCall, LinkUp and LinkDown,
 * and in terminal mode each output unit carries channel bytes, sent only when m_chrOutChannel
 * changes.
 */
#include "ktrsim/TKtrSimulator.h"

#include "ktrsim/TKtrCommandTable.h"
#include "ktrsim/TKtrPty.h"

#include <QTimer>
#include <QtGlobal>
#include <cctype>
#include <cmath>

namespace {

// These are the bytes that frame the terminal-mode stream. ESC starts a command from the program,
// and the status marker both requests a status from the program and precedes the status byte we
// send. Bytes 0x01..0x06 select the channel of what follows.
constexpr char kEsc = 0x1B;
constexpr char kStatusMarker = 0x1E;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr char kChnCommand = 0x01;
constexpr char kChnHfRx = 0x02;
constexpr char kChnHfEcho = 0x03;
constexpr char kChnPrompt = 0x04;
constexpr char kChnMessage = 0x05;
constexpr char kChnPacket = 0x06;

// Bounds of what the simulator keeps of the program's input.
constexpr qsizetype kMaxCommandLength = 1024;
// A typed line at a prompt is cut at this length, and characters after it are dropped.
constexpr qsizetype kMaxRawLineLength = 256;
// Bytes typed for transmission beyond this size are dropped.
constexpr qsizetype kMaxTxBuffer = 64 * 1024;
// Passing this limit drops the oldest half of the kept text, as done in OnData.
constexpr qsizetype kMaxReceivedText = 1024 * 1024;
// Past this count the oldest recorded command is dropped for each new one.
constexpr qsizetype kMaxCommands = 100000;

// Unscaled intervals.
constexpr int kTxTickMs = 100;
// This is the interval at which the status pair is repeated while a link is connected, before the
// time scale is applied.
constexpr int kLinkStatusMs = 2000;

// One entry per model letter. bolRadio gates the radio level and TRX commands, and bolTwoPrPorts
// picks the modem field of the "##" version answer.
struct TModelRec {
    char chrLetter;
    const char* strName;
    bool bolRadio;
    bool bolTwoPrPorts;
};

const TModelRec g_arrModels[] = {
    {'X', "KTR", false, false},       {'A', "KTR-Birch", true, true},
    {'C', "KTR-Cedar", false, false}, {'B', "KTR-Ember", true, true},
    {'D', "KTR-Delta", false, false}, {'E', "KTR-Fjord", true, false},
    {'F', "KTR-Heron", true, false},  {'T', "KTR-Iris", true, false},
    {'I', "KTR-Kite", true, false},   {'H', "KTR-Jade", true, false},
    {'L', "KTR-Garnet", true, false},
};

// Compares against the upper-cased letter, so 'a' finds the same entry as 'A'. It returns null for
// a letter not in the table, which is how SetModelLetter refuses it.
const TModelRec* FindModel(QChar chrLetter) {
    for (const TModelRec& recModel : g_arrModels) {
        if (QLatin1Char(recModel.chrLetter) == chrLetter.toUpper()) {
            return &recModel;
        }
    }
    return nullptr;
}

// Bytes that frame the stream and therefore cannot be payload.
bool IsFramingByte(char chrByte) {
    const auto bytValue = static_cast<quint8>(chrByte);
    // The set covers 0x00..0x06, XON, XOFF and the status marker. ESC (0x1B) is not part of it.
    return bytValue <= 0x06 || bytValue == 0x11 || bytValue == 0x13 || bytValue == 0x1E;
}

// Removes framing bytes from injected text so that it cannot switch channels or insert a status
// pair. For example, "A\x02B" becomes "AB".
QByteArray Payload(const QByteArray& strText) {
    QByteArray strOut;
    strOut.reserve(strText.size());
    for (const char chrByte : strText) {
        if (!IsFramingByte(chrByte)) {
            strOut.append(chrByte);
        }
    }
    return strOut;
}

// Splits "WORD rest" into the word and the trimmed rest.
void SplitWord(const QByteArray& strText, QByteArray& strWord, QByteArray& strRest) {
    // For "  F 7040.0  ANT2 " the word is "F" and the rest is "7040.0  ANT2"; the inner blanks of
    // the rest are kept.
    const QByteArray strTrim = strText.trimmed();
    qsizetype intEnd = 0;
    while (intEnd < strTrim.size() && !std::isspace(static_cast<unsigned char>(strTrim[intEnd]))) {
        ++intEnd;
    }
    strWord = strTrim.left(intEnd);
    strRest = strTrim.mid(intEnd).trimmed();
}

// On failure intValue is left untouched, so callers may keep their own default.
bool ParseInt(const QByteArray& strText, int intMin, int intMax, int& intValue) {
    bool bolOk = false;
    const int intParsed = strText.trimmed().toInt(&bolOk);
    if (!bolOk || intParsed < intMin || intParsed > intMax) {
        return false;
    }
    intValue = intParsed;
    return true;
}

bool ParseKhz(const QByteArray& strText, double& extValue) {
    QByteArray strNumber = strText.trimmed();
    // Accepts a decimal comma, so "7040,5" parses as 7040.5. Infinite and NaN results are refused.
    strNumber.replace(',', '.');
    bool bolOk = false;
    const double extParsed = strNumber.toDouble(&bolOk);
    if (!bolOk || !std::isfinite(extParsed)) {
        return false;
    }
    extValue = extParsed;
    return true;
}

QByteArray Digit(int intValue) {
    return QByteArray::number(intValue);
}

} // namespace

TKtrSimulator::TKtrSimulator(QObject* parent)
    : QObject(parent), m_pPty(new TKtrPty(this)), m_pTimCall(new QTimer(this)),
      m_pTimTx(new QTimer(this)), m_pTimStatus(new QTimer(this)), m_pTimTraffic(new QTimer(this)) {
    bool bolOk = false;
    // VESKA_TIME_SCALE multiplies every interval. A value that does not parse, or is not positive
    // and finite, leaves m_extScale as it was.
    const double extScale = qEnvironmentVariable("VESKA_TIME_SCALE").toDouble(&bolOk);
    if (bolOk && extScale > 0.0 && std::isfinite(extScale)) {
        m_extScale = extScale;
    }
    connect(m_pPty, &TKtrPty::DataReceived, this, &TKtrSimulator::OnData);
    m_pTimCall->setSingleShot(true);
    connect(m_pTimCall, &QTimer::timeout, this, &TKtrSimulator::CompleteCall);
    connect(m_pTimTx, &QTimer::timeout, this, &TKtrSimulator::OnTxTick);
    connect(m_pTimTraffic, &QTimer::timeout, this, &TKtrSimulator::OnTrafficTick);
    // Repeats the status pair while connected, so the program sees the link state without asking
    // for it.
    connect(m_pTimStatus, &QTimer::timeout, this, [this] {
        if (m_enuLink == lkConnected) {
            OutStatus();
        }
    });
    // Applies the scale to the three repeating timers. The call timer gets its scaled delay when
    // it is started in StartCall.
    SetTimeScale(m_extScale);
}

TKtrSimulator::~TKtrSimulator() = default;

bool TKtrSimulator::Open() {
    // A newly opened port has no channel selected yet, so the next framed unit sends its channel
    // byte.
    m_chrOutChannel = 0;
    return m_pPty->Open();
}

bool TKtrSimulator::IsOpen() const {
    return m_pPty->IsOpen();
}

QString TKtrSimulator::SlavePath() const {
    return m_pPty->SlavePath();
}

QString TKtrSimulator::ErrorString() const {
    return m_pPty->ErrorString();
}

void TKtrSimulator::Hangup() {
    // Stops the timers and forgets the link without any output, then closes the pty. The program
    // sees the device vanish rather than a disconnect message.
    m_pTimCall->stop();
    m_pTimTx->stop();
    m_pTimStatus->stop();
    m_enuLink = lkNone;
    m_pPty->Close();
}

bool TKtrSimulator::SetModelLetter(QChar chrLetter) {
    if (!FindModel(chrLetter)) {
        return false;
    }
    // The letter is stored upper-cased, matching how FindModel compares.
    m_chrModel = chrLetter.toUpper();
    return true;
}

QString TKtrSimulator::ModelName() const {
    if (m_bolAmber) {
        return QStringLiteral("KTR-Amber");
    }
    return QString::fromLatin1(FindModel(m_chrModel)->strName);
}

bool TKtrSimulator::HasRadio() const {
    return !m_bolAmber && FindModel(m_chrModel)->bolRadio;
}

bool TKtrSimulator::HasLevel(int intLevel) const {
    if (m_bolAmber) {
        // This model offers only the levels from plCmd to plCw.
        return intLevel >= plCmd && intLevel <= plCw;
    }
    // Other models offer every level except the radio level, which needs a model with a radio.
    return intLevel != plTrx || HasRadio();
}

void TKtrSimulator::SetTimeScale(double extScale) {
    // An invalid scale keeps the old one, but the intervals are still recomputed from it.
    if (extScale > 0.0 && std::isfinite(extScale)) {
        m_extScale = extScale;
    }
    m_pTimTx->setInterval(RealMs(kTxTickMs));
    m_pTimTraffic->setInterval(RealMs(kTxTickMs));
    m_pTimStatus->setInterval(RealMs(kLinkStatusMs));
}

void TKtrSimulator::SetLineRate(int intCharsPerSecond) {
    // Converts the rate into characters per 100 ms tick: 300 chars/s gives 30 per tick. Rates
    // below 10 would give 0 and are raised to 1.
    m_intCharsPerTick = qMax(1, intCharsPerSecond * kTxTickMs / 1000);
}

void TKtrSimulator::SetTxBufferLimits(int intHigh, int intLow) {
    m_intTxHigh = qMax(1, intHigh);
    // The low mark always stays below the high mark. For example, (100, 200) gives high 100 and
    // low 99, while a high of 0 becomes 1 with low 0.
    m_intTxLow = qBound(0, intLow, m_intTxHigh - 1);
}

int TKtrSimulator::RealMs(int intMs) const {
    if (intMs <= 0) {
        return 0;
    }
    // Scaled time, rounded up. 100 ms at scale 0.001 is 0.1, which rounds up to 1. Any positive
    // input yields at least 1 ms, and the result is capped at the int maximum.
    const double extReal = std::ceil(intMs * m_extScale);
    return extReal < 1.0 ? 1 : static_cast<int>(qMin(extReal, 2147483647.0));
}

quint8 TKtrSimulator::PromptByte(int intLevel) {
    // The table is indexed from plCmd. A level outside plCmd..plFax gets 0x20, the same byte as
    // plCmd.
    static const quint8 arrBytes[] = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                      0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0};
    if (intLevel < plCmd || intLevel > plFax) {
        return 0x20;
    }
    return arrBytes[intLevel - plCmd];
}

quint8 TKtrSimulator::StatusByte() const {
    // The state fills bits 0..2, the mode fills bits 4..6, and transmitting adds 0x88. For
    // example, state 2 with mode 3 while transmitting gives 0x02|0x30|0x88 = 0xBA.
    return static_cast<quint8>((m_enuState & 0x07) | ((m_enuMode & 0x07) << 4) |
                               (m_bolTx ? 0x88 : 0x00));
}

QByteArray TKtrSimulator::Frequency() const {
    // Always three decimals, so 7040.5 becomes "7040.500".
    return QByteArray::number(m_extQrg, 'f', 3);
}

bool TKtrSimulator::IsConverse() const {
    // Converse mode covers every link state, including calling and broadcast, and it suppresses
    // the prompt text.
    return m_enuLink != lkNone;
}

void TKtrSimulator::ClearReceived() {
    // Clears only what was recorded from the program; rules, settings and the link are kept.
    m_lisCommands.clear();
    m_strReceivedText.clear();
    m_intStatusRequests = 0;
    m_intAutobauds = 0;
}

// ---------------------------------------------------------------------------------------------
// Scripting

void TKtrSimulator::When(const QString& strPattern, const QByteArray& strAnswer) {
    // Anchored and case-insensitive, so "mycall.*" matches the whole line "MYCALL X" but not "x
    // mycall". An invalid pattern is still stored and never matches.
    const QRegularExpression rexPattern(QRegularExpression::anchoredPattern(strPattern),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!rexPattern.isValid()) {
        qWarning("ktrsim: invalid rule pattern %s", qPrintable(strPattern));
    }
    m_lisRules.append({rexPattern, strAnswer});
}

void TKtrSimulator::Inject(const QByteArray& strBytes) {
    Send(strBytes);
    // The program's channel is unknown now: the next unit names its channel again.
    m_chrOutChannel = 0;
}

void TKtrSimulator::InjectCommandLine(const QByteArray& strLine) {
    // Shown as a line on the command channel after its framing bytes are removed.
    OutLine(Payload(strLine));
}

void TKtrSimulator::InjectMessage(const QByteArray& strText) {
    const QByteArray strPayload = Payload(strText);
    // In terminal mode the message channel byte goes first, but only when another channel was used
    // last.
    Send(m_bolTerminal ? Switch(kChnMessage) + strPayload : strPayload);
}

void TKtrSimulator::InjectHfText(const QByteArray& strText) {
    const QByteArray strPayload = Payload(strText);
    Send(m_bolTerminal ? Switch(kChnHfRx) + strPayload : strPayload);
}

void TKtrSimulator::InjectPacket(int intChannel, char chrFrameType, const QByteArray& strText) {
    OutPacket(intChannel, chrFrameType, Payload(strText));
}

void TKtrSimulator::InjectMonitorFrame(int intPort, const QByteArray& strFrom,
                                       const QByteArray& strTo, const QByteArray& strVia,
                                       const QByteArray& strInfo) {
    // Port 0 leaves out the port prefix. Port 2 from A to B gives "2:fm A to B ctl UI pid F0"
    // followed by CR, with " via ..." inserted when a via path is given.
    QByteArray strHeader = intPort > 0 ? Digit(intPort) + ":fm " : QByteArray("fm ");
    strHeader += strFrom + " to " + strTo;
    if (!strVia.trimmed().isEmpty()) {
        strHeader += " via " + strVia.trimmed();
    }
    strHeader += " ctl UI pid F0\r";
    // Header and info go to monitor channel 0 as two separate units with different frame types.
    OutPacket(0, kPrTypeMonHeader, Payload(strHeader));
    OutPacket(0, kPrTypeMonInfo, Payload(strInfo) + '\r');
}

void TKtrSimulator::Connect(const QByteArray& strCall) {
    // Ignored while any link exists or when no call is given. Otherwise the link comes up at once
    // with us receiving, and it is an AMTOR link only when the program is on the AMTOR level.
    const QByteArray strPartner = strCall.trimmed().toUpper();
    if (m_enuLink != lkNone || strPartner.isEmpty()) {
        return;
    }
    LinkUp(strPartner, m_intLevel == plAmtor, false);
}

void TKtrSimulator::Disconnect() {
    if (m_enuLink != lkNone) {
        // Passing true makes LinkDown draw a fresh prompt after the disconnect line, since no
        // command answer will follow.
        LinkDown(true);
    }
}

void TKtrSimulator::SendStatus() {
    OutStatus();
}

// ---------------------------------------------------------------------------------------------
// Input

void TKtrSimulator::OnData(const QByteArray& strData) {
    // XON/XOFF, the status marker and ESC act wherever they appear, even inside a command. Every
    // other byte extends the command being read or counts as raw text.
    QByteArray strText;
    for (const char chrByte : strData) {
        if (chrByte == kXon || chrByte == kXoff) {
            // The program's own flow control.
            m_pPty->SetOutputPaused(chrByte == kXoff);
        } else if (chrByte == kStatusMarker) {
            OnStatusRequest();
        } else if (chrByte == kEsc) {
            // A new ESC drops any partly read command and starts over.
            m_bolInCommand = true;
            m_strCommand.clear();
        } else if (m_bolInCommand) {
            OnCommandByte(chrByte);
        } else {
            // Only raw text is gathered, and it is reported once per call as a single
            // TextReceived.
            strText.append(chrByte);
            OnRawByte(chrByte);
        }
    }
    if (!strText.isEmpty()) {
        // If the new text would pass 1 MiB, the oldest half is dropped first. For example, with 1
        // MiB kept and 10 bytes arriving, the oldest 512 KiB go.
        if (m_strReceivedText.size() + strText.size() > kMaxReceivedText) {
            m_strReceivedText.remove(0, m_strReceivedText.size() / 2);
        }
        m_strReceivedText += strText;
        Q_EMIT TextReceived(strText);
    }
}

void TKtrSimulator::OnCommandByte(char chrByte) {
    // Bytes are collected until a CR. After 1024 of them, further bytes are dropped, but the
    // command still ends at its CR.
    if (chrByte != '\r') {
        if (m_strCommand.size() < kMaxCommandLength) {
            m_strCommand.append(chrByte);
        }
        return;
    }
    // An ESC followed directly by CR is an autobaud request rather than a command.
    if (m_strCommand.isEmpty()) {
        m_bolInCommand = false;
        OnAutobaud();
        return;
    }
    // A command ends with LF CR. Transparent radio data may hold a CR of its own.
    if (!m_strCommand.endsWith('\n') && m_strCommand.toUpper().startsWith("TRX T ")) {
        // For "TRX T" data the CR is kept as data, and the command goes on until a CR follows an
        // LF.
        m_strCommand.append(chrByte);
        return;
    }
    QByteArray strLine = m_strCommand;
    m_bolInCommand = false;
    m_strCommand.clear();
    // The closing LF or LFs are removed before the line is run.
    while (strLine.endsWith('\n')) {
        strLine.chop(1);
    }
    if (!strLine.isEmpty()) {
        Execute(strLine);
    }
}

void TKtrSimulator::OnRawByte(char chrByte) {
    if (m_intLevel == plPac) {
        // Text for the selected packet-radio channel: taken, not shown back.
        return;
    }
    // In data mode, raw bytes are text to transmit rather than a command line.
    if (IsDataMode()) {
        OnDataByte(chrByte);
        return;
    }
    // At a command prompt a typed line is a command.
    if (chrByte == '\r') {
        OnRawLine();
    } else if (chrByte == '\b') {
        // Backspace removes the last collected character, and does nothing on an empty line.
        m_strRawLine.chop(1);
    } else if (static_cast<quint8>(chrByte) >= 0x20 && m_strRawLine.size() < kMaxRawLineLength) {
        m_strRawLine.append(chrByte);
    }
}

void TKtrSimulator::OnRawLine() {
    const QByteArray strLine = m_strRawLine.trimmed();
    m_strRawLine.clear();
    // An empty line only draws a new prompt, unless the simulator is silent.
    if (strLine.isEmpty()) {
        if (!m_bolSilent) {
            OutPrompt();
        }
        return;
    }
    Execute(strLine);
}

bool TKtrSimulator::IsDataMode() const {
    // Raw text is data whenever any link exists, or when the current level takes keyboard text.
    return m_enuLink != lkNone || IsKeyboardLevel();
}

void TKtrSimulator::OnDataByte(char chrByte) {
    const auto bytByte = static_cast<quint8>(chrByte);
    // LF is never buffered or sent.
    if (chrByte == '\n') {
        return;
    }
    if (bytByte == m_bytQrt && m_enuLink == lkCalling) {
        // Abandons the call.
        LinkDown(true);
        return;
    }
    // Without a link and while receiving, the tool characters of the PSK31 and CW levels are acted
    // on and not buffered.
    if (!m_bolTx && m_enuLink == lkNone && ToolChar(bytByte)) {
        return;
    }
    // While receiving, the break and changeover characters start our transmission, and QRT ends a
    // connected link. None of them is buffered.
    if (!m_bolTx) {
        if (bytByte == m_bytBk || bytByte == m_bytCho) {
            // Break-in: we take over the transmission.
            if (m_enuLink == lkConnected) {
                SetStatus(lsTraffic, m_enuMode, true);
                if (!m_strTxBuffer.isEmpty()) {
                    m_pTimTx->start();
                }
            } else if (m_enuLink == lkNone && IsKeyboardLevel()) {
                SetKeyboardTx(true);
            }
            return;
        }
        if (bytByte == m_bytQrt) {
            if (m_enuLink == lkConnected) {
                LinkDown(true);
            }
            return;
        }
    }
    // Once the buffer holds 64 KiB, further bytes are silently dropped.
    if (m_strTxBuffer.size() >= kMaxTxBuffer) {
        return;
    }
    m_strTxBuffer.append(chrByte);
    // XOFF is sent once when the high mark is reached, and m_bolXoffSent blocks a repeat until
    // CheckTxBufferLow sends XON. As a priority byte it goes ahead of queued output.
    if (m_strTxBuffer.size() >= m_intTxHigh && !m_bolXoffSent) {
        m_bolXoffSent = true;
        if (!m_bolSilent) {
            m_pPty->WritePriority(kXoff);
        }
    }
    // The drain timer runs only while we transmit; otherwise the text waits for a break-in.
    if (m_bolTx && !m_pTimTx->isActive()) {
        m_pTimTx->start();
    }
}

bool TKtrSimulator::ToolChar(quint8 bytByte) {
    // Flips a stored "1"/"0" setting, using the default when it was never set, and reports the new
    // state. For example, SQUELCH (default on) shows OFF on its first press.
    const auto fnToggle = [this](const QByteArray& strName, bool bolDefault) {
        const bool bolOn = m_hshSettings.value(strName, bolDefault ? "1" : "0") != "1";
        m_hshSettings.insert(strName, bolOn ? "1" : "0");
        OutLine("*** " + strName + ": " + (bolOn ? "ON" : "OFF"));
    };
    if (m_intLevel == plPsk31) {
        switch (bytByte) {
        case kPskUp:
        case kPskDown:
            // Each press moves the offset by 1 Hz, without a bound.
            m_intPskOffset += bytByte == kPskUp ? 1 : -1;
            m_hshSettings.insert("PSK31 OFFSET", QByteArray::number(m_intPskOffset));
            OutLine("*** PSK31 OFFSET: " + QByteArray::number(m_intPskOffset) + " HZ");
            return true;
        case kPskReset:
            m_intPskOffset = 0;
            m_hshSettings.insert("PSK31 OFFSET", "0");
            OutLine("*** PSK31 OFFSET: 0 HZ");
            return true;
        case kPskSql:
            fnToggle("SQUELCH", true);
            return true;
        case kPskNet:
            fnToggle("NET", true);
            return true;
        case kPskInv: {
            // DBPSK, DQPSK, inverted DQPSK in turn.
            static const char* const kModes[] = {"DBPSK", "DQPSK", "inverted DQPSK"};
            // Cycles through 0, 1 and 2, starting from 0 when the setting was never stored.
            const int intMode = (m_hshSettings.value("PSK31-MODE", "0").toInt() + 1) % 3;
            m_hshSettings.insert("PSK31-MODE", QByteArray::number(intMode));
            OutLine(QByteArray("*** PSK31-Mode:  ") + kModes[intMode]);
            return true;
        }
        default:
            return false;
        }
    }
    if (m_intLevel == plCw) {
        switch (bytByte) {
        case kCwUp:
        case kCwDown:
            // A speed set by hand ends the automatic speed.
            m_intCwSpeed = qBound(5, m_intCwSpeed + (bytByte == kCwUp ? 1 : -1), 99);
            m_bolCwAuto = false;
            OutLine(CwSpeedText());
            return true;
        case kCwAuto:
            m_bolCwAuto = !m_bolCwAuto;
            OutLine(CwSpeedText());
            return true;
        default:
            return false;
        }
    }
    // False tells OnDataByte to treat the byte as ordinary text.
    return false;
}

QByteArray TKtrSimulator::CwSpeedText() const {
    return QByteArray(m_bolCwAuto ? "AUTO-SPEED MODE - " : "FIX-SPEED MODE - ") +
           QByteArray::number(m_intCwSpeed) + " WPM";
}

void TKtrSimulator::InjectHfTraffic(int intSize) {
    if (intSize <= 0) {
        return;
    }
    // A repeating text of known size, in lines of 64 characters.
    static const QByteArray kPattern = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ";
    m_strTraffic.clear();
    m_strTraffic.reserve(intSize);
    // Every 64th character (n = 63, 127, ...) is a CR, so each line holds 63 pattern characters.
    // The pattern index runs on across lines rather than restarting.
    for (int n = 0; n < intSize; ++n) {
        m_strTraffic.append(n % 64 == 63 ? '\r' : kPattern.at(n % kPattern.size()));
    }
    // New traffic replaces any traffic still pending, and it is fed out at m_intCharsPerTick
    // characters per tick.
    m_pTimTraffic->start();
}

void TKtrSimulator::OnTrafficTick() {
    const QByteArray strPiece = m_strTraffic.left(m_intCharsPerTick);
    m_strTraffic.remove(0, strPiece.size());
    if (!strPiece.isEmpty()) {
        InjectHfText(strPiece);
    }
    // The timer stops once everything has been injected.
    if (m_strTraffic.isEmpty()) {
        m_pTimTraffic->stop();
    }
}

void TKtrSimulator::OnStatusRequest() {
    ++m_intStatusRequests;
    Q_EMIT StatusRequested();
    // The request is always counted and signalled, but it is answered with a status and a prompt
    // only in terminal mode when not silent.
    if (m_bolSilent || !m_bolTerminal) {
        return;
    }
    OutStatus();
    OutPrompt();
}

void TKtrSimulator::OnAutobaud() {
    ++m_intAutobauds;
    if (!m_bolSilent) {
        OutPrompt();
    }
}

void TKtrSimulator::Execute(const QByteArray& strLine) {
    // The log is capped at 100000 commands, dropping the oldest.
    if (m_lisCommands.size() >= kMaxCommands) {
        m_lisCommands.removeFirst();
    }
    m_lisCommands.append(QString::fromLatin1(strLine));
    Q_EMIT CommandReceived(m_lisCommands.constLast());
    // A matching rule answers instead of the interpreter, and silent mode answers nothing. In both
    // cases the command is still recorded and signalled.
    if (ApplyRule(strLine) || m_bolSilent) {
        return;
    }
    // Interpret gathers its answer lines through Answer into m_lisAnswer. They are copied and
    // cleared before output, then written one by one, followed by a single prompt.
    m_lisAnswer.clear();
    Interpret(strLine);
    const QByteArrayList lisLines = m_lisAnswer;
    m_lisAnswer.clear();
    for (const QByteArray& strAnswer : lisLines) {
        OutLine(strAnswer);
    }
    OutPrompt();
}

bool TKtrSimulator::ApplyRule(const QByteArray& strLine) {
    const QString strText = QString::fromLatin1(strLine);
    // Rules are tried in the order they were added, and the first match wins. Its bytes go out raw
    // through Inject, which also forgets the current channel.
    for (const TRuleRec& recRule : std::as_const(m_lisRules)) {
        if (recRule.rexPattern.match(strText).hasMatch()) {
            if (!m_bolSilent) {
                Inject(recRule.strAnswer);
            }
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TKtrSimulator::Interpret(const QByteArray& strLine) {
    QByteArray strWord;
    QByteArray strArgs;
    SplitWord(strLine, strWord, strArgs);
    QByteArray strFull;
    const TKtrCommandTable::TCmd enuCmd = TKtrCommandTable::Lookup(strWord, &strFull);
    // Level commands stay usable on the radio level; every other line there goes to InterpretTrx.
    const bool bolLevelCmd =
        enuCmd == TKtrCommandTable::cmdQuit || enuCmd == TKtrCommandTable::cmdEnterDv ||
        (enuCmd >= TKtrCommandTable::cmdEnterAmtor && enuCmd <= TKtrCommandTable::cmdEnterFax);

    if (m_intLevel == plTrx && !bolLevelCmd) {
        // The radio level takes the radio's sub-commands without the "TRX" word.
        InterpretTrx(strLine.trimmed());
        return;
    }
    // Returns true when the word was handled as a packet word or is no known command. Only known
    // commands fall through to the switch.
    if (m_intLevel == plPac && InterpretPacketLevel(strWord.toUpper(), strArgs)) {
        return;
    }
    if (enuCmd == TKtrCommandTable::cmdNone) {
        if (m_intLevel == plSys || m_intLevel == plAud || m_intLevel == plRcu ||
            m_intLevel == plFax) {
            // The parameters of these levels are only taken.
            return;
        }
        // On the remaining levels an unknown word produces the unknown-command answer.
        Unknown();
        return;
    }

    switch (enuCmd) {
    case TKtrCommandTable::cmdEnterDv:
        EnterLevel(plCmd);
        break;
    case TKtrCommandTable::cmdEnterAmtor:
    case TKtrCommandTable::cmdEnterMonitor:
    case TKtrCommandTable::cmdEnterRtty:
    case TKtrCommandTable::cmdEnterCw:
    case TKtrCommandTable::cmdEnterPsk31:
    case TKtrCommandTable::cmdEnterSys:
    case TKtrCommandTable::cmdEnterAud:
    case TKtrCommandTable::cmdEnterRcu:
    case TKtrCommandTable::cmdEnterFax: {
        static const QHash<int, int> hshLevels = {{TKtrCommandTable::cmdEnterAmtor, plAmtor},
                                                  {TKtrCommandTable::cmdEnterMonitor, plMonitor},
                                                  {TKtrCommandTable::cmdEnterRtty, plRtty},
                                                  {TKtrCommandTable::cmdEnterCw, plCw},
                                                  {TKtrCommandTable::cmdEnterPsk31, plPsk31},
                                                  {TKtrCommandTable::cmdEnterSys, plSys},
                                                  {TKtrCommandTable::cmdEnterAud, plAud},
                                                  {TKtrCommandTable::cmdEnterRcu, plRcu},
                                                  {TKtrCommandTable::cmdEnterFax, plFax}};
        const int intLevel = hshLevels.value(enuCmd);
        // A level the model lacks counts as an unknown command.
        if (!HasLevel(intLevel)) {
            Unknown();
        } else if (strArgs.isEmpty()) {
            EnterLevel(intLevel);
        } else if (enuCmd == TKtrCommandTable::cmdEnterRtty) {
            // "BAUD n": the RTTY rate.
            const QByteArray strRate = strArgs.trimmed();
            // Only these four RTTY rates are accepted.
            if (strRate == "45" || strRate == "50" || strRate == "75" || strRate == "100") {
                m_hshSettings.insert(strFull, strRate);
                Answer("*** BAUDRATE: " + strRate);
            } else {
                BadArgument();
            }
        } else {
            m_hshSettings.insert(strFull, strArgs);
        }
        break;
    }
    case TKtrCommandTable::cmdTrx:
        if (!HasRadio()) {
            Unknown();
        } else {
            InterpretTrx(strArgs);
        }
        break;
    case TKtrCommandTable::cmdPac:
        if (!HasLevel(plPac)) {
            Unknown();
        } else if (strArgs.isEmpty()) {
            EnterLevel(plPac);
        } else {
            InterpretPac(strArgs);
        }
        break;
    case TKtrCommandTable::cmdQuit:
        // QUIT leaves only levels numbered from plTrx upward; on the others it does nothing.
        if (m_intLevel >= plTrx) {
            EnterLevel(plCmd);
        }
        break;
    case TKtrCommandTable::cmdConnect:
        StartCall(strArgs);
        break;
    case TKtrCommandTable::cmdDisconnect:
        if (m_enuLink != lkNone) {
            // The argument is false because Execute draws the prompt after the answer.
            LinkDown(false);
        }
        break;
    case TKtrCommandTable::cmdUnproto:
        if (m_intLevel != plCmd) {
            Unknown();
        } else if (m_enuLink != lkNone) {
            Answer("*** ERROR: link active");
        } else {
            StartBroadcast(smDovrixFec);
        }
        break;
    case TKtrCommandTable::cmdFec:
        if (m_intLevel != plAmtor) {
            Unknown();
        } else if (m_enuLink != lkNone) {
            Answer("*** ERROR: link active");
        } else {
            StartBroadcast(smAmtorFec);
        }
        break;
    case TKtrCommandTable::cmdClear:
        m_strTxBuffer.clear();
        // Emptying the buffer may release an XOFF sent earlier.
        CheckTxBufferLow();
        Answer("*** CLR");
        break;
    case TKtrCommandTable::cmdVersion:
        Answer(ModelName().toLatin1() + " V" + m_strFirmware + " (C) simulated controller");
        break;
    case TKtrCommandTable::cmdVersionFields:
        if (m_bolAmber) {
            // The older controller knows no version fields.
            Unknown();
        } else if (strArgs.isEmpty()) {
            Answer(ModelName().toLatin1() + " V" + m_strFirmware + " (C) simulated controller");
        } else if (strArgs == "##") {
            // The modem field depends only on the model's two-port flag.
            const QByteArray strModem = FindModel(m_chrModel)->bolTwoPrPorts ? "5D30" : "5D";
            Answer("#0:" + QByteArray(1, m_chrModel.toLatin1()) + "#1:" + m_strFirmware +
                   "#2:" + m_strBios + "#3:SIM#4:" + strModem);
        } else {
            BadArgument();
        }
        break;
    case TKtrCommandTable::cmdMyCall:
        if (strArgs.isEmpty()) {
            Answer("Mycall: >" + m_strMyCall + "<");
        } else if (strArgs.size() > 9 || strArgs.contains(' ')) {
            BadArgument();
        } else {
            m_strMyCall = strArgs.toUpper();
        }
        break;
    case TKtrCommandTable::cmdMyLevel: {
        int intLevel = 0;
        if (m_bolAmber) {
            Unknown();
        } else if (strArgs.isEmpty()) {
            Answer("*** HIGHEST POSSIBLE DOVRIX LINK LEVEL: " + Digit(m_intMyLevel));
            Answer("*** LINK LEVEL OF ACTUAL/LAST LINK: " + Digit(m_intLastLinkLevel));
        } else if (ParseInt(strArgs, 1, 3, intLevel)) {
            m_intMyLevel = intLevel;
        } else {
            BadArgument();
        }
        break;
    }
    case TKtrCommandTable::cmdMySelcall:
        if (m_bolAmber) {
            Unknown();
        } else if (strArgs.isEmpty()) {
            Answer("Myselc: >" + m_strSelcall + "<");
        } else {
            m_strSelcall = strArgs.toUpper();
        }
        break;
    case TKtrCommandTable::cmdListen: {
        int intValue = 0;
        if (!strArgs.isEmpty() && !ParseInt(strArgs, 0, 2, intValue)) {
            BadArgument();
            break;
        }
        if (!strArgs.isEmpty()) {
            m_intListen = intValue;
        }
        Answer("*** LISTEN-MODE: " + Digit(m_intListen));
        break;
    }
    case TKtrCommandTable::cmdBox:
    case TKtrCommandTable::cmdDuplex: {
        const bool bolBox = enuCmd == TKtrCommandTable::cmdBox;
        int intValue = 0;
        if (!bolBox && m_bolAmber) {
            Unknown();
            break;
        }
        if (!strArgs.isEmpty() && !ParseInt(strArgs, 0, 1, intValue)) {
            BadArgument();
            break;
        }
        // The reference picks which flag to change, so BOX and DUPLEX share their parsing and
        // answer.
        bool& bolSwitch = bolBox ? m_bolBox : m_bolDuplex;
        if (!strArgs.isEmpty()) {
            bolSwitch = intValue != 0;
        }
        Answer((bolBox ? "*** DIRECT BOX ACCESS: " : "*** DOVRIX DUPLEX: ") +
               Digit(bolSwitch ? 1 : 0));
        break;
    }
    case TKtrCommandTable::cmdTerm: {
        int intMode = 0;
        if (strArgs.isEmpty()) {
            break;
        }
        // Modes 0..5 are accepted, but only 0 and 4 on the Amber model.
        if (!ParseInt(strArgs, 0, 5, intMode) || (m_bolAmber && intMode != 0 && intMode != 4)) {
            BadArgument();
            break;
        }
        m_hshSettings.insert(strFull, strArgs);
        // Modes 4 and 5 switch to framed terminal output. The channel is forgotten so the next
        // unit names its own.
        m_bolTerminal = intMode >= 4;
        m_chrOutChannel = 0;
        break;
    }
    case TKtrCommandTable::cmdBkChr:
    case TKtrCommandTable::cmdChoChr:
    case TKtrCommandTable::cmdCtrlChr:
    case TKtrCommandTable::cmdQrtChr: {
        int intValue = 0;
        if (strArgs.isEmpty()) {
            break;
        }
        // The byte must be in 1..127, so it can never be NUL or a byte with the high bit set.
        if (!ParseInt(strArgs, 1, 127, intValue)) {
            BadArgument();
            break;
        }
        const auto bytValue = static_cast<quint8>(intValue);
        if (enuCmd == TKtrCommandTable::cmdBkChr) {
            m_bytBk = bytValue;
        } else if (enuCmd == TKtrCommandTable::cmdChoChr) {
            m_bytCho = bytValue;
        } else if (enuCmd == TKtrCommandTable::cmdCtrlChr) {
            m_bytCtrl = bytValue;
        } else {
            m_bytQrt = bytValue;
        }
        m_hshSettings.insert(strFull, strArgs);
        break;
    }
    case TKtrCommandTable::cmdShift: {
        int intValue = 0;
        if (strArgs.isEmpty()) {
            // Shows the stored TR value, or "0" when it was never set.
            Answer("*** TR: " + m_hshSettings.value("TR", "0"));
        } else if (ParseInt(strArgs, 0, 3, intValue)) {
            m_hshSettings.insert("TR", Digit(intValue));
            Answer("*** TR: " + Digit(intValue));
        } else {
            BadArgument();
        }
        break;
    }
    case TKtrCommandTable::cmdShow:
        if (m_intLevel != plCw) {
            Unknown();
        } else {
            Answer(CwSpeedText());
        }
        break;
    case TKtrCommandTable::cmdSetting:
        if (!strArgs.isEmpty()) {
            m_hshSettings.insert(strFull, strArgs);
        }
        break;
    case TKtrCommandTable::cmdNone:
        break;
    }
}

void TKtrSimulator::InterpretTrx(const QByteArray& strArgs) {
    QByteArray strSub;
    QByteArray strRest;
    SplitWord(strArgs, strSub, strRest);
    strSub = strSub.toUpper();
    // TRX with no sub-command enters the radio level.
    if (strSub.isEmpty()) {
        EnterLevel(plTrx);
    } else if (strSub == "F") {
        QByteArray strQrg;
        QByteArray strAntenna;
        SplitWord(strRest, strQrg, strAntenna);
        double extQrg = 0.0;
        if (strQrg.isEmpty()) {
            Answer("TRX FREQUENCY: " + Frequency() + " kHz");
        } else if (ParseKhz(strQrg, extQrg) && extQrg > 0.0 && extQrg < 30000.0) {
            m_extQrg = extQrg;
            m_hshSettings.insert("TRX ANT", strAntenna);
            Answer("*** TRX FREQUENCY CHANGED");
        } else {
            BadArgument();
        }
    } else if (strSub == "O") {
        double extOffset = 0.0;
        // The offset accepts any finite value, including a negative one.
        if (!strRest.isEmpty() && !ParseKhz(strRest, extOffset)) {
            BadArgument();
            return;
        }
        if (!strRest.isEmpty()) {
            m_extOffset = extOffset;
        }
        Answer("TRX FREQUENCY OFFSET: " + QByteArray::number(m_extOffset, 'f', 3) + " kHz");
    } else if (strSub == "SCAN") {
        int intValue = 0;
        if (!strRest.isEmpty() && !ParseInt(strRest, 0, 1, intValue)) {
            BadArgument();
            return;
        }
        if (!strRest.isEmpty()) {
            m_bolScan = intValue != 0;
        }
        Answer("*** TRANSCEIVER SCAN PARAMETER: " + Digit(m_bolScan ? 1 : 0));
    } else {
        // Transparent radio data ("T") and the radio's other parameters are only taken.
        m_hshSettings.insert("TRX " + strSub, strRest);
    }
}

void TKtrSimulator::InterpretPac(const QByteArray& strArgs) {
    QByteArray strSub;
    QByteArray strRest;
    SplitWord(strArgs, strSub, strRest);
    strSub = strSub.toUpper();
    if (strSub == "S") {
        int intChannel = 0;
        // The channel must be in 0..10, and a bad number returns before anything is stored. Every
        // other sub-command, S included, is stored with its arguments.
        if (!ParseInt(strRest, 0, 10, intChannel)) {
            BadArgument();
            return;
        }
        m_intPrChannel = intChannel;
    }
    m_hshSettings.insert("PAC " + strSub, strRest);
}

bool TKtrSimulator::InterpretPacketLevel(const QByteArray& strWord, const QByteArray& strArgs) {
    // Works on the selected channel, whose number appears in the link messages.
    TPrChannelRec& recChannel = m_arrPr[m_intPrChannel];
    const QByteArray strNumber = Digit(m_intPrChannel);
    if (strWord == "S") {
        InterpretPac(strWord + ' ' + strArgs);
    } else if (strWord == "C") {
        QByteArray strCall;
        QByteArray strVia;
        SplitWord(strArgs, strCall, strVia);
        // Channel 0 cannot connect. On channel 3, "C abc" marks the channel connected and reports
        // "* (3) CONNECTED to ABC".
        if (m_intPrChannel == 0 || strCall.isEmpty()) {
            BadArgument();
        } else if (recChannel.bolConnected) {
            Answer("*** ERROR: channel in use");
        } else {
            recChannel.bolConnected = true;
            recChannel.strPartner = strCall.toUpper();
            OutPacket(m_intPrChannel, kPrTypeLink,
                      "* (" + strNumber + ") CONNECTED to " + recChannel.strPartner + "\r");
        }
    } else if (strWord == "D") {
        // On a channel without a link, D does nothing and says nothing.
        if (recChannel.bolConnected) {
            recChannel.bolConnected = false;
            OutPacket(m_intPrChannel, kPrTypeLink,
                      "* (" + strNumber + ") DISCONNECTED fm " + recChannel.strPartner + "\r");
        }
    } else if (strWord == "K") {
        // Monitor on: the monitor channel shows what is injected anyway.
    } else {
        // Level and global commands run as elsewhere; the rest are packet parameters.
        return TKtrCommandTable::Lookup(strWord) == TKtrCommandTable::cmdNone;
    }
    return true;
}

void TKtrSimulator::EnterLevel(int intLevel) {
    // Entering a level the model lacks counts as an unknown command.
    if (!HasLevel(intLevel)) {
        Unknown();
        return;
    }
    if (m_enuLink == lkNone) {
        // Text typed on the old level is not sent on the new one.
        if (m_bolTx) {
            SetKeyboardTx(false);
        }
        m_strTxBuffer.clear();
        CheckTxBufferLow();
    }
    m_intLevel = intLevel;
}

void TKtrSimulator::StartCall(const QByteArray& strArgs) {
    // Calls can be placed only from the command level and the AMTOR level.
    if (m_intLevel != plCmd && m_intLevel != plAmtor) {
        Unknown();
        return;
    }
    if (m_enuLink != lkNone) {
        Answer("*** ERROR: link active");
        return;
    }
    QByteArray strCall = strArgs.trimmed().toUpper();
    if (m_intLevel == plCmd && strCall.startsWith("BCAST")) {
        // A broadcast to a station: sent without a link.
        StartBroadcast(smDovrixFec);
        return;
    }
    if (m_intLevel == plCmd && (strCall.startsWith('!') || strCall.startsWith('%'))) {
        // Long-path and robust connects differ only on the air.
        strCall.remove(0, 1);
    }
    // After any prefix is removed, the call must be one non-empty word.
    if (strCall.isEmpty() || strCall.contains(' ')) {
        BadArgument();
        return;
    }
    // The link enters the calling state with our transmitter on. The timer completes the call
    // after the scaled delay, unless QRT or DISCONNECT ends it first, since LinkDown stops the
    // timer.
    m_enuLink = lkCalling;
    m_strPartner = strCall;
    m_bolAmtorLink = m_intLevel == plAmtor;
    SetStatus(lsRequest, m_bolAmtorLink ? smAmtorArq : smDovrixArq, true);
    Answer("*** NOW CALLING " + strCall);
    m_pTimCall->start(RealMs(m_intConnectDelayMs));
}

void TKtrSimulator::StartBroadcast(TStatusMode enuMode) {
    // A broadcast transmits at once, and any text already buffered starts to drain.
    m_enuLink = lkBroadcast;
    SetStatus(lsTraffic, enuMode, true);
    if (!m_strTxBuffer.isEmpty()) {
        m_pTimTx->start();
    }
}

// ---------------------------------------------------------------------------------------------
// Links

void TKtrSimulator::CompleteCall() {
    // Does nothing unless the link is still in the calling state.
    if (m_enuLink == lkCalling) {
        LinkUp(m_strPartner, m_bolAmtorLink, true);
    }
}

void TKtrSimulator::LinkUp(const QByteArray& strCall, bool bolAmtor, bool bolTx) {
    m_enuLink = lkConnected;
    m_strPartner = strCall;
    m_bolAmtorLink = bolAmtor;
    if (!bolAmtor) {
        // The link level is the lower of ours and the partner's: own 3 with partner 2 gives 2.
        // AMTOR links leave the last value unchanged.
        m_intLastLinkLevel = qMin(m_intMyLevel, m_intPartnerLevel);
    }
    // The status changes as the link comes up, before the link message is reported.
    SetStatus(lsTraffic, bolAmtor ? smAmtorArq : smDovrixArq, bolTx);
    OutLine((bolAmtor ? ">>> CONNECTED AT " : "*** CONNECTED TO ") + strCall);
    OutPrompt();
    m_pTimStatus->start();
    // Buffered text starts to go out only when we transmit first.
    if (bolTx && !m_strTxBuffer.isEmpty()) {
        m_pTimTx->start();
    }
}

void TKtrSimulator::LinkDown(bool bolPrompt) {
    // Only a calling or connected link produces the disconnect line; a broadcast ends without one.
    const bool bolLink = m_enuLink == lkCalling || m_enuLink == lkConnected;
    m_pTimCall->stop();
    m_pTimStatus->stop();
    m_pTimTx->stop();
    m_enuLink = lkNone;
    // Unsent text is discarded, which may release an XOFF sent earlier.
    m_strTxBuffer.clear();
    CheckTxBufferLow();
    if (bolLink) {
        OutLine("*** DISCONNECTED");
    }
    SetStatus(lsStby, smStandby, false);
    if (bolPrompt) {
        OutPrompt();
    }
}

void TKtrSimulator::SetKeyboardTx(bool bolTx) {
    SetStatus(bolTx ? lsTraffic : lsStby, bolTx ? smRttyCw : smStandby, bolTx);
    if (bolTx && !m_strTxBuffer.isEmpty()) {
        m_pTimTx->start();
    }
}

void TKtrSimulator::OnTxTick() {
    // Text goes out only while we transmit, on a connected link, a broadcast, or a keyboard level
    // without a link. Otherwise the timer stops.
    const bool bolCanSend = m_bolTx && (m_enuLink == lkConnected || m_enuLink == lkBroadcast ||
                                        (m_enuLink == lkNone && IsKeyboardLevel()));
    if (!bolCanSend) {
        m_pTimTx->stop();
        return;
    }
    QByteArray strEcho;
    int intLeft = m_intCharsPerTick;
    bool bolStop = false;
    // Sends up to m_intCharsPerTick echoed characters per tick. Skipped bytes do not count toward
    // that limit.
    while (intLeft > 0 && !bolStop && !m_strTxBuffer.isEmpty()) {
        const char chrByte = m_strTxBuffer.at(0);
        const auto bytByte = static_cast<quint8>(chrByte);
        m_strTxBuffer.remove(0, 1);
        if (bytByte == m_bytQrt || bytByte == m_bytCho) {
            // Both act after the text before them has gone out.
            OutEcho(strEcho);
            strEcho.clear();
            if (bytByte == m_bytQrt) {
                if (m_enuLink == lkNone) {
                    SetKeyboardTx(false);
                } else {
                    LinkDown(true);
                }
                return;
            }
            // Changeover hands the transmission to the partner on a link, and ends keyboard
            // transmission without a link. During a broadcast it is dropped and sending goes on.
            if (m_enuLink == lkConnected) {
                SetStatus(lsTraffic, m_enuMode, false);
                bolStop = true;
            } else if (m_enuLink == lkNone) {
                SetKeyboardTx(false);
                bolStop = true;
            }
        } else if (bytByte == m_bytBk || bytByte == m_bytCtrl || chrByte == '\n' ||
                   IsFramingByte(chrByte)) {
            continue;
        } else {
            strEcho.append(chrByte);
            --intLeft;
        }
    }
    OutEcho(strEcho);
    // Draining may bring the buffer down to the low mark, so XON is checked after every tick.
    CheckTxBufferLow();
    if (bolStop || m_strTxBuffer.isEmpty()) {
        m_pTimTx->stop();
    }
}

void TKtrSimulator::CheckTxBufferLow() {
    // XON is sent once the buffer falls to the low mark after an XOFF. With high 100 and low 50,
    // XOFF goes out at 100 buffered bytes and XON at 50 or fewer.
    if (m_bolXoffSent && m_strTxBuffer.size() <= m_intTxLow) {
        m_bolXoffSent = false;
        if (!m_bolSilent) {
            m_pPty->WritePriority(kXon);
        }
    }
}

void TKtrSimulator::SetStatus(TLinkState enuState, TStatusMode enuMode, bool bolTx) {
    // An unchanged status sends nothing, so repeated calls do not add status pairs to the stream.
    if (enuState == m_enuState && enuMode == m_enuMode && bolTx == m_bolTx) {
        return;
    }
    m_enuState = enuState;
    m_enuMode = enuMode;
    m_bolTx = bolTx;
    OutStatus();
}

// ---------------------------------------------------------------------------------------------
// Output

void TKtrSimulator::Send(const QByteArray& strUnit) {
    // In silent mode every unit is dropped here.
    if (!m_bolSilent) {
        m_pPty->Write(strUnit);
    }
}

QByteArray TKtrSimulator::Switch(char chrChannel) {
    // Returns the switch byte only when the channel changes, and records the new channel.
    if (m_chrOutChannel == chrChannel) {
        return {};
    }
    m_chrOutChannel = chrChannel;
    return QByteArray(1, chrChannel);
}

QByteArray TKtrSimulator::PromptText() const {
    if (IsConverse()) {
        return {};
    }
    if (m_bolAmber) {
        static const char* const arrAmber[] = {"cmd:", "**-A-**", "**-M-**", "**-R-**", "**-C-**"};
        // The Amber table covers only plCmd..plCw, so the level is clamped to that range.
        return arrAmber[qBound(int(plCmd), m_intLevel, int(plCw)) - plCmd];
    }
    static const char* const arrTexts[] = {"cmd:", "amtor:", "monitor:", "rtty:", "cw:",  "psk31:",
                                           "trx:", "sys:",   "aud:",     "pac:",  "rcu:", "fax:"};
    return arrTexts[qBound(int(plCmd), m_intLevel, int(plFax)) - plCmd];
}

void TKtrSimulator::OutLine(const QByteArray& strLine) {
    // In terminal mode a line is a command-channel unit ending in CR; otherwise the line is
    // preceded by CR LF.
    if (m_bolTerminal) {
        Send(Switch(kChnCommand) + strLine + '\r');
    } else {
        Send("\r\n" + strLine);
    }
}

void TKtrSimulator::OutPrompt() {
    if (!m_bolTerminal) {
        if (!IsConverse()) {
            // In plain mode there is no prompt at all during converse.
            Send("\r\n" + PromptText() + ' ');
        }
        return;
    }
    // The prompt segment: prompt byte and CR (not from the older controller), then the prompt
    // text, or LF alone in converse mode; a switch byte completes it.
    QByteArray strUnit(1, kChnPrompt);
    if (!m_bolAmber) {
        strUnit += char(PromptByte(m_intLevel));
        strUnit += '\r';
        strUnit += IsConverse() ? QByteArray("\n") : PromptText();
    } else {
        strUnit += IsConverse() ? QByteArray("\r\n") : PromptText();
    }
    strUnit += kChnCommand;
    // The unit itself ends on the command channel, so the remembered channel is set to match
    // without a separate switch.
    m_chrOutChannel = kChnCommand;
    Send(strUnit);
}

void TKtrSimulator::OutStatus() {
    // Status pairs exist only in terminal mode.
    if (!m_bolTerminal) {
        return;
    }
    QByteArray strUnit(1, kStatusMarker);
    strUnit += char(StatusByte());
    Send(strUnit);
}

void TKtrSimulator::OutEcho(const QByteArray& strText) {
    if (strText.isEmpty()) {
        return;
    }
    // An echo goes to the HF echo channel, switching only when needed.
    Send(m_bolTerminal ? Switch(kChnHfEcho) + strText : strText);
}

void TKtrSimulator::OutPacket(int intChannel, char chrFrameType, const QByteArray& strText) {
    // Channels outside 0..11 are dropped without output.
    if (intChannel < 0 || intChannel > 11) {
        return;
    }
    if (!m_bolTerminal) {
        Send(strText);
        return;
    }
    QByteArray strUnit(1, kChnPacket);
    // The channel is one character counted from '0', so channel 11 is sent as ';'.
    strUnit += char('0' + intChannel);
    // A frame type that is itself a framing byte is replaced by the data type, so it cannot break
    // the framing.
    strUnit += IsFramingByte(chrFrameType) ? kPrTypeData : chrFrameType;
    strUnit += strText;
    strUnit += kChnCommand;
    m_chrOutChannel = kChnCommand;
    Send(strUnit);
}
