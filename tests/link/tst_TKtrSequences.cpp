/*
 * Tests the start and stop sequences of TKtrSequences against a fake controller on the master side
 * of a test pseudo-terminal, while TRs232 opens the slave side. The fake records each ESC-framed
 * command and answers status, level, version and call queries. A small receiver turns those
 * answers back into the shared TKtrState, so the sequences see the prompt level, version lines and
 * call. A fake host and profile loader log events, errors and yes/no questions, and each test
 * compares these logs and the command list with the expected order. Every test builds a fresh
 * fixture, so no state carries over between tests.
 */
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/IKtrHost.h"
#include "link/IProfileLoader.h"
#include "link/KtrTables.h"
#include "link/TKtrCommands.h"
#include "link/TKtrSequences.h"
#include "link/TKtrState.h"
#include "link/TRs232.h"
#include "link/TTestPty.h"
#include "support/TAfuClock.h"

#include "TSetupFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A scripted controller on the master side: it records every command line (ESC, line, LF, CR)
// and answers the status request, the level commands, the version query and the call query.
class TFakeKtr : public QObject {
public:
    // Every complete command in arrival order, without the framing ESC and LF; the tests compare
    // it against the expected sequence.
    QStringList strlCmds;
    int intLevel = 4; // RTTY until it is told otherwise
    // When false, commands are still recorded but nothing is written back, which simulates a
    // silent controller.
    bool bolAnswers = true;
    // Called after each recorded command, so a test can react at a chosen point in the sequence.
    std::function<void(const QString&)> fnOnCmd;

    // The notifier fires on the master file descriptor whenever the slave side has written bytes.
    explicit TFakeKtr(TTestPty& pty)
        : m_pty(pty), m_notifier(pty.MasterFd(), QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    }
    // After this, OnReadable stops at the current byte and the notifier no longer fires, so a test
    // can close the master safely from inside fnOnCmd.
    void Stop() { m_notifier.setEnabled(false); }

private:
    // Parses a stream that may arrive split across reads; m_bolInCmd and m_bytCmd carry a partly
    // received command over to the next call.
    void OnReadable() {
        for (const char chrByte : m_pty.ReadAvailable()) {
            if (m_bolInCmd) {
                if (chrByte == '\n') {
                    m_bolInCmd = false;
                    if (!m_bytCmd.isEmpty()) {
                        Command(QString::fromLatin1(m_bytCmd));
                    }
                } else if (chrByte == '\r' && m_bytCmd.isEmpty()) {
                    m_bolInCmd = false; // ESC CR of the autobaud check
                } else {
                    m_bytCmd.append(chrByte);
                }
            } else if (chrByte == 0x1b) {
                m_bolInCmd = true;
                m_bytCmd.clear();
            } else if (chrByte == 0x1e) {
                Answer(QByteArray("\x1e\x07\x04") + char(PromptByte(std::uint8_t(intLevel))) +
                       "\rcmd:\x01");
            }
            // Stop may have been called from fnOnCmd inside Command, so the rest of this block is
            // dropped.
            if (!m_notifier.isEnabled()) {
                return;
            }
        }
    }
    void Command(const QString& strCmd) {
        strlCmds << strCmd;
        // Both commands put the fake into command level 1, which later status answers report.
        if (strCmd == "DV" || strCmd == "Q") {
            intLevel = 1;
        } else if (strCmd == "V ##") {
            // The version answer starts with the channel 1 byte, so TMiniReceiver collects it as
            // one command line.
            Answer("\x01#0:B#1:3.7a#2:1.05#3:x#4:12\r");
        } else if (strCmd == "MY") {
            // The call answer ends the version collection in TMiniReceiver and sets the call
            // there.
            Answer("\x01Mycall: >DL1ABC<\r");
        }
        // The callback runs after any answer has been written, so it sees the reply already on its
        // way.
        if (fnOnCmd) {
            fnOnCmd(strCmd);
        }
    }
    void Answer(const QByteArray& bytData) {
        // Only the writes are suppressed; the level still changes, so a later status answer would
        // report it if answers were turned back on.
        if (bolAnswers) {
            m_pty.Write(bytData);
        }
    }

    TTestPty& m_pty;
    QSocketNotifier m_notifier;
    bool m_bolInCmd = false;
    QByteArray m_bytCmd;
};

