/*
 * Tests the interpreter that turns controller text lines, prompt segments and status bytes into
 * state changes and calls on an event sink. One fake implements both the event and the
 * link-command interfaces and logs every call as a line of text. Each test drives the interpreter
 * through TRig and compares the drained log with the expected call order. Tests cover the
 * line-matching chains, flags, scanner and link-level bookkeeping, per-level profile loading, the
 * life of a log entry across connects and disconnects, prompt parsing, and the status line. The
 * last test puts a real dispatcher in front of the interpreter and uses the clock's wait hook to
 * feed data that arrives while the connect handler waits.
 */
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/IKtrEvents.h"
#include "link/IKtrLinkCommands.h"
#include "link/IRxConsumers.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrState.h"
#include "link/TRxDispatcher.h"
#include "support/CsvCtrl.h"
#include "support/TAfuClock.h"

#include "TSetupFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Short name for each switch as it appears in the log; values outside the enum give "?".
const char* SwitchName(TKtrSwitch enuSwitch) {
    switch (enuSwitch) {
    case TKtrSwitch::Listen:
        return "Listen";
    case TKtrSwitch::DovrixDuplex:
        return "Duplex";
    case TKtrSwitch::Scan:
        return "Scan";
    case TKtrSwitch::Box:
        return "Box";
    case TKtrSwitch::DovrixL3:
        return "L3";
    }
    return "?";
}

// Short name for each HF button as it appears in the log; values outside the enum give "?".
const char* ButtonName(THfButton enuButton) {
    switch (enuButton) {
    case THfButton::Psk31Squelch:
        return "Squelch";
    case THfButton::Psk31Net:
        return "Net";
    case THfButton::Psk31Betriebsart:
        return "PskMode";
    case THfButton::CwAuto:
        return "CwAuto";
    }
    return "?";
}

// Records every call as one line of text; the queries answer from its fields.
class TFakeEvents : public IKtrEvents, public IKtrLinkCommands {
public:
    // One line per call, in call order; TRig::Take drains it.
    QStringList lisCalls;
    // Texts passed to AddLogRecord, kept apart so tests can read their fields with CsvCtrl.
    QStringList lisRecords;
    int intActiveChannel = 0;
    bool bolCaptureRecording = false;
    // Answers HfQsoField by log field index. A missing index returns an empty string through
    // QMap::value.
    QMap<int, QString> mapQso;
    // LastQrg returns this text until SetLastQrg overwrites it.
    QString strLastQrg = " NO TRX CTRL ";

    void Add(const QString& strCall) { lisCalls.append(strCall); }
    static QString S(const QByteArray& bytText) { return QString::fromLatin1(bytText); }

    int ActiveChannel() const override { return intActiveChannel; }
    // Only channel 0 can report recording.
    bool CaptureRecording(int intChannel) const override {
        return intChannel == 0 && bolCaptureRecording;
    }
    QString HfQsoField(int intLogField) const override { return mapQso.value(intLogField); }
    QString LastQrg() const override { return strLastQrg; }

    void AddSound(int intSound) override { Add(QString("Sound %1").arg(intSound)); }
    void ConnectAnnouncement(const QByteArray& bytCall, int intPrompt) override {
        Add(QString("Announce %1 %2").arg(S(bytCall)).arg(intPrompt));
    }
    void ShowModelLabel(const QString& strModel) override { Add("Model " + strModel); }
    void ShowSwitch(TKtrSwitch enuSwitch, bool bolOn) override {
        Add(QString("Switch %1 %2").arg(SwitchName(enuSwitch)).arg(int(bolOn)));
    }
    void ShowScanDisplay(bool bolScanOn) override {
        Add(QString("ScanDisplay %1").arg(int(bolScanOn)));
    }
    void ShowVelmarStatus(const QString& strText) override { Add("Velmar " + strText); }
    void SetMyCall(const QByteArray& bytCall) override { Add("MyCall " + S(bytCall)); }
    void SetLastQrg(const QString& strQrg) override {
        strLastQrg = strQrg;
        Add("Qrg [" + strQrg + "]");
    }
    void ShowErrorBox(const QString& strText) override { Add("Error " + strText); }
    void ShowPromptText(const QByteArray& bytPrompt) override { Add("Prompt " + S(bytPrompt)); }
    void CloseStatusMessage() override { Add("CloseStatus"); }
    void AbortAutoCq() override { Add("AbortAutoCq"); }
    void ShowLogLamp(bool bolOn, bool bolBlink) override {
        Add(QString("LogLamp %1 %2").arg(int(bolOn)).arg(int(bolBlink)));
    }
    void ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption) override {
        // The trim drops the trailing blank when the caption is empty, giving for example "Button
        // Squelch 0".
        Add(QString("Button %1 %2 %3")
                .arg(ButtonName(enuButton))
                .arg(int(bolDown))
                .arg(strCaption)
                .trimmed());
    }
    void SetSpeedMaximum(int intMaximum) override { Add(QString("SpeedMax %1").arg(intMaximum)); }
    void FillQsoFromCallbook(const QByteArray& bytCall) override { Add("Callbook " + S(bytCall)); }
    void SetRepeaterOffset(bool bolDecrease, qint64 intHz) override {
        Add(QString("Offset %1 %2").arg(bolDecrease ? "dec" : "add").arg(intHz));
    }
    void StopFileTx() override { Add("StopFileTx"); }
    void AbortTx(bool bolNotifyPartner) override {
        Add(QString("AbortTx %1").arg(int(bolNotifyPartner)));
    }
    void ClearBlockRxLine() override { Add("ClearBlockRx"); }
    void StopTransferStats() override { Add("StopStats"); }
    void ShowForLinkInfo(int intChannel, const QByteArray& bytText) override {
        Add(QString("LinkInfo %1 %2").arg(intChannel).arg(S(bytText)));
    }
    void SetRxImage(int intChannel) override { Add(QString("RxImage %1").arg(intChannel)); }
    void AddLogRecord(const QString& strRecord) override {
        lisRecords.append(strRecord);
        Add("Log");
    }
    void LoadIniToKtr(const QString& strPath) override {
        Add("Load " + QFileInfo(strPath).fileName());
    }

    // Link commands are logged with a "Cmd" prefix, so tests can count requests such as "Cmd MYL".
    void QueryMyLevel() override { Add("Cmd MYL"); }
    void TrxQueryQrg() override { Add("Cmd TRX F"); }
};

