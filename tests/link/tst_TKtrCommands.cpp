/*
 * Tests the command layer that frames lines for the serial controller by wiring it to two fakes: a
 * port that records every write and lets a test react to writes and drains, and a host that logs
 * each window request as a line of text. Each test builds a fresh fixture, calls one command entry
 * point, then compares the joined bytes sent and the host log against exact expected sequences.
 * Callbacks on the fake port stand in for the receive side and change the shared controller state
 * between writes, so loops that wait on the prompt level or on a version answer can end.
 * Data-driven rows cover internal commands, framing, box access, the amber terminal, frequency
 * parsing and version parsing.
 */
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/IKtrHost.h"
#include "link/IRs232Port.h"
#include "link/THexDumpRecorder.h"
#include "link/TKtrCommands.h"
#include "link/TKtrState.h"
#include "support/TAfuClock.h"

#include "TSetupFixture.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Builds the framing the tests expect on the wire: ESC before the line, LF CR after it. For
// example Cmd("MYL") gives ESC "MYL" LF CR, six bytes.
QByteArray Cmd(const QByteArray& bytLine) {
    return "\x1b" + bytLine + "\n\r";
}
// Two-byte request that the tests expect after every prompt-level switch and at both ends of the
// normal terminal initialisation.
const QByteArray kStatusRequest("\x1e\x1e");
// Expected twice from AutobaudCheck, and once at the end of each level switch on the amber
// terminal.
const QByteArray kEscCr("\x1b\r");

// Captures every write instead of sending it.
class TFakePort : public IRs232Port {
public:
    // When false, writes are dropped, so comparing Sent() with an empty array shows that nothing
    // went out on a closed port.
    bool bolOpen = true;
    // Each WriteRs232 call is kept as its own entry, so size() counts writes rather than bytes.
    QList<QByteArray> lisWrites;
    // Called after each recorded write with its bytes; tests use it to play the controller, for
    // example lowering the prompt level once "DV" is seen.
    std::function<void(const QByteArray&)> fnOnWrite;
    // Called on each drain; tests use it to fill the version buffer the way the receive side
    // would.
    std::function<void()> fnOnDrain;
    // Counts drains whether or not the port is open, because DrainRs232 does not look at bolOpen.
    int intDrains = 0;

    bool Rs232IsOpen() const override { return bolOpen; }
    void WriteRs232(const QByteArray& bytData) override {
        // On a closed port the write is neither recorded nor passed to fnOnWrite.
        if (!bolOpen) {
            return;
        }
        lisWrites.append(bytData);
        if (fnOnWrite) {
            fnOnWrite(bytData);
        }
    }
    void DrainRs232() override {
        ++intDrains;
        if (fnOnDrain) {
            fnOnDrain();
        }
    }
    // Joins all writes in order with no separator.
    QByteArray Sent() const { return lisWrites.join(); }
};

// Records what the command layer asks of the windows.
class TFakeHost : public IKtrHost {
public:
    // One entry per call, in call order, each with a prefix such as "status:" or "qrg:". Tests
    // compare whole lists, so an extra or reordered call fails.
    QStringList strlLog;
    // By default the PR window is inactive and the HF window active. SetCtrlChars's window
    // switching only shows up when a test flips these.
    bool bolPrActive = false;
    bool bolHfActive = true;
    // Own call and selcall used by the amber level switch, which the tests expect as "MY DL1ABC"
    // and "MY DABC".
    QByteArray bytOwnCall = "DL1ABC";
    QByteArray bytSelcall = "DABC";
    // Returned by GetAntForQrg. It stays empty unless a test sets it; the set value then appears
    // at the end of the TRX F command.
    QString strAnt;

