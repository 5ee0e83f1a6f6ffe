#pragma once
// A simulated KTR controller behind a pseudo-terminal, as far as the program relies on one:
// command framing (ESC, command, LF, CR), the status request 0x1E with status byte and prompt
// segment, plain text before the terminal mode and the channel format after it, prompt levels,
// identification answers, switches, radio answers, HF links with echo at a simulated line rate,
// XON/XOFF pacing of the program's text, and packet-radio channels.
//
// Tests script it: When() rules answer commands before the built-in behaviour, Inject...()
// sends traffic at any time, and ReceivedCommands()/ReceivedText() tell what the program sent.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QTimer;
class TKtrPty;

class TKtrSimulator : public QObject {
    Q_OBJECT
public:
    // Link state, bits 0-2 of the status byte.
    enum TLinkState : quint8 {
        lsError = 0,
        lsRequest = 1,
        lsTraffic = 2,
        lsIdle = 3,
        lsOver = 4,
        lsPhase = 5,
        lsSynch = 6,
        lsStby = 7
    };
    // Mode, bits 4-6 of the status byte.
    enum TStatusMode : quint8 {
        smStandby = 0,
        smAmtorArq = 1,
        smDovrixArq = 2,
        smAmtorFec = 3,
        smDovrixFec = 4,
        smRttyCw = 5,
        smListen = 6,
        smBusy = 7
    };
    // Prompt levels, numbered as the program numbers its prompt codes.
    enum TPromptLevel : int {
        plCmd = 1,
        plAmtor = 2,
        plMonitor = 3,
        plRtty = 4,
        plCw = 5,
        plPsk31 = 6,
        plTrx = 7,
        plSys = 8,
        plAud = 9,
        plPac = 10,
        plRcu = 11,
        plFax = 12
    };
    // Frame-type bytes used for the packet pieces the simulator itself sends.
    static constexpr char kPrTypeData = '0';
    static constexpr char kPrTypeLink = '1';
    static constexpr char kPrTypeMonHeader = '2';
    static constexpr char kPrTypeMonInfo = '3';
    // The single characters of the PSK31 and CW tool panels, taken while not transmitting.
    static constexpr quint8 kPskUp = 12;
    static constexpr quint8 kPskDown = 11;
    static constexpr quint8 kPskReset = 6;
    static constexpr quint8 kPskSql = 3;
    static constexpr quint8 kPskNet = 14;
    static constexpr quint8 kPskInv = 2;
    static constexpr quint8 kCwUp = 21;
    static constexpr quint8 kCwDown = 4;
    static constexpr quint8 kCwAuto = 6;

    explicit TKtrSimulator(QObject* parent = nullptr);
    ~TKtrSimulator() override;

    // Opens the pseudo-terminal. False with ErrorString() when that fails.
    bool Open();
    bool IsOpen() const;
    QString SlavePath() const;
    QString ErrorString() const;
    // Closes the master side: the device vanishes for the program.
    void Hangup();

    // Options.
    // The model by the letter of its "#0:" answer; false (and no change) for a letter that is
    // not a model letter.
    bool SetModelLetter(QChar chrLetter);
    QChar ModelLetter() const { return m_chrModel; }
    QString ModelName() const;
    // The older controller: terminal mode "term 4", level derived from prompt texts, no "V ##".
    void SetAmberMode(bool bolAmber) { m_bolAmber = bolAmber; }
    bool AmberMode() const { return m_bolAmber; }
    // Never answers anything (a controller that is switched off); commands are still recorded.
    void SetSilent(bool bolSilent) { m_bolSilent = bolSilent; }
    bool Silent() const { return m_bolSilent; }
    void SetMyCall(const QByteArray& strCall) { m_strMyCall = strCall.trimmed().toUpper(); }
    QByteArray MyCall() const { return m_strMyCall; }
    void SetFirmwareVersion(const QByteArray& strVersion) { m_strFirmware = strVersion; }
    void SetBiosVersion(const QByteArray& strVersion) { m_strBios = strVersion; }
    // The link level the partner of the next links supports (0..3).
    void SetPartnerLinkLevel(int intLevel) { m_intPartnerLevel = qBound(0, intLevel, 3); }
    // Scales every delay of the simulator (default: VESKA_TIME_SCALE, else 1).
    void SetTimeScale(double extScale);
    double TimeScale() const { return m_extScale; }
    // Characters per second that a link transmits (echo rate), default 60.
    void SetLineRate(int intCharsPerSecond);
    // Transmit buffer fill at which XOFF is sent, and at which XON follows.
    void SetTxBufferLimits(int intHigh, int intLow);
    // How long a call takes until "*** CONNECTED TO " (in unscaled ms), default 3000.
    void SetConnectDelayMs(int intMs) { m_intConnectDelayMs = qMax(0, intMs); }