// An interpreter with its doubles: port open, a known model, prompt level CMD.
struct TRig : TSetupFixture {
    TAfuClock clock;
    TKtrState state;
    TFakeEvents events;
    // The fake is passed twice, once as the event sink and once as the link-command interface.
    TKtrInterpreter interpreter{state, events, events, clock, setup};
    bool bolPortOpen = true;

    TRig() {
        // The port state is read through a callback, so tests can close the port by clearing
        // bolPortOpen.
        interpreter.SetPortOpenQuery([this] { return bolPortOpen; });
        // Profile files are looked up in the fixture's temporary folder, where myLevelProfile
        // creates one.
        interpreter.SetSetupFolder(tmp.path());
        state.bytModel = 3;
        state.bytPrompt = 1;
        // A fixed UTC clock, so log records get a known date and a start hour of 21.
        clock.SetNow(QDateTime(QDate(2024, 3, 5), QTime(21, 0), Qt::UTC));
    }
    void Line(const QByteArray& bytLine) { interpreter.InterpretCmdLine(bytLine); }
    // Returns the calls logged since the last Take and empties the log.
    QStringList Take() { return std::exchange(events.lisCalls, QStringList()); }
};

// Consumers that keep the HF text and the message lines.
class TTextConsumers : public IRxConsumers {
public:
    // Only the HF text and the message lines are kept. Every other consumer method does nothing or
    // returns a neutral value, and DOS conversion and echo are off.
    QByteArray bytHf;
    QList<QByteArray> lisMsg;
    void HexDumpAddStr(const QByteArray&, const QString&) override {}
    void AddMsgText(QByteArrayView bytText, bool) override { lisMsg.append(bytText.toByteArray()); }
    bool HfDosConversion() const override { return false; }
    void HfRxLineAssembly(QByteArrayView) override {}
    void AddHfRxText(QByteArrayView bytText, bool) override { bytHf += bytText; }
    bool HfEchoShown() const override { return false; }
    void AddHfEchoText(QByteArrayView) override {}
    TTransferCountInfo HfTransferCount() const override { return {}; }
    void SetHfTransferCount(qint64, bool) override {}
    bool Capture0Recording() const override { return false; }
    void Capture0(QByteArrayView) override {}
    void SetPrDaten(const QByteArray&) override {}
    void AddBackupInfo(QByteArrayView) override {}
    void SetMnuBtnEnabled() override {}
};

// Prefixes of the two link-level answers; tests append the level digit.
const QByteArray kHighest = "*** HIGHEST POSSIBLE DOVRIX LINK LEVEL: ";
const QByteArray kActual = "*** LINK LEVEL OF ACTUAL/LAST LINK: ";

} // namespace