// Just enough of the receive side for the sequences: the prompt level from prompt markers, and
// the version query's collection of command lines.
class TMiniReceiver {
public:
    explicit TMiniReceiver(TKtrState& state) : m_state(state) {}
    // A status block "\x1e\x07\x04P" is traced like this: 0x1e arms m_bolStatusNext, 0x07 is
    // skipped, 0x04 selects channel 4 and arms m_bolPromptNext, and P becomes the prompt level.
    // The following "\rcmd:" text is ignored because it is not on channel 1.
    void Dispatch(const QByteArray& bytBlock) {
        for (const char chrByte : bytBlock) {
            const auto bytCode = static_cast<std::uint8_t>(chrByte);
            if (m_bolStatusNext) {
                m_bolStatusNext = false;
            } else if (m_bolPromptNext) {
                m_bolPromptNext = false;
                // Only the byte right after a channel 4 marker is a prompt byte; on other channels
                // the next byte is ordinary data.
                m_state.bytPrompt = PromptFromByte(bytCode);
            } else if (bytCode == 0x1e) {
                m_bolStatusNext = true;
            } else if (bytCode >= 1 && bytCode <= 6) {
                m_intChannel = bytCode;
                m_bolPromptNext = bytCode == 4;
                m_bytLine.clear();
            } else if (m_intChannel == 1 && bytCode == '\r') {
                Line(m_bytLine);
                m_bytLine.clear();
            } else if (m_intChannel == 1) {
                m_bytLine.append(chrByte);
            }
        }
    }

private:
    void Line(const QByteArray& bytLine) {
        if (bytLine.startsWith("Mycall: >")) {
            // With "Mycall: >DL1ABC<", mid(9) gives "DL1ABC<" and chopped(1) removes the closing
            // bracket, which leaves "DL1ABC".
            m_state.strMyCall = bytLine.mid(9).chopped(1);
            m_state.bolVersionCollecting = false;
        } else if (m_state.bolVersionCollecting) {
            // Lines are kept only while the sequences have set bolVersionCollecting, and each line
            // is stored with "\n\r" appended.
            m_state.strVersionBuffer += bytLine + "\n\r";
        }
    }
    TKtrState& m_state;
    int m_intChannel = 0;
    bool m_bolStatusNext = false;
    bool m_bolPromptNext = false;
    QByteArray m_bytLine;
};

// Host double: only the calls that the tests check leave a trace, as events, errors or questions;
// the rest do nothing or return fixed values.
class TFakeHost : public IKtrHost {
public:
    QStringList strlEvents;
    QStringList strlErrors;
    QStringList strlQuestions;
    QList<bool> lisAnswers; // answers to the questions, then "no"
    std::function<void(const QString&)> fnOnEvent;

    void Event(const QString& strEvent) {
        strlEvents << strEvent;
        if (fnOnEvent) {
            fnOnEvent(strEvent);
        }
    }
    void ShowStatus(const QString&) override {}
    void CloseStatus() override {}
    void Beep() override {}
    void ShowTxAllIdButton() override {}
    void ShowTransDebug() override {}
    void StopScan() override {}
    void SetPrgLayout(int) override {}
    void ShowHexDump() override {}
    void ShowMenuToolbar() override {}
    void LockMenuToolbar(bool) override {}
    bool IsPrWindowActive() const override { return false; }
    void SetPrActiveChannel(int) override {}
    bool IsHfWindowActive() const override { return true; }
    void ActivateHfWindow() override {}
    QByteArray OwnCall() const override { return "DL1ABC"; }
    QByteArray OwnSelcall() const override { return "DABC"; }
    void SetLastQrg(const QString&) override {}
    QString GetAntForQrg(const QString&) override { return {}; }
    void UpdateKtrHint() override {}
    // These overrides log only their order. The tests use that order, for example that resetscan
    // comes first and that remote comes before the master profile.
    void ResetScanState() override { Event("resetscan"); }
    void ExecuteRemoteAction() override { Event("remote"); }
    void HfQrgSelectorChanged() override { Event("qrgselector"); }
    void HfModeSelectorChanged() override { Event("modeselector"); }
    void StartScanReminder() override { Event("scanreminder"); }
    void ShowError(const QString& strText) override { strlErrors << strText; }
    bool AskYesNo(const QString& strText) override {
        strlQuestions << strText;
        // Takes the queued answers in order; once the queue is empty every further question is
        // answered no, which ends a retry loop.
        return lisAnswers.isEmpty() ? false : lisAnswers.takeFirst();
    }
};

class TFakeLoader : public IProfileLoader {
public:
    explicit TFakeLoader(TFakeHost& host) : m_host(host) {}
    // Logs only the file name, so the expected loads do not depend on the temporary folder.
    void LoadIniToKtr(const QString& strPath) override {
        m_host.Event("load:" + QFileInfo(strPath).fileName());
    }

private:
    TFakeHost& m_host;
};