    // Scripting.
    // When a command line matches strPattern (a regular expression matched against the whole
    // line, any letter case), strAnswer is sent as it is instead of the built-in answer.
    void When(const QString& strPattern, const QByteArray& strAnswer);
    void ClearRules() { m_lisRules.clear(); }
    // Raw bytes to the program.
    void Inject(const QByteArray& strBytes);
    // A line on the command channel (CR appended).
    void InjectCommandLine(const QByteArray& strLine);
    // Text on the message channel.
    void InjectMessage(const QByteArray& strText);
    // Text received over HF (the partner's text).
    void InjectHfText(const QByteArray& strText);
    // A packet piece: channel 0 (monitor) to 11, frame-type byte, text.
    void InjectPacket(int intChannel, char chrFrameType, const QByteArray& strText);
    // A monitor frame heard on packet port intPort (0: no port shown): header line and
    // information line, as the controller's monitor shows them.
    void InjectMonitorFrame(int intPort, const QByteArray& strFrom, const QByteArray& strTo,
                            const QByteArray& strVia, const QByteArray& strInfo);
    // intSize characters received over HF at the line rate (a transfer of known size).
    void InjectHfTraffic(int intSize);
    bool TrafficRunning() const { return !m_strTraffic.isEmpty(); }
    // A partner calls in (HF); we receive first.
    void Connect(const QByteArray& strCall);
    // The HF link ends from the partner's side.
    void Disconnect();
    // Sends the current status byte.
    void SendStatus();

    // Observation.
    int CwSpeed() const { return m_intCwSpeed; }
    bool CwAuto() const { return m_bolCwAuto; }
    int Psk31Offset() const { return m_intPskOffset; }
    QStringList ReceivedCommands() const { return m_lisCommands; }
    QByteArray ReceivedText() const { return m_strReceivedText; }
    int StatusRequestCount() const { return m_intStatusRequests; }
    int AutobaudCount() const { return m_intAutobauds; }
    void ClearReceived();
    int PromptLevel() const { return m_intLevel; }
    bool IsTerminalMode() const { return m_bolTerminal; }
    bool IsConverse() const;
    bool IsConnected() const { return m_enuLink == lkConnected; }
    bool IsTx() const { return m_bolTx; }
    quint8 StatusByte() const;
    QByteArray Frequency() const;
    bool ListenMode() const { return m_intListen != 0; }
    bool BoxAccess() const { return m_bolBox; }
    bool Duplex() const { return m_bolDuplex; }
    bool ScanOn() const { return m_bolScan; }
    int LastLinkLevel() const { return m_intLastLinkLevel; }
    // The last value given to a remembered parameter, by its full word ("BKCHR", "STATUS",
    // "PAC M", ...); empty when never set.
    QByteArray Setting(const QByteArray& strName) const { return m_hshSettings.value(strName); }
    qsizetype TxBufferSize() const { return m_strTxBuffer.size(); }

    // The prompt byte of a prompt level (0x20.., 0x40..).
    static quint8 PromptByte(int intLevel);

Q_SIGNALS:
    void CommandReceived(const QString& strLine);
    void TextReceived(const QByteArray& strText);
    void StatusRequested();

private:
    enum TLink { lkNone, lkCalling, lkConnected, lkBroadcast };
    struct TRuleRec {
        QRegularExpression rexPattern;
        QByteArray strAnswer;
    };
    struct TPrChannelRec {
        bool bolConnected = false;
        QByteArray strPartner;
    };