class TstKtrInterpreter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The line is trimmed before matching, and case matters. Some entries match a prefix, as with
    // "*** LISTEN-MODE: 1 (on)"; others need the whole line, so "*** BAD ARGUMENT!" does nothing.
    // The Velmar layout skips frequency and scan-off handling. Squelch, net and the DBPSK entry
    // need level 6, and CW speed needs level 5. A second chain reports DQPSK modes at any level.
    void chains_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<bool>("velmar");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("calls");
        auto row = [](const char* strName, int intPrompt, bool bolVelmar, const QByteArray& bytLine,
                      const QStringList& lisCalls) {
            QTest::newRow(strName) << intPrompt << bolVelmar << bytLine << lisCalls;
        };
        row("begins with: listen on with more text", 1, false, "*** LISTEN-MODE: 1 (on)",
            {"Switch Listen 1"});
        row("listen off", 1, false, "*** LISTEN-MODE: 0", {"Switch Listen 0"});
        row("duplex on", 1, false, "*** DOVRIX DUPLEX: 1", {"Switch Duplex 1"});
        row("line is trimmed first", 1, false, " \t*** DOVRIX DUPLEX: 0\r ", {"Switch Duplex 0"});
        row("error sound", 1, false, "*** ERROR: UNKNOWN COMMAND", {"Sound 18"});
        row("bad argument is a whole-line match", 1, false, "*** BAD ARGUMENT!", {});
        row("bad argument", 1, false, "*** BAD ARGUMENT", {"Sound 19"});
        row("clear", 1, false, "*** CLR", {"StopFileTx"});
        row("case matters", 1, false, "*** clr", {});
        row("box access on", 1, false, "*** DIRECT BOX ACCESS: 1", {"Switch Box 1"});
        row("box access off", 1, false, "*** DIRECT BOX ACCESS: 0", {"Switch Box 0"});
        row("calling", 1, false, "*** NOW CALLING   DL1ABC ", {"Velmar Calling DL1ABC"});
        row("no response", 1, false, "*** NO RESPONSE", {"Sound 22", "Velmar STANDBY"});
        row("gps", 1, false, "$GPRMC,123519,A", {"Sound 12"});
        // Frequencies are shown with three decimals, right-aligned to nine characters: "7040.5"
        // becomes " 7040.500" and "14095,12" becomes "14095.120". Text that does not parse gives "
        // 0.000".
        row("frequency", 1, false, "TRX FREQUENCY: 7040.5 kHz", {"Qrg [ 7040.500]"});
        row("frequency with comma", 1, false, "TRX FREQUENCY: 14095,12 kHz", {"Qrg [14095.120]"});
        row("frequency that does not parse", 1, false, "TRX FREQUENCY: abc kHz",
            {"Qrg [    0.000]"});
        row("frequency: normal layout only", 1, true, "TRX FREQUENCY: 7040.5 kHz", {});
        // Offsets are read in kHz and passed in Hz, with the sign choosing the direction: "-0.600"
        // gives dec 600 and "7,6" gives add 7600.
        row("offset down", 1, false, "TRX FREQUENCY OFFSET: -0.600 kHz", {"Offset dec 600"});
        row("offset up with comma", 1, false, "TRX FREQUENCY OFFSET: 7,6 kHz", {"Offset add 7600"});
        row("offset that does not parse", 1, false, "TRX FREQUENCY OFFSET: xyz kHz",
            {"Offset add 0"});
        row("frequency changed", 1, false, "*** TRX FREQUENCY CHANGED", {"Cmd TRX F"});
        row("switched to channel", 1, false, "*** TRX SWITCHED TO CHANNEL 4", {"Cmd TRX F"});
        row("frequency changed: normal layout only", 1, true, "*** TRX FREQUENCY CHANGED", {});
        row("scan off: normal layout only", 1, true, "*** TRANSCEIVER SCAN PARAMETER: 0", {});
        row("scan on in every layout", 1, true, "*** TRANSCEIVER SCAN PARAMETER: 1",
            {"Sound 14", "Switch Scan 1", "ScanDisplay 1"});
        // The call runs up to the first blank after "CONNECTED to", and a trailing ">" is dropped,
        // so "DK2XY>" becomes "DK2XY".
        row("channel 1 connect", 10, false, "CHN 1 -    CONNECTED to DL1ABC-3 via DB0XX>",
            {"LinkInfo 1 *** connected to DL1ABC-3", "RxImage 1"});
        row("channel 12 connect", 10, false, "CHN 12 -    CONNECTED to DK2XY>",
            {"LinkInfo 12 *** connected to DK2XY", "RxImage 12"});
        row("channel disconnect is only shown", 10, false, "CHN 1 -    DISCONNECTED", {});
        row("psk squelch off", 6, false, "*** SQUELCH: OFF", {"Button Squelch 0"});
        row("psk squelch on", 6, false, "*** SQUELCH: ON", {"Button Squelch 1"});
        row("psk net on", 6, false, "*** NET: ON", {"Button Net 1"});
        row("psk net off", 6, false, "*** NET: OFF", {"Button Net 0"});
        row("psk DBPSK, the second chain leaves it", 6, false, "*** PSK31-Mode:  DBPSK",
            {"Button PskMode 0 DB"});
        row("psk DQPSK", 6, false, "*** PSK31-Mode:  DQPSK", {"Button PskMode 1 DQ"});
        row("psk inverted", 6, false, "*** PSK31-Mode:  inverted DQPSK",
            {"Button PskMode 1 inv. DQ"});
        row("psk squelch outside PSK31", 1, false, "*** SQUELCH: ON", {});
        row("psk DBPSK outside PSK31", 1, false, "*** PSK31-Mode:  DBPSK", {});
        row("psk second chain at any level", 1, false, "*** PSK31-Mode:  DQPSK",
            {"Button PskMode 1 DQ"});
        row("cw fixed speed", 5, false, "FIX-SPEED MODE - 20 WPM", {"Button CwAuto 0"});
        row("cw auto speed", 5, false, "AUTO-SPEED MODE - 20 WPM", {"Button CwAuto 1"});
        row("cw outside CW", 6, false, "AUTO-SPEED MODE - 20 WPM", {});
        row("unknown line", 1, false, "*** HELLO", {});
    }
    void chains() {
        QFETCH(int, prompt);
        QFETCH(bool, velmar);
        QFETCH(QByteArray, line);
        QFETCH(QStringList, calls);
        TRig rig;
        rig.state.bytPrompt = std::uint8_t(prompt);
        rig.state.bolVelmarLayout = velmar;
        rig.Line(line);
        QCOMPARE(rig.Take(), calls);
        // Every line counts as interpreted and is remembered trimmed as the previous line, whether
        // or not it matched.
        QVERIFY(rig.interpreter.LineInterpreted());
        QCOMPARE(rig.interpreter.PreviousLine(), line.trimmed());
    }

    void flags() {
        TRig rig;
        // The RX connect type flag needs the whole line, so trailing text leaves it unset.
        rig.Line("*** DOVRIX RX CONNECT TYPE: 0 x");
        QVERIFY(!rig.interpreter.RxConnectType0());
        rig.Line("*** DOVRIX RX CONNECT TYPE: 0");
        QVERIFY(rig.interpreter.RxConnectType0());
        rig.interpreter.ClearRxConnectType0();
        QVERIFY(!rig.interpreter.RxConnectType0());

        QVERIFY(rig.interpreter.AbortAllowed());
        rig.interpreter.SetAbortAllowed(false);
        // "*** CLR" allows aborting again after SetAbortAllowed(false).
        rig.Line("*** CLR");
        QVERIFY(rig.interpreter.AbortAllowed());

        rig.Line("*** LISTEN-MODE: 1");
        QVERIFY(rig.state.bolListen);
        rig.Line("*** DIRECT BOX ACCESS: 1");
        QVERIFY(rig.state.bolBoxAccess);
        rig.Line("*** DOVRIX DUPLEX: 1");
        QVERIFY(rig.state.bolDovrixDuplex);

        // Error sounds are kept quiet while the version query collects.
        rig.Take();
        rig.state.bolVersionCollecting = true;
        rig.Line("*** ERROR: X");
        rig.Line("*** BAD ARGUMENT");
        QCOMPARE(rig.Take(), QStringList());
    }

    // With the model unknown, the banner sets model 3 and shows its label. A later banner of
    // another model neither changes the model nor reports a label.
    void modelBanner() {
        TRig rig;
        rig.state.bytModel = 0;
        rig.Line("KTR-Ember V3.8 (c)");
        QCOMPARE(int(rig.state.bytModel), 3);
        QCOMPARE(rig.Take(), QStringList{"Model KTR-Ember"});
        rig.Line("KTR-Birch V1.0");
        QCOMPARE(int(rig.state.bytModel), 3);
        QCOMPARE(rig.Take(), QStringList());
    }

    // The call is taken between '>' and '<' and trimmed. Without a closing '<', or with nothing
    // between the markers, the call is empty. SetMyCall is called in every case.
    void myCall_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("between > and <") << QByteArray("Mycall: >DL1ABC<") << QByteArray("DL1ABC");
        QTest::newRow("blanks inside are trimmed")
            << QByteArray("Mycall: > DL1ABC-7 <") << QByteArray("DL1ABC-7");
        QTest::newRow("nothing between") << QByteArray("Mycall: ><") << QByteArray();
        QTest::newRow("bare marker") << QByteArray("Mycall: >") << QByteArray();
    }
    void myCall() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, call);
        TRig rig;
        rig.state.strMyCall = "OLD";
        rig.Line(line);
        QCOMPARE(rig.state.strMyCall, call);
        QCOMPARE(rig.Take(), QStringList{"MyCall " + QString::fromLatin1(call)});
    }

    // Sounds play only when the scan state changes: the first "off" plays 15, and a repeat starts
    // with the switch call. "Off" also asks for the frequency, and ScanState reads 2 for off and 1
    // for on. While scanning, "NO RESPONSE" shows "SCANNER ON!" instead of STANDBY.
    void scanner() {
        TRig rig;
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 0");
        QCOMPARE(rig.Take(),
                 (QStringList{"Sound 15", "Switch Scan 0", "Cmd TRX F", "ScanDisplay 0"}));
        QCOMPARE(rig.interpreter.ScanState(), 2);
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 0");
        QCOMPARE(rig.Take().first(), QString("Switch Scan 0"));
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 1");
        QCOMPARE(rig.Take().first(), QString("Sound 14"));
        QVERIFY(rig.state.bolScan);
        QCOMPARE(rig.interpreter.ScanState(), 1);
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 1");
        QCOMPARE(rig.Take().first(), QString("Switch Scan 1"));
        rig.Line("*** NO RESPONSE");
        QCOMPARE(rig.Take(), (QStringList{"Sound 22", "Velmar SCANNER ON!"}));
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 0");
        QCOMPARE(rig.Take().first(), QString("Sound 15"));

        // Scanner off forgets the MyLevel profile.
        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.interpreter.MyLevelState(), 2);
        rig.Line("*** TRANSCEIVER SCAN PARAMETER: 0");
        QCOMPARE(rig.interpreter.MyLevelState(), 0);
    }

    // The previous line sets a ceiling: an actual level above the highest announced one is cut to
    // it, as with highest 2 and actual 3 giving 2. The L3 switch follows the highest level only.
    // SpeedMax follows the resulting level: 0 gives 1, 1 gives 300, 2 gives 700 and 3 gives 2700.
    // A missing digit keeps level 2, and "BAD ARGUMENT" before it shows the error box.
    void linkLevel_data() {
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("l3");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("3 of 3") << kHighest + "3" << kActual + "3" << 3 << true
                                << QStringList{"Switch L3 1", "SpeedMax 2700"};
        QTest::newRow("highest 2 limits 3") << kHighest + "2" << kActual + "3" << 2 << false
                                            << QStringList{"Switch L3 0", "SpeedMax 700"};
        QTest::newRow("highest 1 limits 2") << kHighest + "1" << kActual + "2" << 1 << false
                                            << QStringList{"Switch L3 0", "SpeedMax 300"};
        QTest::newRow("highest 0 sets 0") << kHighest + "0" << kActual + "3" << 0 << false
                                          << QStringList{"Switch L3 0", "SpeedMax 1"};
        QTest::newRow("lower actual level stays") << kHighest + "3" << kActual + "1" << 1 << true
                                                  << QStringList{"Switch L3 1", "SpeedMax 300"};
        QTest::newRow("no level III support")
            << QByteArray("*** BAD ARGUMENT") << kActual + "2" << 2 << false
            << QStringList{"Switch L3 0", "SpeedMax 700",
                           "Error Der Kontroller bietet keine DOVRIX Level III Unterstützung!"};
        QTest::newRow("no digit keeps the level") << kHighest + "3" << kActual + "x" << 2 << true
                                                  << QStringList{"Switch L3 1", "SpeedMax 700"};
    }
    void linkLevel() {
        QFETCH(QByteArray, previous);
        QFETCH(QByteArray, line);
        QFETCH(int, level);
        QFETCH(bool, l3);
        QFETCH(QStringList, calls);
        TRig rig;
        rig.state.bytLinkLevel = 2;
        rig.Line(previous);
        rig.Take();
        // The previous line alone raises no MyLevel request. The actual-level line raises exactly
        // one, and taking it clears it.
        QVERIFY(!rig.interpreter.TakeMyLevelRequest());
        rig.Line(line);
        QCOMPARE(int(rig.state.bytLinkLevel), level);
        QCOMPARE(rig.state.bolDovrixL3, l3);
        QCOMPARE(rig.Take(), calls);
        QVERIFY(rig.interpreter.TakeMyLevelRequest());
        QVERIFY(!rig.interpreter.TakeMyLevelRequest());
    }

    // Trace: without L3 the level is 2 and no level-2 file exists, so sound 16 plays and the state
    // becomes 2; a repeat does nothing. With L3 during init, the load is deferred. After init the
    // check loads the file found regardless of case, plays sound 17 and sets state 3. The Velmar
    // layout skips the check.
    void myLevelProfile() {
        TRig rig;
        // Names are matched whatever their case; the level-2 profile does not exist.
        QFile file(rig.tmp.path() + "/veskamylevel3.INI");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.Take(), (QStringList{"Sound 16", "CloseStatus"}));
        QCOMPARE(rig.interpreter.MyLevelState(), 2);
        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.Take(), QStringList());

        rig.state.bolDovrixL3 = true;
        rig.state.bolInitRunning = true;
        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.Take(), QStringList());
        QVERIFY(rig.interpreter.MyLevelDeferred());
        rig.state.bolInitRunning = false;
        rig.interpreter.CheckMyLevelProfile();
        QVERIFY(!rig.interpreter.MyLevelDeferred());
        QCOMPARE(rig.Take(), (QStringList{"Sound 17", "Load veskamylevel3.INI", "CloseStatus"}));
        QCOMPARE(rig.interpreter.MyLevelState(), 3);

        rig.state.bolDovrixL3 = false;
        rig.state.bolVelmarLayout = true;
        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.Take(), QStringList());
        rig.state.bolVelmarLayout = false;
        rig.interpreter.CheckMyLevelProfile();
        QCOMPARE(rig.Take(), (QStringList{"Sound 16", "CloseStatus"}));
        QCOMPARE(rig.interpreter.MyLevelState(), 2);
    }

    void connectTrafficAndLog() {
        TRig rig;
        rig.events.mapQso = {{0, " DL1ABC "}, {6, "599"}, {7, "579 "},
                             {12, "Hans"},    {13, " "},  {14, "JO62QM"}};
        rig.events.strLastQrg = "14095.000";
        rig.interpreter.HandleStatusByte(0x2A); // TRAFFIC, Dovrix ARQ; not yet connected
        rig.Take();
        QSignalSpy spyConnected(&rig.interpreter, &TKtrInterpreter::HfConnectedChanged);

        rig.Line("*** CONNECTED TO DL1ABC ");
        // Order of effects on "CONNECTED TO": the Velmar status, announcement, callbook lookup and
        // frequency query come before the log lamp and connect sound, and the entry opens with the
        // mode taken from the status byte.
        QCOMPARE(rig.Take(), (QStringList{"AbortAutoCq", "Velmar Connected to DL1ABC",
                                          "Announce DL1ABC 1", "Callbook DL1ABC", "Cmd TRX F",
                                          "ClearBlockRx", "LogLamp 1 1", "Sound 20"}));
        QVERIFY(rig.interpreter.HfConnected());
        QCOMPARE(spyConnected.count(), 1);
        QVERIFY(rig.interpreter.LogEntry().bolOpen);
        QCOMPARE(rig.interpreter.LogEntry().strCall, QString("DL1ABC"));
        QCOMPARE(rig.interpreter.LogEntry().strMode, QString("DOVRIX-ARQ"));
        QVERIFY(!rig.interpreter.ConnectionAlertActive());
        // The call typed during traffic replaces the one the entry records.
        rig.interpreter.SetLogEntryCall(" DK9ZZ ");
        QCOMPARE(rig.interpreter.LogEntry().strCall, QString("DK9ZZ"));
        rig.interpreter.SetLogEntryCall("DL1ABC");

        // The second TRAFFIC status asks for the link level, once.
        for (int n = 0; n < 4; ++n) {
            rig.interpreter.HandleStatusByte(0x2A);
            rig.interpreter.HandleStatusByte(0x23); // IDLE
        }
        QCOMPARE(rig.Take().count("Cmd MYL"), 1);
        QCOMPARE(rig.interpreter.TrafficCount(), 2);

        // Announcing level 3 before the disconnect turns the logged mode from DOVRIX-ARQ into
        // DOVRIX3-ARQ.
        rig.Line(kHighest + "3");
        rig.Line(kActual + "3");
        rig.Take();
        rig.Line("*** DISCONNECTED");
        // On disconnect the entry is written between the sounds, and then the transmission and the
        // statistics are stopped.
        QCOMPARE(rig.Take(), (QStringList{"Sound 11", "LogLamp 0 0", "Sound 21", "Log", "AbortTx 0",
                                          "StopStats", "Velmar STANDBY"}));
        QVERIFY(!rig.interpreter.HfConnected());
        QCOMPARE(spyConnected.count(), 2);
        QCOMPARE(rig.events.lisRecords.size(), 1);
        const QString strRecord = rig.events.lisRecords.first();
        QCOMPARE(CsvCtrl::GetField(0, strRecord), QString("DL1ABC"));
        QCOMPARE(CsvCtrl::GetField(1, strRecord), QString("05.03.2024"));
        // A closed entry keeps its call.
        rig.interpreter.SetLogEntryCall("DK9ZZ");
        QCOMPARE(rig.interpreter.LogEntry().strCall, QString("DL1ABC"));
        QCOMPARE(CsvCtrl::GetField(2, strRecord),
                 rig.interpreter.LogEntry().dtStart.time().toString("hh:mm"));
        QVERIFY(CsvCtrl::GetField(2, strRecord).startsWith("21:"));
        QCOMPARE(CsvCtrl::GetField(3, strRecord),
                 rig.interpreter.LogEntry().timEnd.toString("hh:mm"));
        QCOMPARE(CsvCtrl::GetField(4, strRecord), QString("14095.000"));
        QCOMPARE(CsvCtrl::GetField(5, strRecord), QString("DOVRIX3-ARQ"));
        // Fields from the QSO form are trimmed, so "579 " is logged as "579". A blank field keeps
        // the default record's value, and the record always has 17 fields.
        QCOMPARE(CsvCtrl::GetField(6, strRecord), QString("599"));
        QCOMPARE(CsvCtrl::GetField(7, strRecord), QString("579"));
        QCOMPARE(CsvCtrl::GetField(8, strRecord), QString("N")); // from the default record
        QCOMPARE(CsvCtrl::GetField(12, strRecord), QString("Hans"));
        QCOMPARE(CsvCtrl::GetField(13, strRecord), QString("NonameCity")); // empty: kept
        QCOMPARE(CsvCtrl::GetField(14, strRecord), QString("JO62QM"));
        QCOMPARE(CsvCtrl::GetFields(strRecord).size(), 17);

        // After the disconnect, TRAFFIC statuses send nothing.
        rig.interpreter.HandleStatusByte(0x2A);
        rig.interpreter.HandleStatusByte(0x2A);
        QCOMPARE(rig.Take().count("Cmd MYL"), 0);
    }

    // STBY ends the connected state but leaves the log entry open. A timeout that follows is not a
    // connected disconnect: it writes no record and plays no sound, but still stops the
    // transmission.
    void standbyKeepsTheLogEntryOpen() {
        TRig rig;
        rig.events.mapQso = {{0, "DL1ABC"}};
        rig.Line("*** CONNECTED TO DL1ABC");
        rig.Take();
        rig.Line("*** STBY >> 14:22");
        QCOMPARE(rig.Take(), QStringList{"Velmar STANDBY"});
        QVERIFY(!rig.interpreter.HfConnected());
        QVERIFY(rig.interpreter.LogEntry().bolOpen);

        // A disconnect now is not a connected one: no sound, no entry, but the transmission
        // is still stopped.
        rig.Line("*** TIMEOUT - DISCONNECTED");
        QCOMPARE(rig.Take(), (QStringList{"AbortTx 0", "StopStats", "Velmar STANDBY"}));
        QVERIFY(rig.events.lisRecords.isEmpty());

        // The next connect writes the open entry first.
        rig.events.mapQso = {{0, "DK2XY"}};
        rig.Line("*** CONNECTED TO DK2XY");
        const QStringList lisCalls = rig.Take();
        QCOMPARE(lisCalls.mid(lisCalls.indexOf("LogLamp 0 0")),
                 (QStringList{"LogLamp 0 0", "Sound 21", "Log", "LogLamp 1 1", "Sound 20"}));
        QCOMPARE(rig.events.lisRecords.size(), 1);
        QCOMPARE(CsvCtrl::GetField(0, rig.events.lisRecords.first()), QString("DL1ABC"));
        QCOMPARE(rig.interpreter.LogEntry().strCall, QString("DK2XY"));

        // A timeout while connected plays the timeout sound first.
        rig.Line("*** TIMEOUT - DISCONNECTED");
        // A timeout while connected plays sound 22 before the usual disconnect sound 11 and writes
        // the entry.
        QCOMPARE(rig.Take().mid(0, 2), (QStringList{"Sound 22", "Sound 11"}));
        QCOMPARE(rig.events.lisRecords.size(), 2);
    }

    // An empty call in field 0 writes no record and plays no log sound. With "Flash" on, the lamp
    // lights without blinking. Level 4 logs the mode as RTTY. The frequency that was never known
    // leaves the default record's value in field 4.
    void emptyCallWritesNoEntry() {
        TRig rig;
        rig.events.strLastQrg = " NO TRX CTRL ";
        rig.Line("*** CONNECTED TO DL1ABC");
        rig.Line("*** DISCONNECTED");
        QVERIFY(rig.events.lisRecords.isEmpty());
        QVERIFY(!rig.Take().contains("Sound 21"));

        // A frequency that was never known is not logged; the setup can turn blinking off.
        rig.setup.SetBool({kKeySetup, "Flash"}, true);
        rig.events.mapQso = {{0, "DL1ABC"}};
        rig.state.bytPrompt = 4;
        rig.Line("*** CONNECTED TO DL1ABC");
        QVERIFY(rig.Take().contains("LogLamp 1 0"));
        rig.interpreter.LogEnd();
        QCOMPARE(rig.events.lisRecords.size(), 1);
        QCOMPARE(CsvCtrl::GetField(4, rig.events.lisRecords.first()), QString("14095,000"));
        QCOMPARE(CsvCtrl::GetField(5, rig.events.lisRecords.first()), QString("RTTY"));
        // Closing a closed entry does nothing.
        rig.interpreter.LogEnd();
        QCOMPARE(rig.events.lisRecords.size(), 1);
    }

    // After "NOW CALLING" at level 2, ">>> CONNECTED AT" connects with an empty call and announces
    // prompt 2, giving "Announce  2". This path has no callbook lookup and no ClearBlockRx, and it
    // shows the Velmar status first.
    void amtorConnect() {
        TRig rig;
        rig.events.mapQso = {{0, "SELCAL"}};
        rig.state.bytPrompt = 2;
        rig.interpreter.HandleStatusByte(0x12); // AMTOR-ARQ
        rig.Line("*** NOW CALLING XYZ");
        rig.Take();
        rig.Line(">>> CONNECTED AT  12:00 ");
        QCOMPARE(rig.Take(), (QStringList{"Velmar Connected at 12:00", "Announce  2", "AbortAutoCq",
                                          "Cmd TRX F", "LogLamp 1 1", "Sound 20"}));
        QVERIFY(rig.interpreter.HfConnected());
        QCOMPARE(rig.interpreter.LogEntry().strMode, QString("AMTOR-ARQ"));
    }

    void hfChannelConnect() {
        TRig rig;
        // The call follows the fourth blank: after "CHN", "0", "*" and "CONNECTED" comes DL1ABC.
        rig.Line("CHN 0 * CONNECTED DL1ABC (HF)");
        const QStringList lisCalls = rig.Take();
        QVERIFY(lisCalls.contains("Announce DL1ABC 1"));
        QVERIFY(rig.interpreter.HfConnected());
        QCOMPARE(rig.interpreter.PreviousLine(), QByteArray("CHN 0 * CONNECTED DL1ABC (HF)"));

        // Without a fourth blank there is no call, and no connect.
        TRig rigShort;
        rigShort.Line("CHN 0 GONE");
        QCOMPARE(rigShort.Take(), QStringList());
        QVERIFY(!rigShort.interpreter.HfConnected());
    }

    // In the Velmar layout a connect starts the alert. QTRY_VERIFY processes events until sound 30
    // is logged or the timeout passes. STBY and DISCONNECTED stop the alert, and ">>> CONNECTED
    // AT" starts it again.
    void velmarConnectionAlert() {
        TRig rig;
        rig.state.bolVelmarLayout = true;
        rig.Line("*** CONNECTED TO DL1ABC");
        QVERIFY(rig.interpreter.ConnectionAlertActive());
        QTRY_VERIFY(rig.events.lisCalls.contains("Sound 30"));
        rig.Line("*** STBY >>");
        QVERIFY(!rig.interpreter.ConnectionAlertActive());
        rig.Line(">>> CONNECTED AT X");
        QVERIFY(rig.interpreter.ConnectionAlertActive());
        rig.Line("*** DISCONNECTED");
        QVERIFY(!rig.interpreter.ConnectionAlertActive());
    }

    // A segment that ends in CR or CR LF with nothing after it sets converse and is not complete.
    // A leading byte may set the level, as the " ", "!" and 0xA0 rows show. Text after the CR
    // becomes the new prompt text, trimmed, clears converse and completes the prompt. Without a
    // leading byte the level stays 9, and an empty segment changes only converse.
    void prompts_data() {
        QTest::addColumn<QByteArray>("segment");
        QTest::addColumn<bool>("converse");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("complete");
        QTest::newRow("CR LF") << QByteArray("\r\n") << true << 9 << QByteArray("old:") << false;
        QTest::newRow("CR") << QByteArray("\r") << true << 9 << QByteArray("old:") << false;
        QTest::newRow("prompt byte, CR LF")
            << QByteArray(" \r\n") << true << 1 << QByteArray("old:") << false;
        QTest::newRow("prompt byte, CR")
            << QByteArray("!\r") << true << 2 << QByteArray("old:") << false;
        QTest::newRow("command prompt")
            << QByteArray(" \rcmd:") << false << 1 << QByteArray("cmd:") << true;
        QTest::newRow("packet prompt")
            << QByteArray("\xA0\rpac: \r\n") << false << 10 << QByteArray("pac:") << true;
        QTest::newRow("no prompt byte")
            << QByteArray("cmd:") << false << 9 << QByteArray("cmd:") << true;
        QTest::newRow("empty") << QByteArray() << false << 9 << QByteArray("old:") << false;
    }
    void prompts() {
        QFETCH(QByteArray, segment);
        QFETCH(bool, converse);
        QFETCH(int, prompt);
        QFETCH(QByteArray, text);
        QFETCH(bool, complete);
        TRig rig;
        rig.state.bytPrompt = 9;
        rig.state.strPromptText = "old:";
        QCOMPARE(rig.interpreter.HandlePrompt(segment), complete);
        QCOMPARE(rig.state.bolConverse, converse);
        QCOMPARE(int(rig.state.bytPrompt), prompt);
        QCOMPARE(rig.state.strPromptText, text);
        QCOMPARE(rig.Take(),
                 complete ? QStringList{"Prompt " + QString::fromLatin1(text)} : QStringList());

        // With the port closed the text is kept but nothing is shown or completed.
        rig.bolPortOpen = false;
        QVERIFY(!rig.interpreter.HandlePrompt(segment));
        QCOMPARE(rig.Take(), QStringList());
    }

    void statusByte() {
        TRig rig;
        QSignalSpy spy(&rig.interpreter, &TKtrInterpreter::KtrStatusChanged);
        // The test expects 0x8A to mean transmitting with mode code 1, and 0x2A not transmitting
        // with mode code 3. Each byte sets StatusReceived and emits KtrStatusChanged.
        rig.interpreter.HandleStatusByte(0x8A);
        QVERIFY(rig.state.bolTx);
        QCOMPARE(int(rig.state.bytModeCode), 1);
        QCOMPARE(int(rig.state.bytStatus), 0x8A);
        QVERIFY(rig.interpreter.StatusReceived());
        QCOMPARE(spy.count(), 1);
        rig.interpreter.ClearStatusReceived();
        rig.interpreter.HandleStatusByte(0x2A);
        QVERIFY(!rig.state.bolTx);
        QCOMPARE(int(rig.state.bytModeCode), 3);
        QVERIFY(rig.interpreter.StatusReceived());
    }

    // In amber mode, status byte 0x07 derives the level from the prompt text. "cmd:" must match
    // exactly, while the "**-x-**" forms match as prefixes, so "**-A-** >" still gives 2. Unknown
    // text leaves 9.
    void amberPromptFromText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("prompt");
        QTest::newRow("cmd") << QByteArray("cmd:") << 1;
        QTest::newRow("cmd is a whole-text match") << QByteArray("cmd: ") << 9;
        QTest::newRow("amtor") << QByteArray("**-A-** >") << 2;
        QTest::newRow("monitor") << QByteArray("**-M-**") << 3;
        QTest::newRow("rtty") << QByteArray("**-R-**x") << 4;
        QTest::newRow("cw") << QByteArray("**-C-**") << 5;
        QTest::newRow("other") << QByteArray("**-X-**") << 9;
    }
    void amberPromptFromText() {
        QFETCH(QByteArray, text);
        QFETCH(int, prompt);
        TRig rig;
        rig.state.bytPrompt = 9;
        rig.state.strPromptText = text;
        rig.interpreter.HandleStatusByte(0x07);
        QCOMPARE(int(rig.state.bytPrompt), 9); // only in KTR-Amber mode
        rig.state.bolAmberMode = true;
        rig.interpreter.HandleStatusByte(0x07);
        QCOMPARE(int(rig.state.bytPrompt), prompt);
    }

    // A closed port or model 0 gives "NO KTR" and no link fields. Otherwise each row fixes the
    // link text, its green or red colour, the RX/TX picture index and the capture colour for the
    // given channel and recording flag.
    void statusLine_data() {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QColor>("linkColour");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QColor>("captureColour");
        const QColor colGreen(0, 206, 0);
        const QColor colRed(255, 0, 6);
        QTest::newRow("port closed") << false << 3 << 0x2A << 0 << false << "NO KTR" << QString()
                                     << QColor() << 0 << QColor();
        QTest::newRow("model unknown") << true << 0 << 0x2A << 0 << false << "NO KTR" << QString()
                                       << QColor() << 0 << QColor();
        QTest::newRow("traffic, transmitting") << true << 3 << 0x8A << 0 << true << "KTR-Ember"
                                               << "TRAFFIC" << colGreen << 2 << QColor(0, 128, 0);
        QTest::newRow("standby") << true << 1 << 0x07 << 3 << false << "KTR-Birch"
                                 << "STBY" << colGreen << 0 << QColor(128, 128, 128);
        QTest::newRow("error, receiving") << true << 1 << 0x00 << 255 << false << "KTR-Birch"
                                          << "ERROR" << colRed << 1 << QColor(128, 0, 0);
        QTest::newRow("phase is red") << true << 1 << 0x05 << 0 << false << "KTR-Birch"
                                      << "PHASE" << colRed << 1 << QColor(128, 128, 128);
        QTest::newRow("synch is green") << true << 1 << 0x06 << 0 << false << "KTR-Birch"
                                        << "SYNCH" << colGreen << 1 << QColor(128, 128, 128);
    }
    void statusLine() {
        QFETCH(bool, portOpen);
        QFETCH(int, model);
        QFETCH(int, status);
        QFETCH(int, channel);
        QFETCH(bool, recording);
        QFETCH(QString, label);
        QFETCH(QString, link);
        QFETCH(QColor, linkColour);
        QFETCH(int, picture);
        QFETCH(QColor, captureColour);
        TRig rig;
        rig.bolPortOpen = portOpen;
        rig.state.bytModel = std::uint8_t(model);
        rig.state.bytStatus = std::uint8_t(status);
        // Derives the transmit flag as the test expects it: 0x8A & 0x88 is 0x88, so transmitting,
        // while 0x07 & 0x88 is 0, so not.
        rig.state.bolTx = (status & 0x88) == 0x88;
        rig.state.bytModeCode = 3;
        rig.state.bytPrompt = 2;
        rig.state.bolConverse = true;
        rig.events.intActiveChannel = channel;
        rig.events.bolCaptureRecording = recording;
        QSignalSpy spy(&rig.interpreter, &TKtrInterpreter::KtrStatusChanged);
        // Emits exactly one TKtrStatusInfo. Mode code 3 shows "DOVRIX-ARQ" and level 2 shows
        // "AMTOR" in the fixed mode-prompt colour.
        rig.interpreter.ShowKtrStatus();
        QCOMPARE(spy.count(), 1);
        const auto recInfo = spy.first().first().value<TKtrStatusInfo>();
        QCOMPARE(recInfo.strModelLabel, label);
        QCOMPARE(recInfo.bolNoKtr, link.isEmpty());
        if (link.isEmpty()) {
            return;
        }
        QCOMPARE(recInfo.strLinkState, link);
        QCOMPARE(recInfo.colLinkState, linkColour);
        QCOMPARE(recInfo.intRxTxPicture, picture);
        QCOMPARE(recInfo.colCapture, captureColour);
        QCOMPARE(recInfo.strCaptureLabel, QString("CAPTURE"));
        QCOMPARE(recInfo.strMode, QString("DOVRIX-ARQ"));
        QCOMPARE(recInfo.strPrompt, QString("AMTOR"));
        QCOMPARE(recInfo.colModePrompt, QColor(79, 175, 255));
        QVERIFY(recInfo.bolConverse);
    }
    void nestedDispatchDuringConnectWait() {
        // The connect handler waits; what the port delivers meanwhile is dispatched at once
        // (as the port's reader does through the clock's wait hook), before the link counts
        // as connected.
        TRig rig;
        TTextConsumers consumers;
        TRxDispatcher dispatcher(rig.state, rig.interpreter, consumers);
        dispatcher.SetPortOpenQuery([] { return true; });
        dispatcher.SetMainWindowExists(true);
        // Dispatched before the wait hook is installed, so it is handled without nesting.
        dispatcher.DispatchRxBlock(QByteArray("\x07\x01"));
        QList<QByteArray> lisWaiting{QByteArray("\x1E\x2A\x02hello "),
                                     QByteArray("world\x01MYL\r")};
        bool bolConnectedDuringWait = true;
        // Each poll dispatches one waiting block and records whether the link already counted as
        // connected at that moment.
        rig.clock.SetWaitPoll([&] {
            if (!lisWaiting.isEmpty()) {
                bolConnectedDuringWait = rig.interpreter.HfConnected();
                dispatcher.DispatchRxBlock(lisWaiting.takeFirst());
            }
        });
        dispatcher.DispatchRxBlock(QByteArray("*** CONNECTED TO DL1ABC\r"));
        QVERIFY(lisWaiting.isEmpty());
        QVERIFY(!bolConnectedDuringWait);
        QVERIFY(rig.interpreter.HfConnected());
        QCOMPARE(int(rig.state.bytStatus), 0x2A);
        // The HF text is assembled across the two nested blocks, and their status byte is stored.
        QCOMPARE(consumers.bytHf, QByteArray("hello world"));
        // The nested line is shown before the connect line that was waiting.
        QCOMPARE(consumers.lisMsg, (QList<QByteArray>{"MYL", "*** CONNECTED TO DL1ABC"}));
        // The TRAFFIC status came before the connect: it is not counted.
        QCOMPARE(rig.interpreter.TrafficCount(), 0);
        // Removes the hook, whose lambda refers to locals of this test.
        rig.clock.SetWaitPoll(nullptr);
    }
};

// Creates a core application without GUI and runs all slots of TstKtrInterpreter.
QTEST_GUILESS_MAIN(TstKtrInterpreter)
#include "tst_TKtrInterpreter.moc"