    void ShowStatus(const QString& strText) override { strlLog << "status:" + strText; }
    void CloseStatus() override { strlLog << "close"; }
    void Beep() override { strlLog << "beep"; }
    void ShowTxAllIdButton() override { strlLog << "txallid"; }
    void ShowTransDebug() override { strlLog << "transdebug"; }
    void StopScan() override { strlLog << "stopscan"; }
    void SetPrgLayout(int intLayout) override { strlLog << QString("layout:%1").arg(intLayout); }
    void ShowHexDump() override { strlLog << "hexdump"; }
    void ShowMenuToolbar() override { strlLog << "showmenu"; }
    void LockMenuToolbar(bool bolLocked) override {
        strlLog << (bolLocked ? "lockmenu" : "unlockmenu");
    }
    bool IsPrWindowActive() const override { return bolPrActive; }
    void SetPrActiveChannel(int intChannel) override {
        strlLog << QString("prchannel:%1").arg(intChannel);
    }
    bool IsHfWindowActive() const override { return bolHfActive; }
    void ActivateHfWindow() override { strlLog << "activatehf"; }
    QByteArray OwnCall() const override { return bytOwnCall; }
    QByteArray OwnSelcall() const override { return bytSelcall; }
    void SetLastQrg(const QString& strQrg) override { strlLog << "qrg:" + strQrg; }
    QString GetAntForQrg(const QString& strQrg) override {
        strlLog << "ant:" + strQrg;
        return strAnt;
    }
    void UpdateKtrHint() override { strlLog << "hint"; }
    void ResetScanState() override { strlLog << "resetscan"; }
    void ExecuteRemoteAction() override { strlLog << "remote"; }
    void HfQrgSelectorChanged() override { strlLog << "qrgselector"; }
    void HfModeSelectorChanged() override { strlLog << "modeselector"; }
    void StartScanReminder() override { strlLog << "scanreminder"; }
    void ShowError(const QString& strText) override { strlLog << "error:" + strText; }
    // Logs the question and always answers no.
    bool AskYesNo(const QString& strText) override {
        strlLog << "ask:" + strText;
        return false;
    }
    // Keeps only the status messages, so checks on progress text ignore beeps and other calls.
    QStringList Statuses() const { return strlLog.filter(QRegularExpression("^status:")); }
};

struct TFixture : TSetupFixture {
    TAfuClock clock;
    TKtrState state;
    TFakePort port;
    TFakeHost host;
    TKtrCommands commands{state, port, clock, setup, host};
    // Counts calls to the clock's wait hook; a positive count shows that a command really waited.
    int intWaitPolls = 0;

    TFixture() {
        // Starts at prompt level 1, which the tests treat as the command level; tests that need
        // another level or model overwrite these.
        state.bytPrompt = 1;
        state.bytModel = 3; // KTR-Ember: radio control
        // Each wait poll increments the counter instead of processing events, so waits run without
        // an event loop.
        clock.SetWaitPoll([this] { ++intWaitPolls; });
    }
    // Sets the "Term4" setup flag. Tests that set it expect the amber variant: a shorter init, no
    // version query, ESC CR after level switches, and "U" instead of "U 1".
    void SetAmber(bool bolAmber) { setup.SetBool({kKeySetup, "Term4"}, bolAmber); }
};

} // namespace