    // Input side.
    void OnData(const QByteArray& strData);
    void OnCommandByte(char chrByte);
    void OnRawByte(char chrByte);
    void OnRawLine();
    void OnDataByte(char chrByte);
    void OnStatusRequest();
    // A tool character of the PSK31 or CW level: taken and answered; false for other bytes.
    bool ToolChar(quint8 bytByte);
    QByteArray CwSpeedText() const;
    void OnTrafficTick();
    void OnAutobaud();
    void Execute(const QByteArray& strLine);
    bool ApplyRule(const QByteArray& strLine);
    void Interpret(const QByteArray& strLine);
    void InterpretTrx(const QByteArray& strArgs);
    bool InterpretPacketLevel(const QByteArray& strWord, const QByteArray& strArgs);
    void InterpretPac(const QByteArray& strArgs);
    void EnterLevel(int intLevel);
    void StartCall(const QByteArray& strArgs);
    void StartBroadcast(TStatusMode enuMode);

    // Links.
    void CompleteCall();
    void LinkUp(const QByteArray& strCall, bool bolAmtor, bool bolTx);
    void LinkDown(bool bolPrompt);
    void SetKeyboardTx(bool bolTx);
    void OnTxTick();
    void CheckTxBufferLow();
    void SetStatus(TLinkState enuState, TStatusMode enuMode, bool bolTx);
    bool IsDataMode() const;
    bool IsKeyboardLevel() const { return m_intLevel >= plRtty && m_intLevel <= plPsk31; }
    bool HasRadio() const;
    bool HasLevel(int intLevel) const;

    // Output side.
    void Send(const QByteArray& strUnit);
    QByteArray Switch(char chrChannel);
    void OutLine(const QByteArray& strLine);
    void OutPrompt();
    void OutStatus();
    void OutEcho(const QByteArray& strText);
    void OutPacket(int intChannel, char chrFrameType, const QByteArray& strText);
    void Answer(const QByteArray& strLine) { m_lisAnswer.append(strLine); }
    void Unknown() { Answer("*** ERROR: unknown command"); }
    void BadArgument() { Answer("*** BAD ARGUMENT"); }
    QByteArray PromptText() const;
    int RealMs(int intMs) const;

    TKtrPty* m_pPty = nullptr;
    QTimer* m_pTimCall = nullptr;
    QTimer* m_pTimTx = nullptr;
    QTimer* m_pTimStatus = nullptr;
    QTimer* m_pTimTraffic = nullptr;

    // Options.
    QChar m_chrModel = QLatin1Char('B');
    bool m_bolAmber = false;
    bool m_bolSilent = false;
    QByteArray m_strMyCall = "N0CALL";
    QByteArray m_strSelcall = "NCLL";
    QByteArray m_strFirmware = "3.8a";
    QByteArray m_strBios = "2.10";
    double m_extScale = 1.0;
    int m_intCharsPerTick = 6;
    int m_intTxHigh = 2048;
    int m_intTxLow = 256;
    int m_intConnectDelayMs = 3000;
    int m_intPartnerLevel = 3;

    // Controller state.
    bool m_bolTerminal = false;
    int m_intLevel = plCmd;
    TLink m_enuLink = lkNone;
    bool m_bolAmtorLink = false;
    QByteArray m_strPartner;
    TLinkState m_enuState = lsStby;
    TStatusMode m_enuMode = smStandby;
    bool m_bolTx = false;
    int m_intListen = 0;
    bool m_bolBox = false;
    bool m_bolDuplex = false;
    bool m_bolScan = false;
    int m_intMyLevel = 3;
    int m_intLastLinkLevel = 0;
    double m_extQrg = 14095.0;
    double m_extOffset = 0.0;
    quint8 m_bytBk = 25;
    quint8 m_bytCho = 25;
    quint8 m_bytCtrl = 22;
    quint8 m_bytQrt = 4;
    int m_intPrChannel = 0;
    TPrChannelRec m_arrPr[12];
    QHash<QByteArray, QByteArray> m_hshSettings;
    QByteArray m_strTxBuffer;
    bool m_bolXoffSent = false;
    QByteArray m_strTraffic;
    int m_intPskOffset = 0;
    int m_intCwSpeed = 20;
    bool m_bolCwAuto = true;

    // Input parsing.
    bool m_bolInCommand = false;
    QByteArray m_strCommand;
    QByteArray m_strRawLine;

    // Output.
    char m_chrOutChannel = 0;
    QByteArrayList m_lisAnswer;

    // Scripting and observation.
    QList<TRuleRec> m_lisRules;
    QStringList m_lisCommands;
    QByteArray m_strReceivedText;
    int m_intStatusRequests = 0;
    int m_intAutobauds = 0;
};