// Members are built in declaration order: the pty before the fake that reads it, and the state,
// port, host and loader before commands and sequences, which take them by reference.
struct TFixture : TSetupFixture {
    TAfuClock clock;
    TKtrState state;
    TTestPty pty;
    TFakeKtr ktr{pty};
    TRs232 rs232{clock};
    TMiniReceiver receiver{state};
    TFakeHost host;
    TFakeLoader loader{host};
    TKtrCommands commands{state, rs232, clock, setup, host};
    TKtrSequences sequences{state, rs232, commands, clock, setup, host, loader};

    TFixture() {
        // Enough real time per wait for the controller's answers to come back.
        clock.SetScale(0.05);
        rs232.SetRxBlockHandler(
            [this](const QByteArray& bytBlock) { receiver.Dispatch(bytBlock); });
        // The setup folder lives in the base fixture's temporary directory, so each fixture starts
        // with fresh, empty profile files.
        const QString strSetup = tmp.path() + "/Setup";
        QDir().mkpath(strSetup);
        // Empty profile files are enough, because the fake loader only records names.
        for (const char* strFile :
             {"user.ini", "hf.ini", "param.ini", "MasterStartup.ini", "stophf.ini", "stopnav.ini",
              "stoppar.ini", "MASTERSHUTDOWN.INI"}) {
            QFile file(strSetup + "/" + strFile);
            file.open(QIODevice::WriteOnly);
        }
        sequences.SetSetupFolder(strSetup);
        setup.SetText({kKeySetup, "COM-Device"}, pty.SlavePath());
        setup.SetText({kKeySetup, "StartUser"}, "user.ini");
        setup.SetText({kKeySetup, "StartHf"}, "hf.ini");
        // No file is created for this name, and neither expected load list contains it, so a
        // missing profile is expected to be skipped without an error.
        setup.SetText({kKeySetup, "StartPr"}, "missing.ini");
        setup.SetText({kKeySetup, "StartParameter"}, "param.ini");
        // The setting is in mixed case while the file on disk is lowercase, and the expected stop
        // loads name the on-disk "stophf.ini".
        setup.SetText({kKeySetup, "StopHf"}, "StopHf.ini");
        setup.SetText({kKeySetup, "StopNavtex"}, "stopnav.ini");
        setup.SetText({kKeySetup, "StopParameter"}, "stoppar.ini");
    }
    // The host's event log filtered to profile loads, in the order they happened.
    QStringList Loads() const { return host.strlEvents.filter(QRegularExpression("^load:")); }
};

// The init block that each start round sends twice, once before and once after the level commands.
const QStringList kInitNormal{"st 2", "term 5", "tnc 0", "pac m 6", "pac mc 6"};
// Control character settings sent after the version and call queries in both start variants.
const QStringList kCtrlChars{"BKchr 25", "CHOchr 25", "CTrlch 22", "QRTChr 4"};

} // namespace