// QtTest runs each private slot as a test; a slot with a _data twin runs once per row that the
// twin adds.
class TstKtrCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Moves the standard paths to test locations, so settings written by fixtures stay out of the
    // user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Lines the command layer handles itself instead of sending. Matching ignores case, and the
    // blank after VESKAWAIT is optional, so "VeskaWait1500" waits 1500 ms. A missing or
    // non-numeric argument means no wait. Keyword lines turn into host calls, and the layout
    // keywords stop the scan before setting layout 0 or 1.
    void internalCommands_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("wait 1500") << QByteArray("VESKAWAIT 1500") << true << QStringList{};
        QTest::newRow("wait lower case") << QByteArray("veskawait 1500") << true << QStringList{};
        QTest::newRow("wait without blank") << QByteArray("VeskaWait1500") << true << QStringList{};
        QTest::newRow("wait not a number")
            << QByteArray("VESKAWAIT soon") << false << QStringList{};
        QTest::newRow("wait nothing") << QByteArray("VESKAWAIT") << false << QStringList{};
        QTest::newRow("txallid") << QByteArray("txallid") << false << QStringList{"txallid"};
        QTest::newRow("transdebug")
            << QByteArray("ShowTransDebug now") << false << QStringList{"transdebug"};
        QTest::newRow("default layout")
            << QByteArray("SHOW_DEFAULT") << false << QStringList{"stopscan", "layout:0"};
        QTest::newRow("velmar layout")
            << QByteArray("show_velmar") << false << QStringList{"stopscan", "layout:1"};
        QTest::newRow("hex dump") << QByteArray("SHOW_HD") << false << QStringList{"hexdump"};
        QTest::newRow("menu") << QByteArray("SHOW_MNU") << false << QStringList{"showmenu"};
        QTest::newRow("lock") << QByteArray("LOCK_MNU") << false << QStringList{"lockmenu"};
        QTest::newRow("unlock") << QByteArray("unlock_mnu") << false << QStringList{"unlockmenu"};
    }
    void internalCommands() {
        QFETCH(QByteArray, line);
        QFETCH(bool, waits);
        QFETCH(QStringList, effects);
        // Each row runs with the port open and again closed. Internal commands must act the same
        // in both cases and must never write.
        for (const bool bolOpen : {true, false}) {
            TFixture fix;
            THexDumpRecorder recorder;
            fix.commands.SetHexDumpRecorder(&recorder);
            fix.port.bolOpen = bolOpen;
            // Start time, used to check that a 1500 wait moved the clock on by at least 1500 ms.
            const qint64 intStart = fix.clock.ElapsedMs();
            fix.commands.TxCmdToKtr(line);
            QCOMPARE(fix.port.Sent(), QByteArray());
            QCOMPARE(fix.host.strlLog, effects);
            QCOMPARE(fix.intWaitPolls > 0, waits);
            if (waits) {
                QVERIFY(fix.clock.ElapsedMs() - intStart >= 1500);
            }
            // Only SHOW_HD starts the recorder passed in through SetHexDumpRecorder.
            QCOMPARE(recorder.IsRecording(), effects.contains("hexdump"));
        }
    }

    // Rows vary the prompt level, Box Access and the init-running flag. At level 10 the frame is
    // followed by a second ESC LF CR. Box Access drops every line except "b 0" unless one of the
    // layer's own sequences is running. Bytes above 127 pass unchanged.
    void commandFraming_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<bool>("boxAccess");
        QTest::addColumn<bool>("initRunning");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("plain") << 1 << false << false << QByteArray("MYL") << Cmd("MYL");
        QTest::newRow("packet level repeats ESC LF CR")
            << 10 << false << false << QByteArray("MYL") << Cmd("MYL") + "\x1b\n\r";
        QTest::newRow("box access passes b 0")
            << 1 << true << false << QByteArray("b 0") << Cmd("b 0");
        QTest::newRow("box access drops others")
            << 1 << true << false << QByteArray("MYL") << QByteArray();
        QTest::newRow("box access compares the whole line")
            << 1 << true << false << QByteArray("B 0 x") << QByteArray();
        QTest::newRow("box access during a sequence")
            << 1 << true << true << QByteArray("MYL") << Cmd("MYL");
        // "SHOW_VELMAR x" is framed and sent, because the keyword only matches a whole line.
        QTest::newRow("velmar keyword with more is a command")
            << 1 << false << false << QByteArray("SHOW_VELMAR x") << Cmd("SHOW_VELMAR x");
        QTest::newRow("8-bit bytes unchanged")
            << 1 << false << false << QByteArray("MY \xe4\xff") << Cmd("MY \xe4\xff");
    }
    void commandFraming() {
        QFETCH(int, prompt);
        QFETCH(bool, boxAccess);
        QFETCH(bool, initRunning);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, sent);
        TFixture fix;
        fix.state.bytPrompt = static_cast<std::uint8_t>(prompt);
        fix.state.bolBoxAccess = boxAccess;
        fix.state.bolInitRunning = initRunning;
        fix.commands.TxCmdToKtr(line);
        QCOMPARE(fix.port.Sent(), sent);
        // One write per command line.
        QCOMPARE(fix.port.lisWrites.size(), sent.isEmpty() ? 0 : 1);
        // A second pass with the port closed must send nothing for every row, including the ones
        // that passed Box Access.
        fix.port.bolOpen = false;
        fix.port.lisWrites.clear();
        fix.commands.TxCmdToKtr(line);
        QCOMPARE(fix.port.Sent(), QByteArray());
    }

    // Line feeds are removed from text, so "a\nb\r\n" goes out as "ab\r". Once firmware-update
    // mode is on, "a\nb" passes unchanged.
    void textLosesLineFeedsExceptInFirmwareMode() {
        TFixture fix;
        fix.commands.TxDataToKtr("a\nb\r\n");
        QCOMPARE(fix.port.Sent(), QByteArray("ab\r"));
        fix.commands.SetFirmwareUpdateMode(true);
        fix.commands.TxDataToKtr("a\nb");
        QCOMPARE(fix.port.lisWrites.last(), QByteArray("a\nb"));
    }

    // Expected init and deinit sequences. The normal terminal sets st, term, tnc and both pac
    // values and undoes them in another order. The amber terminal only sends term 4 between two
    // status requests, and term 0 to leave.
    void terminalModeSequences_data() {
        QTest::addColumn<bool>("amber");
        QTest::addColumn<QByteArray>("init");
        QTest::addColumn<QByteArray>("deinit");
        QTest::newRow("normal") << false
                                << Cmd("st 2") + kStatusRequest + Cmd("term 5") + Cmd("tnc 0") +
                                       Cmd("pac m 6") + Cmd("pac mc 6") + kStatusRequest
                                << Cmd("pac m 0") + Cmd("pac mc 0") + Cmd("st 0") + Cmd("term 0");
        QTest::newRow("amber") << true << kStatusRequest + Cmd("term 4") + kStatusRequest
                               << Cmd("term 0");
    }
    void terminalModeSequences() {
        QFETCH(bool, amber);
        QFETCH(QByteArray, init);
        QFETCH(QByteArray, deinit);
        TFixture fix;
        fix.SetAmber(amber);
        // Box Access would drop these lines, but a sequence of our own passes.
        fix.state.bolBoxAccess = true;
        // Stays true only if bolInitRunning was set at every write. A write made before the flag
        // is raised, or after it is cleared, fails the test.
        bool bolFlagSeen = true;
        fix.port.fnOnWrite = [&](const QByteArray&) {
            bolFlagSeen = bolFlagSeen && fix.state.bolInitRunning;
        };
        fix.commands.InitTerminalMode();
        QCOMPARE(fix.port.Sent(), init);
        QVERIFY(bolFlagSeen);
        QVERIFY(!fix.state.bolInitRunning);
        // Exactly one status message is shown for the whole init.
        QCOMPARE(fix.host.Statuses(), QStringList{"status:[TERMINAL] Initialisierung..."});
        fix.port.lisWrites.clear();
        fix.port.intDrains = 0;
        fix.commands.DeinitTerminalMode();
        QCOMPARE(fix.port.Sent(), deinit);
        // Deinit drains the port twice.
        QCOMPARE(fix.port.intDrains, 2);
        QVERIFY(!fix.state.bolInitRunning);

        fix.port.lisWrites.clear();
        fix.commands.AutobaudCheck();
        QCOMPARE(fix.port.Sent(), kEscCr + kEscCr);
    }

    // The first argument is the level being left and the second the target; the third is an extra
    // command. Trace: (1, 1, "TRX SEL 3") sends the extra command and a status request. Repeating
    // it sends only the status request, because the extra command matches the one remembered in
    // strLastExtraCmd.
    void switchPromptLevel() {
        TFixture fix;
        // Equal levels: no "Q" or "DV"; a new extra command once.
        fix.commands.SwitchPromptLevel(1, 1, "TRX SEL 3");
        QCOMPARE(fix.port.Sent(), Cmd("TRX SEL 3") + kStatusRequest);
        fix.port.lisWrites.clear();
        fix.commands.SwitchPromptLevel(1, 1, "TRX SEL 3");
        QCOMPARE(fix.port.Sent(), kStatusRequest);
        // From an HF level with "DV", from any other with "Q", then the level's command.
        fix.port.lisWrites.clear();
        // Leaving level 4 sends "DV" twice. There is no target command, since level 1 needs none,
        // and no extra command, since it matches the remembered one.
        fix.commands.SwitchPromptLevel(4, 1, "TRX SEL 3");
        QCOMPARE(fix.port.Sent(), Cmd("DV") + Cmd("DV") + kStatusRequest);
        fix.port.lisWrites.clear();
        fix.state.bolConverse = true;
        // With converse set, leaving level 10 takes "Q" twice, then "A" for level 2. The empty
        // extra command also clears the remembered one.
        fix.commands.SwitchPromptLevel(10, 2, "");
        QCOMPARE(fix.port.Sent(), Cmd("Q") + Cmd("Q") + Cmd("A") + kStatusRequest);
        QCOMPARE(fix.state.strLastExtraCmd, QString());
    }

    void switchPromptLevelAmber() {
        TFixture fix;
        fix.SetAmber(true);
        // On the amber terminal every switch ends with a status request and ESC CR. Going from 2
        // to 3 sends DV, the own call, MON and the selcall.
        fix.commands.SwitchPromptLevel(1, 1, "");
        QCOMPARE(fix.port.Sent(), kStatusRequest + kEscCr);
        fix.port.lisWrites.clear();
        fix.commands.SwitchPromptLevel(2, 3, "");
        QCOMPARE(fix.port.Sent(), Cmd("DV") + Cmd("MY DL1ABC") + Cmd("MON") + Cmd("MY DABC") +
                                      kStatusRequest + kEscCr);
    }

    void controlCharactersAtTheCommandLevel() {
        TFixture fix;
        // "ChrBk" set to 30 must come out as "BKchr 30" and land in arrCtrlChars[kBkChr]. The
        // other three characters go out with values 25, 22 and 4 from the fixture's setup.
        fix.setup.SetInt({kKeySetup, "ChrBk"}, 30);
        fix.state.bytPrompt = 2;
        fix.host.bolPrActive = true;
        fix.host.bolHfActive = false;
        // The controller reaches the command level when it is told "DV".
        fix.port.fnOnWrite = [&](const QByteArray& bytData) {
            if (bytData == Cmd("DV")) {
                fix.state.bytPrompt = 1;
            }
        };
        fix.commands.SetCtrlChars();
        QCOMPARE(fix.port.Sent(), Cmd("DV") + Cmd("DV") + kStatusRequest + Cmd("BKchr 30") +
                                      Cmd("CHOchr 25") + Cmd("CTrlch 22") + Cmd("QRTChr 4") +
                                      Cmd("Q") + Cmd("A") + kStatusRequest);
        // With the PR window active and HF inactive, the routine first selects PR channel 0 and
        // then activates the HF window, before any write.
        QCOMPARE(fix.host.strlLog.mid(0, 2), (QStringList{"prchannel:0", "activatehf"}));
        QCOMPARE(fix.host.Statuses(),
                 (QStringList{"status:[TERMINAL] search cmd level...",
                              "status:[CTRL-CHAR] Char wandeln...", "status:[CTRL-CHAR] BKchr",
                              "status:[CTRL-CHAR] CHOchr", "status:[CTRL-CHAR] CTrlchr",
                              "status:[CTRL-CHAR] QRTChar",
                              QString::fromUtf8("status:[CTRL-CHAR] zurückschalten...")}));
        QCOMPARE(fix.state.arrCtrlChars[kBkChr], std::uint8_t(30));
        // With the port closed, the whole routine does nothing, not even a status message.
        fix.port.bolOpen = false;
        fix.host.strlLog.clear();
        fix.commands.SetCtrlChars();
        QCOMPARE(fix.host.strlLog, QStringList{});
    }

    // The answer holds fields tagged "#0:" to "#4:" and must end with LF CR. A trailing call line
    // is allowed. Field 1 is trimmed, so " 3.7a " reads as "3.7a", and field 0 "B" or "b" gives
    // model 3. When the answer does not parse, the versions become "unknown", "unknown" and "-",
    // the modem text stays empty, and model 0 is kept.
    void versionAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("read");
        QTest::newRow("complete") << QByteArray("#0:B#1: 3.7a #2:1.05#3:x3#4:12\n\r") << true;
        QTest::newRow("call line follows")
            << QByteArray("#0:b#1:3.7a#2:1.05#3:x3#4:12\n\rMycall: >DL1ABC<\n\r") << true;
        QTest::newRow("without final CR") << QByteArray("#0:B#1:3.7a#2:1.05#3:x3#4:12") << false;
        QTest::newRow("other text") << QByteArray("*** ERROR: V ##\n\r") << false;
    }
    void versionAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, read);
        TFixture fix;
        fix.state.bytModel = 0;
        fix.state.strMyCall = "OLD";
        QSignalSpy spyBeacon(&fix.commands, &TKtrCommands::BeaconButtonVisible);
        // The receive side fills the buffer while the query collects, and ends collecting when
        // the call is known.
        fix.port.fnOnDrain = [&] {
            if (fix.state.bolVersionCollecting) {
                fix.state.strVersionBuffer = answer;
                fix.state.bolVersionCollecting = false;
            }
        };
        // The query sends "V ##" and then "MY", clears the stored call, and emits
        // BeaconButtonVisible exactly once. The value shows whether the answer was read.
        fix.commands.QueryKtrVersion();
        QCOMPARE(fix.port.Sent(), Cmd("V ##") + Cmd("MY"));
        QVERIFY(!fix.state.bolVersionCollecting);
        QCOMPARE(fix.state.strMyCall, QByteArray());
        QCOMPARE(fix.state.bytModel, std::uint8_t(read ? 3 : 0));
        QCOMPARE(fix.state.strFirmware, read ? QString("3.7a") : QString("unknown"));
        QCOMPARE(fix.state.strBios, read ? QString("1.05") : QString("unknown"));
        QCOMPARE(fix.state.strVersion3, read ? QString("x3") : QString("-"));
        QCOMPARE(fix.state.strModemEquipment, read ? QString("12") : QString());
        QCOMPARE(spyBeacon.count(), 1);
        QCOMPARE(spyBeacon.first().at(0).toBool(), read);
        // The host's hint is refreshed whether or not the answer parsed.
        QVERIFY(fix.host.strlLog.contains("hint"));
    }

    // ParseVersionAnswer is static and works on a bare state. The unknown letter "Q" leaves model
    // 5 in place while the firmware text is still read.
    void versionRules() {
        TKtrState state;
        state.bytModel = 5;
        // An unknown letter leaves the model; an old firmware shows no beacon button.
        QVERIFY(TKtrCommands::ParseVersionAnswer("#0:Q#1:3.6q#2:2\r", state));
        QCOMPARE(state.bytModel, std::uint8_t(5));
        QCOMPARE(state.strFirmware, QString("3.6q"));
        TFixture fix;
        QSignalSpy spyBeacon(&fix.commands, &TKtrCommands::BeaconButtonVisible);
        // The buffer is refilled on every drain, but bolVersionCollecting is never cleared, so the
        // query runs until its round limit.
        fix.port.fnOnDrain = [&] { fix.state.strVersionBuffer = "#0:B#1:3.6q\r"; };
        fix.commands.QueryKtrVersion();
        QCOMPARE(spyBeacon.first().at(0).toBool(), false);
        // Without an answer the query gives up after ten rounds.
        QCOMPARE(fix.port.intDrains, 11);
        // The KTR-Amber is not asked.
        fix.SetAmber(true);
        fix.port.lisWrites.clear();
        fix.commands.QueryKtrVersion();
        QCOMPARE(fix.port.Sent(), QByteArray());
    }

    // A comma becomes a point, and any value below 30000 is accepted. 30000, malformed or empty
    // text sends nothing and logs nothing. SetLastQrg gets the text right-aligned to nine
    // characters: "14070.5" becomes "  14070.5" and "7040" becomes "     7040". Model 2 only
    // records the frequency. Level 10 shows an error, beeps and closes the status.
    void setQrg_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("comma") << 1 << 3 << "14070,5" << QStringList{"qrg:  14070.5", "ant:14070.5"}
                               << Cmd("TRX F 14070.5 ANT2");
        QTest::newRow("below the limit")
            << 2 << 3 << "29999.999" << QStringList{"qrg:29999.999", "ant:29999.999"}
            << Cmd("TRX F 29999.999 ANT2");
        QTest::newRow("30000") << 1 << 3 << "30000" << QStringList{} << QByteArray();
        QTest::newRow("not a number") << 1 << 3 << "14.0.7" << QStringList{} << QByteArray();
        QTest::newRow("empty") << 1 << 3 << "" << QStringList{} << QByteArray();
        QTest::newRow("no radio control")
            << 1 << 2 << "7040" << QStringList{"qrg:     7040"} << QByteArray();
        QTest::newRow("packet level")
            << 10 << 3 << "7040" << QStringList{"status:[TRX] cmd level no found!", "beep", "close"}
            << QByteArray();
    }
    void setQrg() {
        QFETCH(int, prompt);
        QFETCH(int, model);
        QFETCH(QString, text);
        QFETCH(QStringList, effects);
        QFETCH(QByteArray, sent);
        TFixture fix;
        fix.host.strAnt = "ANT2";
        fix.state.bytPrompt = static_cast<std::uint8_t>(prompt);
        fix.state.bytModel = static_cast<std::uint8_t>(model);
        fix.commands.TrxSetQrg(text);
        QCOMPARE(fix.host.strlLog, effects);
        QCOMPARE(fix.port.Sent(), sent);
    }

    void radioQueries() {
        TFixture fix;
        // Set to a non-zero level so the test can see QueryMyLevel reset it to 0.
        fix.state.bytLinkLevel = 3;
        fix.commands.QueryMyLevel();
        fix.commands.TrxQueryQrg();
        fix.commands.TrxQueryScan();
        fix.commands.TrxQueryOffset();
        fix.commands.TrxTransparent("FA;");
        // TrxTransparent appends a CR to its argument before framing it, so "FA;" is sent as "TRX
        // T FA;\r".
        QCOMPARE(fix.port.Sent(),
                 Cmd("MYL") + Cmd("TRX F") + Cmd("TRX SCAN") + Cmd("TRX O") + Cmd("TRX T FA;\r"));
        QCOMPARE(fix.state.bytLinkLevel, std::uint8_t(0));
        // Not at an HF level, or a model without radio control (the KTR-Amber): nothing.
        fix.port.lisWrites.clear();
        // Level 7 is not an HF level and model 11 has no radio control. The queries, the scan
        // query and the transparent command then send nothing.
        fix.state.bytPrompt = 7;
        fix.commands.QueryMyLevel();
        fix.commands.TrxQueryQrg();
        fix.state.bytPrompt = 1;
        fix.state.bytModel = 11;
        fix.commands.QueryMyLevel();
        fix.commands.TrxQueryScan();
        fix.commands.TrxTransparent("FA;");
        QCOMPARE(fix.port.Sent(), QByteArray());
    }

    // Mode 1 gives "U 1" and mode 2 "FEC", each ending in LF CR with no ESC. Mode 4 gives the
    // single byte 25, and mode 0 the byte stored under "ChrChov". On the amber terminal mode 1
    // drops the " 1" and sets bolAmberMode.
    void txOnText() {
        TFixture fix;
        QCOMPARE(fix.commands.TxOnText(1), QByteArray("U 1\n\r"));
        QCOMPARE(fix.commands.TxOnText(2), QByteArray("FEC\n\r"));
        QCOMPARE(fix.commands.TxOnText(4), QByteArray(1, char(25)));
        fix.setup.SetInt({kKeySetup, "ChrChov"}, 7);
        QCOMPARE(fix.commands.TxOnText(0), QByteArray(1, char(7)));
        fix.SetAmber(true);
        QCOMPARE(fix.commands.TxOnText(1), QByteArray("U\n\r"));
        QVERIFY(fix.state.bolAmberMode);
    }
};

// Creates a core application without GUI and runs all slots of TstKtrCommands.
QTEST_GUILESS_MAIN(TstKtrCommands)
#include "tst_TKtrCommands.moc"