class TstKtrSequences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keeps QStandardPaths lookups in test locations instead of the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The amber rows turn on the Term4 setting; the expected lists then leave out the pac init,
    // the extended commands, and the hf and navtex stop profiles.
    void startAndShutdown_data() {
        QTest::addColumn<bool>("amber");
        QTest::addColumn<QStringList>("startCmds");
        QTest::addColumn<QStringList>("startLoads");
        QTest::addColumn<QStringList>("stopCmds");
        QTest::addColumn<QStringList>("stopLoads");
        QTest::newRow("normal") << false
                                << kInitNormal + QStringList{"DV", "DV"} + kInitNormal +
                                       QStringList{"VER",     "V ##",     "MY",
                                                   "pac s 0", "pac cs s", "MY"} +
                                       kCtrlChars + QStringList{"L",        "B",     "RLE 0", "VD",
                                                                "TRX SCAN", "TRX O", "MYL"}
                                << QStringList{"load:user.ini", "load:hf.ini", "load:param.ini",
                                               "load:MasterStartup.ini"}
                                << QStringList{"pac m 0", "pac mc 0", "st 0", "term 0"}
                                << QStringList{"load:stophf.ini", "load:stopnav.ini",
                                               "load:stoppar.ini", "load:MASTERSHUTDOWN.INI"};
        QTest::newRow("amber") << true
                               << QStringList{"term 4", "DV", "DV", "term 4", "VER", "MY"} +
                                      kCtrlChars + QStringList{"L", "B"}
                               << QStringList{"load:user.ini", "load:param.ini",
                                              "load:MasterStartup.ini"}
                               << QStringList{"term 0"}
                               << QStringList{"load:stoppar.ini", "load:MASTERSHUTDOWN.INI"};
    }
    void startAndShutdown() {
        QFETCH(bool, amber);
        QFETCH(QStringList, startCmds);
        QFETCH(QStringList, startLoads);
        QFETCH(QStringList, stopCmds);
        QFETCH(QStringList, stopLoads);
        TFixture fix;
        QVERIFY(fix.pty.IsValid());
        fix.setup.SetBool({kKeySetup, "Term4"}, amber);
        QSignalSpy spyStartStop(&fix.sequences, &TKtrSequences::StartStopChanged);
        // The call returns only after the start sequence has ended, so the flags checked right
        // after it are final.
        fix.sequences.OpenInitialTerminalComPort();
        QVERIFY(fix.rs232.Rs232IsOpen());
        QVERIFY(fix.sequences.KtrAnswerOnStart());
        QVERIFY(!fix.sequences.IsStartStopRunning());
        // StartStopChanged fires once when the sequence begins and once when it ends.
        QCOMPARE(spyStartStop.count(), 2);
        QVERIFY(fix.host.strlErrors.isEmpty());
        QVERIFY(fix.host.strlQuestions.isEmpty());
        // QTRY is needed because the fake reads the last commands only when the event loop runs
        // again.
        QTRY_COMPARE(fix.ktr.strlCmds, startCmds);
        QCOMPARE(fix.Loads(), startLoads);
        // The master profile comes after the start profiles and the remote control.
        const qsizetype intRemote = fix.host.strlEvents.indexOf("remote");
        QVERIFY(intRemote >= 0);
        QVERIFY(fix.host.strlEvents.indexOf("load:MasterStartup.ini") > intRemote);
        QVERIFY(fix.host.strlEvents.indexOf("load:param.ini") < intRemote);
        QCOMPARE(fix.host.strlEvents.first(), QString("resetscan"));
        if (!amber) {
            QCOMPARE(fix.state.bytModel, std::uint8_t(3));
            QCOMPARE(fix.state.strFirmware, QString("3.7a"));
            QCOMPARE(fix.state.strMyCall, QByteArray("DL1ABC"));
        }
        // The level ends at 1 because DV sets intLevel and the next status answer reports it.
        QCOMPARE(fix.state.bytPrompt, std::uint8_t(1));

        fix.ktr.strlCmds.clear();
        fix.host.strlEvents.clear();
        // Clearing the logs first leaves only what the stop sequence sends and loads.
        fix.sequences.CloseTerminalComPort();
        QVERIFY(!fix.rs232.Rs232IsOpen());
        QTRY_COMPARE(fix.ktr.strlCmds, stopCmds);
        QCOMPARE(fix.Loads(), stopLoads);
    }

    void controllerThatNeverAnswers() {
        TFixture fix;
        fix.ktr.bolAnswers = false;
        // The first question gets yes, which repeats the search; the second finds the queue empty
        // and gets no.
        fix.host.lisAnswers = {true}; // search again once, then "no"
        fix.sequences.OpenInitialTerminalComPort();
        const QString strQuestion("Keine Antwort vom Controller.\r\nSuche wiederholen ?");
        QCOMPARE(fix.host.strlQuestions, (QStringList{strQuestion, strQuestion}));
        // "no": the port stays open without a confirmed controller.
        QVERIFY(fix.rs232.Rs232IsOpen());
        QVERIFY(!fix.sequences.KtrAnswerOnStart());
        // Each failed round sends the init block, Q and DV, then the init block again; two rounds
        // match the two questions.
        const QStringList strlRound = kInitNormal + QStringList{"Q", "DV"} + kInitNormal;
        QTRY_COMPARE(fix.ktr.strlCmds, strlRound + strlRound);
        QVERIFY(fix.Loads().isEmpty());
        // The shutdown does not talk to it, and closes the port.
        fix.ktr.strlCmds.clear();
        fix.sequences.CloseTerminalComPort();
        QVERIFY(!fix.rs232.Rs232IsOpen());
        // Gives the fake time to read any bytes that were sent, so an empty list really means
        // nothing was sent.
        QTest::qWait(20);
        QCOMPARE(fix.ktr.strlCmds, QStringList{});
        QVERIFY(fix.Loads().isEmpty());
    }

    void staleCommandLevelIsNoAnswer() {
        TFixture fix;
        fix.ktr.bolAnswers = false;
        // The level of an earlier run is still in the state; the controller is silent now.
        fix.state.bytPrompt = 1;
        fix.sequences.OpenInitialTerminalComPort();
        QCOMPARE(fix.host.strlQuestions.size(), 1);
        QVERIFY(!fix.sequences.KtrAnswerOnStart());
        // With the stale level preset, the round expected here has no Q or DV between the two init
        // blocks.
        QTRY_COMPARE(fix.ktr.strlCmds, kInitNormal + kInitNormal);
    }

    void portThatCannotBeOpened() {
        TFixture fix;
        // An override replaces the configured device and baud index until ClearPortSettings is
        // called.
        fix.sequences.SetPortSettings("/dev/veska-no-such-tty", 12);
        fix.sequences.OpenInitialTerminalComPort();
        QCOMPARE(fix.host.strlErrors,
                 QStringList{QString::fromUtf8("OpenRs232: COM-Port open error!\n\rBitte die "
                                               "COM-Port Einstellungen überprüfen!")});
        QVERIFY(fix.host.strlQuestions.isEmpty());
        QVERIFY(!fix.rs232.Rs232IsOpen());
        // A failed open must not leave the start sequence marked as running.
        QVERIFY(!fix.sequences.IsStartStopRunning());
        // A real device with baud index 0 fails the baud check instead, which shows the two checks
        // are separate.
        fix.sequences.SetPortSettings(fix.pty.SlavePath(), 0);
        fix.host.strlErrors.clear();
        fix.sequences.OpenInitialTerminalComPort();
        QVERIFY(fix.host.strlErrors.first().startsWith("OpenRs232: Invalid baudrate!\n\r"));
        // The settings count without an override: list index 11 is baud index 12.
        fix.sequences.ClearPortSettings();
        QCOMPARE(fix.sequences.PortDevice(), fix.pty.SlavePath());
        QCOMPARE(fix.sequences.PortBaudIndex(), 12);
    }

    void shutdownRequestWaitsForTheRunningSequence() {
        TFixture fix;
        QSignalSpy spyDone(&fix.sequences, &TKtrSequences::ShutdownFinished);
        int intDoneDuringStart = -1;
        // The handler runs inside the start sequence, so the request arrives while that sequence
        // is running.
        fix.host.fnOnEvent = [&](const QString& strEvent) {
            if (strEvent == "remote") {
                // A close request in the middle of the start sequence.
                fix.sequences.RequestShutdown();
                // Waiting inside the start sequence shows that ShutdownFinished is held back until
                // the start sequence has finished.
                fix.clock.DelayMs(100);
                intDoneDuringStart = static_cast<int>(spyDone.count());
            }
        };
        fix.sequences.OpenInitialTerminalComPort();
        QCOMPARE(intDoneDuringStart, 0);
        QVERIFY(fix.sequences.ShutdownRequested());
        QTRY_COMPARE(spyDone.count(), 1);
        QVERIFY(!fix.rs232.Rs232IsOpen());
        // The whole start sequence first, then the stop sequence.
        QTRY_VERIFY(fix.ktr.strlCmds.endsWith("term 0"));
        const qsizetype intLastStart = fix.ktr.strlCmds.lastIndexOf("MYL");
        QVERIFY(intLastStart >= 0);
        // The first stop command comes right after the last start command, so nothing was cut
        // short and nothing ran in between.
        QCOMPARE(fix.ktr.strlCmds.indexOf("pac m 0"), intLastStart + 1);
        // A second request after the shutdown has finished must not emit ShutdownFinished again.
        fix.sequences.RequestShutdown();
        QTest::qWait(30);
        QCOMPARE(spyDone.count(), 1);
    }

    void vanishingControllerEndsTheSequence() {
        TFixture fix;
        QSignalSpy spyLost(&fix.rs232, &TRs232::PortLost);
        // Losing the controller on VER means the call and version answers never arrive.
        fix.ktr.fnOnCmd = [&](const QString& strCmd) {
            if (strCmd == "VER") {
                // The notifier is disabled before the master is closed, so the fake does not read
                // from a closed descriptor.
                fix.ktr.Stop();
                fix.pty.CloseMaster();
            }
        };
        fix.sequences.OpenInitialTerminalComPort();
        QCOMPARE(spyLost.count(), 1);
        QVERIFY(!fix.rs232.Rs232IsOpen());
        QVERIFY(!fix.sequences.IsStartStopRunning());
        QVERIFY(fix.Loads().isEmpty());
        // The sequence ends before the remote step and before any profile load.
        QVERIFY(!fix.host.strlEvents.contains("remote"));
        // Closing after the port was lost must still leave the port closed.
        fix.sequences.CloseTerminalComPort();
        QVERIFY(!fix.rs232.Rs232IsOpen());
    }
};

// Runs the tests under a QCoreApplication, so no GUI is needed for the notifiers and timers.
QTEST_GUILESS_MAIN(TstKtrSequences)
#include "tst_TKtrSequences.moc"
