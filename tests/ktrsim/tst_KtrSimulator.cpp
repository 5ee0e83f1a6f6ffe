// The simulated controller, driven over its pseudo-terminal as the program drives it.
#include "ktrsim/TKtrSimControl.h"
#include "ktrsim/TKtrSimulator.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Through ParseStream, 0x04 opens a prompt segment and the closing 0x01 files "\x20\rcmd:" into
// lisPrompts and returns to the command channel; the length is given explicitly as 8 bytes.
const QByteArray kCmdPrompt("\x04\x20\rcmd:\x01", 8);
// After a connect, ParseStream turns this into the prompt segment "\x20\r\n", which
// callConnectEchoChangeoverQrt checks as the first prompt.
const QByteArray kConversePrompt("\x04\x20\r\n\x01", 5);
// The older controller's prompt carries no prompt byte.
const QByteArray kAmberCmdPrompt("\x04"
                                 "cmd:\x01");

// The program's end of the line: the slave device, opened as a serial port would be.
class TSlavePort {
public:
    // O_NONBLOCK makes read and write return EAGAIN instead of blocking, which Write, Drain and
    // the wait loops rely on. O_NOCTTY keeps the pty from becoming the test's controlling
    // terminal. O_CLOEXEC keeps the descriptor out of processes started with QProcess. A failed
    // open leaves -1, which IsOpen reports.
    explicit TSlavePort(const QString& strPath)
        : m_intFd(::open(strPath.toLocal8Bit().constData(),
                         O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~TSlavePort() { Close(); }
    // Copying is deleted so exactly one object owns the descriptor and closes it once.
    TSlavePort(const TSlavePort&) = delete;
    TSlavePort& operator=(const TSlavePort&) = delete;

    bool IsOpen() const { return m_intFd >= 0; }
    int Fd() const { return m_intFd; }
    // Resetting to -1 makes a second Close, or the destructor after Close, a no-op.
    void Close() {
        if (m_intFd >= 0) {
            ::close(m_intFd);
            m_intFd = -1;
        }
    }

    // Loops over partial writes for at most 10 s and reports whether every byte went out. A full
    // pty buffer, or output stopped by XOFF under IXON, makes write return -1; the loop then waits
    // and tries again.
    bool Write(const QByteArray& strBytes) {
        qsizetype intDone = 0;
        QDeadlineTimer dlnWrite(10000);
        while (intDone < strBytes.size() && !dlnWrite.hasExpired()) {
            const ssize_t intNow =
                ::write(m_intFd, strBytes.constData() + intDone, size_t(strBytes.size() - intDone));
            if (intNow > 0) {
                intDone += intNow;
            } else {
                // qWait processes events, and that is when the simulator gets to read the master
                // side and make room, so a bare retry loop would not make progress.
                QTest::qWait(1);
            }
        }
        return intDone == strBytes.size();
    }
    // Frames a command as ESC, text, LF, CR; Command("VER") writes "\x1bVER\n\r".
    bool Command(const QByteArray& strLine) { return Write("\x1b" + strLine + "\n\r"); }

    // Collects what arrives until it satisfies bolDone (the simulator runs meanwhile).
    template <typename TDone> bool WaitUntil(TDone bolDone) {
        // The buffer is never cleared here, so bolDone sees everything since the last Take,
        // including bytes that arrived before this call.
        QDeadlineTimer dlnWait(10000);
        for (;;) {
            Drain();
            if (bolDone(m_strData)) {
                return true;
            }
            // On timeout the collected bytes are logged so a failing QVERIFY shows what did
            // arrive.
            if (dlnWait.hasExpired()) {
                qWarning() << "gave up waiting, got" << m_strData;
                return false;
            }
            QTest::qWait(1);
        }
    }
    // Matches anywhere in the accumulated data, so the needle may span several reads. A needle
    // already removed by an earlier Take will not be seen.
    bool WaitFor(const QByteArray& strNeedle) {
        return WaitUntil([&](const QByteArray& strData) { return strData.contains(strNeedle); });
    }
    // Reads what is waiting; false when the device has hung up.
    bool Drain() {
        char achrBuf[4096];
        for (;;) {
            const ssize_t intRead = ::read(m_intFd, achrBuf, sizeof achrBuf);
            if (intRead > 0) {
                m_strData.append(achrBuf, qsizetype(intRead));
            } else {
                return intRead < 0 && errno == EAGAIN;
            }
        }
    }
    // Drains before copying, so the result includes whatever the simulator has written up to now.
    // Clearing afterwards lets the next WaitFor start from empty.
    QByteArray Take() {
        Drain();
        QByteArray strData = m_strData;
        m_strData.clear();
        return strData;
    }
    const QByteArray& Data() const { return m_strData; }

private:
    int m_intFd = -1;
    QByteArray m_strData;
};

// The received stream split as the program's dispatcher splits it.
struct TStreamRec {
    QByteArray strStatus;      // status bytes in order
    QByteArrayList lisPrompts; // complete prompt segments
    QByteArrayList lisLines;   // command-channel lines
    QByteArray strHfRx;        // HF receive text
    QByteArray strHfEcho;      // HF echo text
    QByteArrayList lisPackets; // complete packet pieces
    QByteArray strFlow;        // XON/XOFF in order
};

// Starts on the command channel, where every prompt segment leaves the stream.
TStreamRec ParseStream(const QByteArray& strStream) {
    TStreamRec recStream;
    // The stream starts on the command channel, so plain text before any channel byte is read as
    // command lines.
    char chrChannel = 0x01;
    QByteArray strSegment;
    QByteArray strLine;
    for (qsizetype i = 0; i < strStream.size(); ++i) {
        const char chrByte = strStream.at(i);
        // 0x1E always takes the following byte as a status, even when that byte is a channel or
        // flow byte. A 0x1E at the very end is skipped with nothing recorded.
        if (chrByte == 0x1E) {
            if (i + 1 < strStream.size()) {
                recStream.strStatus += strStream.at(i + 1);
            }
            ++i;
        } else if (chrByte == 0x11 || chrByte == 0x13) {
            recStream.strFlow += chrByte;
        } else if (chrByte >= 0x01 && chrByte <= 0x06) {
            if (chrChannel == 0x04) {
                recStream.lisPrompts.append(strSegment);
            } else if (chrChannel == 0x06) {
                recStream.lisPackets.append(strSegment);
            }
            strSegment.clear();
            chrChannel = chrByte;
        } else if (chrChannel == 0x01) {
            // CR ends a command line and LF is dropped, so "\r\n" yields one line. A line without
            // its CR at the end of the stream is not reported.
            if (chrByte == '\r') {
                recStream.lisLines.append(strLine);
                strLine.clear();
            } else if (chrByte != '\n') {
                strLine += chrByte;
            }
        } else if (chrChannel == 0x02) {
            recStream.strHfRx += chrByte;
        } else if (chrChannel == 0x03) {
            recStream.strHfEcho += chrByte;
        } else {
            strSegment += chrByte;
        }
    }
    return recStream;
}

QByteArray Status(quint8 bytStatus) {
    return QByteArray(1, char(bytStatus));
}

// A status byte as it appears in the stream.
QByteArray StatusPair(quint8 bytStatus) {
    // 0x1E followed by the status byte; StatusPair(0xaa) is "\x1e\xaa".
    return "\x1e" + Status(bytStatus);
}

} // namespace

// Qt Test runs each private slot as a test, with a matching _data slot supplying its rows.
// StartTerminal sits in plain private, so it is not run as a test.
class TstKtrSimulator : public QObject {
    Q_OBJECT
private:
    // Opens the simulator and its slave side, and brings the simulator into the terminal mode.
    static bool StartTerminal(TKtrSimulator& simKtr, std::unique_ptr<TSlavePort>& pPort) {
        if (!simKtr.Open()) {
            return false;
        }
        pPort = std::make_unique<TSlavePort>(simKtr.SlavePath());
        // Evaluation stops at the first failure. kCmdPrompt is the first prompt in the channel
        // format that "term 5" switches to, so waiting for it shows the switch has taken effect.
        if (!pPort->IsOpen() || !pPort->Command("term 5") || !pPort->WaitFor(kCmdPrompt)) {
            return false;
        }
        // The prompt is discarded so every test starts reading from an empty buffer.
        pPort->Take();
        return true;
    }

private Q_SLOTS:
    // Covers the plain-text mode up to "term 5", the channel format, and the way back with "term
    // 0".
    void plainTextUntilTerminalMode() {
        TKtrSimulator simKtr;
        QVERIFY2(simKtr.Open(), qPrintable(simKtr.ErrorString()));
        TSlavePort port(simKtr.SlavePath());
        QVERIFY(port.IsOpen());

        // Autobaud and a command in plain text: lines, no channel bytes, no status.
        QVERIFY(port.Write("\x1b\r"));
        QVERIFY(port.WaitFor("\r\ncmd: "));
        // A lone 0x1E is a status request; in plain mode it produces nothing, as the next Take
        // shows.
        QVERIFY(port.Write(QByteArray("\x1e", 1)));
        QVERIFY(port.Command("VER"));
        QVERIFY(port.WaitFor("V3.8a (C) simulated controller\r\ncmd: "));
        // The stream opens with the autobaud answer and then the banner, with no status pair.
        QVERIFY(port.Take().startsWith("\r\ncmd: \r\nKTR-Ember V3.8a"));

        // "term 5": the channel format from the first prompt on.
        QVERIFY(port.Command("TeRm 5"));
        QVERIFY(port.WaitFor(kCmdPrompt));
        QCOMPARE(port.Take(), kCmdPrompt);
        // The status request is answered with the pair "\x1e\x07" and a prompt, and the following
        // ESC CR (autobaud) gives one more prompt.
        QVERIFY(port.Write("\x1e\x1b\r"));
        QVERIFY(port.WaitFor(kCmdPrompt + kCmdPrompt));
        QCOMPARE(port.Take(), "\x1e\x07" + kCmdPrompt + kCmdPrompt);

        QVERIFY(port.Command("term 0"));
        QVERIFY(port.WaitFor("\r\ncmd: "));
        QCOMPARE(port.Take(), QByteArray("\r\ncmd: "));

        // Autobaud and the blank ESC LF CR after packet-level commands are no commands.
        QVERIFY(port.Write("\x1b\n\r"));
        // Autobaud and the blank command are not recorded as commands.
        QCOMPARE(simKtr.ReceivedCommands(), QStringList({"VER", "TeRm 5", "term 0"}));
        // Two autobauds (the ESC CR writes at the start and after term 5) and two lone 0x1E status
        // requests.
        QCOMPARE(simKtr.AutobaudCount(), 2);
        QCOMPARE(simKtr.StatusRequestCount(), 2);
    }

    void answers_data() {
        QTest::addColumn<QChar>("model");
        QTest::addColumn<bool>("amber");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<QByteArrayList>("lines");
        // 'B' is used for most rows; the 'E' and 'C' rows show answers that depend on the model
        // letter.
        const QChar chrEmber('B');
        using L = QByteArrayList;
        QTest::newRow("banner") << chrEmber << false << L{"ver"}
                                << L{"KTR-Ember V3.8a (C) simulated controller"};
        // The same command gives a shorter field line for model 'E' than for 'B'.
        QTest::newRow("fields two ports")
            << chrEmber << false << L{"V ##"} << L{"#0:B#1:3.8a#2:2.10#3:SIM#4:5D30"};
        QTest::newRow("fields one port")
            << QChar('E') << false << L{"v ##"} << L{"#0:E#1:3.8a#2:2.10#3:SIM#4:5D"};
        QTest::newRow("amber banner")
            << chrEmber << true << L{"VER"} << L{"KTR-Amber V3.8a (C) simulated controller"};
        // The older controller does not know the field query.
        QTest::newRow("amber fields")
            << chrEmber << true << L{"V ##"} << L{"*** ERROR: unknown command"};
        // A bare "MY" reads the call; with an argument it is set, stored in upper case and
        // answered with no line.
        QTest::newRow("mycall") << chrEmber << false << L{"MY", "MYcall dl1abc", "my"}
                                << L{"Mycall: >N0CALL<", "Mycall: >DL1ABC<"};
        QTest::newRow("listen") << chrEmber << false << L{"L", "L 1", "Listen 0"}
                                << L{"*** LISTEN-MODE: 0", "*** LISTEN-MODE: 1",
                                     "*** LISTEN-MODE: 0"};
        // "B 1" reports the new value, and "b" alone reads it back.
        QTest::newRow("box") << chrEmber << false << L{"B 1", "b"}
                             << L{"*** DIRECT BOX ACCESS: 1", "*** DIRECT BOX ACCESS: 1"};
        QTest::newRow("duplex") << chrEmber << false << L{"VD", "VD 1"}
                                << L{"*** DOVRIX DUPLEX: 0", "*** DOVRIX DUPLEX: 1"};
        QTest::newRow("scan") << chrEmber << false << L{"TRX SCAN", "trx scan 1"}
                              << L{"*** TRANSCEIVER SCAN PARAMETER: 0",
                                   "*** TRANSCEIVER SCAN PARAMETER: 1"};
        // "7050,5" with a comma is read as 7050.500 kHz, and the extra "2" does not stop it from
        // being taken. 30000 is refused.
        QTest::newRow("frequency")
            << chrEmber << false << L{"TRX F", "TRX F 7050,5 2", "TRX F", "TRX F 30000"}
            << L{"TRX FREQUENCY: 14095.000 kHz", "*** TRX FREQUENCY CHANGED",
                 "TRX FREQUENCY: 7050.500 kHz", "*** BAD ARGUMENT"};
        QTest::newRow("offset") << chrEmber << false << L{"TRX O", "TRX O -0.6"}
                                << L{"TRX FREQUENCY OFFSET: 0.000 kHz",
                                     "TRX FREQUENCY OFFSET: -0.600 kHz"};
        // Model 'C' has no TRX command.
        QTest::newRow("no radio") << QChar('C') << false << L{"TRX F"}
                                  << L{"*** ERROR: unknown command"};
        // Each of these commands is answered with the prompt alone, so no line is expected while
        // answers still waits for 13 prompts.
        QTest::newRow("settings taken")
            << chrEmber << false
            << L{"st 2",     "tnc 0",       "pac m 6",  "pac mc 6",  "pac s 0",
                 "pac cs s", "RLE 0",       "BKchr 25", "CHOchr 25", "CTrlch 22",
                 "QRTChr 4", "CWSpeed 160", "MYL 2"}
            << L{};
        // QRTChr accepts 4 in the row above but refuses 200.
        QTest::newRow("unknown") << chrEmber << false << L{"FOOBAR", "QRTChr 200"}
                                 << L{"*** ERROR: unknown command", "*** BAD ARGUMENT"};
    }
    void answers() {
        QFETCH(QChar, model);
        QFETCH(bool, amber);
        QFETCH(QByteArrayList, commands);
        QFETCH(QByteArrayList, lines);
        TKtrSimulator simKtr;
        QVERIFY(simKtr.SetModelLetter(model));
        simKtr.SetAmberMode(amber);
        std::unique_ptr<TSlavePort> pPort;
        // The older controller refuses "term 5" (see amberLacksNewerLevels), so StartTerminal
        // cannot be used; "term 4" and its own prompt are used instead.
        if (amber) {
            QVERIFY(simKtr.Open());
            pPort = std::make_unique<TSlavePort>(simKtr.SlavePath());
            QVERIFY(pPort->Command("term 4"));
            QVERIFY(pPort->WaitFor(kAmberCmdPrompt));
            pPort->Take();
        } else {
            QVERIFY(StartTerminal(simKtr, pPort));
        }
        const QByteArray strPrompt = amber ? kAmberCmdPrompt : kCmdPrompt;
        for (const QByteArray& strCommand : commands) {
            QVERIFY(pPort->Command(strCommand));
        }
        // Every command is answered with exactly one prompt, so the prompt count tells when all
        // answers are in; QByteArray::count counts occurrences that do not overlap.
        QVERIFY(pPort->WaitUntil([&](const QByteArray& strData) {
            return strData.count(strPrompt) == commands.size();
        }));
        // Every answer line comes on the command channel and is followed by the prompt.
        const QByteArray strStream = pPort->Take();
        QCOMPARE(ParseStream(strStream).lisLines, lines);
        QCOMPARE(ParseStream(strStream).lisPrompts.size(), commands.size());
        // No 0x1E at all, so answering commands sends no status pairs.
        QVERIFY(!strStream.contains('\x1e'));
    }

    void settingsAreRemembered() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // Each string literal is turned into a QByteArray copy for Command.
        for (const QByteArray strCommand : {"pac m 6", "BKchr 30", "st 2", "MYLevel 2"}) {
            QVERIFY(pPort->Command(strCommand));
        }
        // Five, counting the "term 5" sent by StartTerminal.
        QTRY_COMPARE(simKtr.ReceivedCommands().size(), 5);
        // Settings are stored under full upper-case names: "pac m 6" under "PAC M" and "st 2"
        // under "STATUS".
        QCOMPARE(simKtr.Setting("PAC M"), QByteArray("6"));
        QCOMPARE(simKtr.Setting("BKCHR"), QByteArray("30"));
        QCOMPARE(simKtr.Setting("STATUS"), QByteArray("2"));
        // The return value is not checked; the WaitFor below shows that the command arrived.
        pPort->Command("MYL");
        QVERIFY(pPort->WaitFor("LINK: 0\r"));
        // Data() is read without draining, so the LEVEL line must already be in the buffer by the
        // time the LINK line has come.
        QVERIFY(pPort->Data().contains("LEVEL: 2\r"));
    }

    // Each row gives the command that enters a level, the exact prompt it produces, and the
    // command that leaves the level. The mode levels are left with DV, the others with Q.
    void promptLevels_data() {
        QTest::addColumn<bool>("amber");
        QTest::addColumn<QByteArray>("enter");
        QTest::addColumn<QByteArray>("prompt");
        QTest::addColumn<QByteArray>("leave");
        // The prompt byte differs from level to level while the 0x04 … 0x01 framing stays the
        // same.
        QTest::newRow("AMTOR") << false << QByteArray("A") << QByteArray("\x04\x21\ramtor:\x01")
                               << QByteArray("DV");
        QTest::newRow("MONITOR") << false << QByteArray("MON")
                                 << QByteArray("\x04\x22\rmonitor:\x01") << QByteArray("DV");
        QTest::newRow("RTTY") << false << QByteArray("BAUD") << QByteArray("\x04\x23\rrtty:\x01")
                              << QByteArray("DV");
        QTest::newRow("CW") << false << QByteArray("CWT") << QByteArray("\x04\x24\rcw:\x01")
                            << QByteArray("DV");
        QTest::newRow("PSK31") << false << QByteArray("PSKT") << QByteArray("\x04\x25\rpsk31:\x01")
                               << QByteArray("DV");
        QTest::newRow("TRX") << false << QByteArray("TRX") << QByteArray("\x04\x40\rtrx:\x01")
                             << QByteArray("Q");
        QTest::newRow("SYS") << false << QByteArray("SYS") << QByteArray("\x04\x60\rsys:\x01")
                             << QByteArray("Q");
        QTest::newRow("AUD") << false << QByteArray("AUD") << QByteArray("\x04\x80\raud:\x01")
                             << QByteArray("Q");
        QTest::newRow("PAC") << false << QByteArray("pac") << QByteArray("\x04\xa0\rpac:\x01")
                             << QByteArray("Q");
        QTest::newRow("RCU") << false << QByteArray("RCU") << QByteArray("\x04\xc0\rrcu:\x01")
                             << QByteArray("Q");
        QTest::newRow("FAX") << false << QByteArray("FAX") << QByteArray("\x04\xe0\rfax:\x01")
                             << QByteArray("Q");
        // The older controller's level prompts have no carriage return and no prompt byte.
        QTest::newRow("amber AMTOR")
            << true << QByteArray("A") << QByteArray("\x04**-A-**\x01") << QByteArray("DV");
        QTest::newRow("amber MONITOR")
            << true << QByteArray("MON") << QByteArray("\x04**-M-**\x01") << QByteArray("DV");
        QTest::newRow("amber RTTY")
            << true << QByteArray("BAUD") << QByteArray("\x04**-R-**\x01") << QByteArray("DV");
        QTest::newRow("amber CW") << true << QByteArray("CWT") << QByteArray("\x04**-C-**\x01")
                                  << QByteArray("DV");
    }
    void promptLevels() {
        QFETCH(bool, amber);
        QFETCH(QByteArray, enter);
        QFETCH(QByteArray, prompt);
        QFETCH(QByteArray, leave);
        TKtrSimulator simKtr;
        simKtr.SetAmberMode(amber);
        QVERIFY(simKtr.Open());
        TSlavePort port(simKtr.SlavePath());
        const QByteArray strCmd = amber ? kAmberCmdPrompt : kCmdPrompt;
        QVERIFY(port.Command(amber ? "term 4" : "term 5"));
        QVERIFY(port.WaitFor(strCmd));
        port.Take();

        QVERIFY(port.Command(enter));
        QVERIFY(port.WaitFor(prompt));
        // The level prompt is the only thing sent on entering the level.
        QCOMPARE(port.Take(), prompt);
        // The status request repeats the level; "Q" at the command level stays there.
        QVERIFY(port.Write(QByteArray("\x1e", 1)));
        QVERIFY(port.WaitFor(prompt));
        // At each level the status request is answered with the same status pair, followed by that
        // level's prompt.
        QCOMPARE(port.Take(), "\x1e\x07" + prompt);
        QVERIFY(port.Command(leave));
        QVERIFY(port.WaitFor(strCmd));
        QVERIFY(port.Command("Q"));
        // The buffer was last cleared before the status request, so this matches the command
        // prompt from leaving followed by the one answering Q.
        QVERIFY(port.WaitFor(strCmd + strCmd));
        QCOMPARE(simKtr.PromptLevel(), int(TKtrSimulator::plCmd));
    }

    // "term 5" is refused in plain text, and after "term 4" the PSK31 level is unknown.
    void amberLacksNewerLevels() {
        TKtrSimulator simKtr;
        simKtr.SetAmberMode(true);
        QVERIFY(simKtr.Open());
        TSlavePort port(simKtr.SlavePath());
        QVERIFY(port.Command("term 5"));
        QVERIFY(port.WaitFor("\r\n*** BAD ARGUMENT\r\ncmd: "));
        QVERIFY(port.Command("term 4"));
        QVERIFY(port.Command("PSKT"));
        // The error line is followed directly by the older controller's command prompt.
        QVERIFY(port.WaitFor("*** ERROR: unknown command\r\x04"
                             "cmd:\x01"));
    }

    void callConnectEchoChangeoverQrt() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        QVERIFY(pPort->Command("C %dl1abc"));
        QVERIFY(pPort->WaitFor("*** CONNECTED TO DL1ABC\r"));
        // Two more TRAFFIC reports after the connect: the program then asks for the level.
        QVERIFY(pPort->WaitFor(StatusPair(0xaa) + StatusPair(0xaa)));
        TStreamRec recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.lisLines,
                 QByteArrayList({"*** NOW CALLING DL1ABC", "*** CONNECTED TO DL1ABC"}));
        // Two of the status bytes are known here, but the rest of the status sequence is left
        // unchecked.
        QVERIFY(recStream.strStatus.startsWith("\xa9\xaa"));            // REQUEST, then TRAFFIC, TX
        QCOMPARE(recStream.lisPrompts.first(), QByteArray("\x20\r\n")); // converse
        QVERIFY(simKtr.IsConnected());

        // At the converse level MYL still answers, with two lines and then the converse prompt.
        pPort->Command("MYL");
        QVERIFY(pPort->WaitFor(kConversePrompt));
        recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.lisLines.size(), 2);
        // After the connect both MYL lines carry '3' at these fixed columns.
        QCOMPARE(recStream.lisLines.at(0).at(40), '3');
        QCOMPARE(recStream.lisLines.at(1).at(36), '3');

        // Text goes out at the line rate and comes back on the echo channel; the changeover
        // character turns the direction after it.
        QVERIFY(pPort->Write("hello world\r\x19"));
        QVERIFY(pPort->WaitFor(StatusPair(0x22)));
        recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.strHfEcho, QByteArray("hello world\r"));
        // The echo of all 12 bytes has arrived and the simulator is no longer sending.
        QVERIFY(!simKtr.IsTx());

        // The partner's text; break-in turns it back.
        simKtr.InjectHfText("hi there\r");
        QVERIFY(pPort->Write("\x19"));
        QVERIFY(pPort->WaitFor(StatusPair(0xaa)));
        QCOMPARE(ParseStream(pPort->Take()).strHfRx, QByteArray("hi there\r"));

        // QRT after the text ends the link.
        QVERIFY(pPort->Write("bye\x04"));
        QVERIFY(pPort->WaitFor(kCmdPrompt));
        recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.strHfEcho, QByteArray("bye"));
        QCOMPARE(recStream.lisLines.last(), QByteArray("*** DISCONNECTED"));
        // The last status is 0x07, the same byte the status request returns at the command level.
        QCOMPARE(recStream.strStatus.right(1), Status(0x07));
        QVERIFY(!simKtr.IsConnected());
        // ReceivedText keeps every typed byte in order, changeover and QRT characters included,
        // but not the ESC-framed commands.
        QCOMPARE(simKtr.ReceivedText(), QByteArray("hello world\r\x19\x19"
                                                   "bye\x04"));
    }

    void keyboardModeToolsAnswer() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // Sends, waits until at least intLines complete command lines can be parsed, then takes
        // the lot. The result of WaitUntil is ignored, so a timeout shows up as a failed
        // comparison.
        const auto fnLines = [&](const QByteArray& strSend, int intLines) {
            pPort->Write(strSend);
            pPort->WaitUntil([&](const QByteArray& strData) {
                return ParseStream(strData).lisLines.size() >= intLines;
            });
            return ParseStream(pPort->Take()).lisLines;
        };
        // RTTY: the rate and the shift are commands.
        QVERIFY(pPort->Command("BAUD"));
        QVERIFY(pPort->WaitFor("rtty:"));
        pPort->Take();
        // At the RTTY level ESC-framed commands set the rate. 33 is refused and the stored rate
        // stays 75.
        QCOMPARE(fnLines("\x1b"
                         "BAUD 75\n\r\x1b"
                         "BAUD 33\n\r\x1bTR 3\n\r",
                         3),
                 QByteArrayList({"*** BAUDRATE: 75", "*** BAD ARGUMENT", "*** TR: 3"}));
        QCOMPARE(simKtr.Setting("BAUDOT"), QByteArray("75"));
        QCOMPARE(simKtr.PromptLevel(), int(TKtrSimulator::plRtty));

        // PSK31: single characters, taken at once and answered, never echoed.
        QVERIFY(pPort->Command("PSKT"));
        QVERIFY(pPort->WaitFor("psk31:"));
        pPort->Take();
        // Each control byte gives one line. Two 0x0C raise the offset to 2, 0x0B lowers it to 1,
        // 0x02 switches between the two DQPSK forms, and 0x06 resets the offset to 0.
        QCOMPARE(fnLines("\x0c\x0c\x0b\x03\x0e\x02\x02\x06", 8),
                 QByteArrayList({"*** PSK31 OFFSET: 1 HZ", "*** PSK31 OFFSET: 2 HZ",
                                 "*** PSK31 OFFSET: 1 HZ", "*** SQUELCH: OFF", "*** NET: OFF",
                                 "*** PSK31-Mode:  DQPSK", "*** PSK31-Mode:  inverted DQPSK",
                                 "*** PSK31 OFFSET: 0 HZ"}));
        // None of those bytes was queued as text to send.
        QCOMPARE(simKtr.TxBufferSize(), 0);

        // CW: speed up and down leave the automatic speed; AUTO switches it; SHow tells it.
        QVERIFY(pPort->Command("CWT"));
        QVERIFY(pPort->WaitFor("cw:"));
        pPort->Take();
        // 0x15 gives fixed speed 21, each 0x04 lowers it by one to 19, and 0x06 switches to
        // automatic speed while keeping 19. At this level 0x04 does not end anything, unlike at
        // the converse level.
        QCOMPARE(fnLines("\x15\x04\x04\x06", 4),
                 QByteArrayList({"FIX-SPEED MODE - 21 WPM", "FIX-SPEED MODE - 20 WPM",
                                 "FIX-SPEED MODE - 19 WPM", "AUTO-SPEED MODE - 19 WPM"}));
        QVERIFY(simKtr.CwAuto());
        QCOMPARE(fnLines("\x1bSHow\n\r", 1), QByteArrayList({"AUTO-SPEED MODE - 19 WPM"}));
        // Outside the CW level SHow is unknown.
        QVERIFY(pPort->Command("DV"));
        QVERIFY(pPort->WaitFor(kCmdPrompt));
        pPort->Take();
        QCOMPARE(fnLines("\x1bSH\n\r", 1), QByteArrayList({"*** ERROR: unknown command"}));
    }

    void trafficOfKnownSizeArrivesAtTheLineRate() {
        TKtrSimulator simKtr;
        // The time scale shortens the simulated line timing so 130 characters arrive well within
        // WaitUntil's 10 s.
        simKtr.SetTimeScale(0.01);
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        TKtrSimControl ctlKtr(simKtr);
        QString strError;
        // A count that is not a number is refused.
        QVERIFY(!ctlKtr.Execute("traffic x", &strError));
        QVERIFY(ctlKtr.Execute("traffic 130", &strError));
        QVERIFY(simKtr.TrafficRunning());
        QVERIFY(pPort->WaitUntil(
            [](const QByteArray& strData) { return ParseStream(strData).strHfRx.size() >= 130; }));
        const QByteArray strRx = ParseStream(pPort->Take()).strHfRx;
        QCOMPARE(strRx.size(), 130);
        // The text comes in 64-byte lines, 63 characters and a CR. For 130 bytes that gives CRs at
        // 63 and 127 and two characters after them.
        QCOMPARE(strRx.at(63), '\r');
        QCOMPARE(strRx.at(127), '\r');
        QVERIFY(strRx.startsWith("THE QUICK BROWN FOX"));
        // The run ends once exactly the requested count has been delivered.
        QVERIFY(!simKtr.TrafficRunning());
    }

    void partnerCallsInAndLeaves() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // Connect starts the link from the partner's side, and LastLinkLevel reports this level
        // after the link ends.
        simKtr.SetPartnerLinkLevel(2);
        simKtr.Connect("dl2xyz");
        QVERIFY(pPort->WaitFor(kConversePrompt));
        TStreamRec recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.lisLines, QByteArrayList({"*** CONNECTED TO DL2XYZ"}));
        // The first status after an incoming connect is 0x22, where after a call of our own it was
        // 0xa9.
        QVERIFY(recStream.strStatus.startsWith(Status(0x22))); // TRAFFIC, DOVRIX-ARQ, RX

        // Receiving: typed text waits for the break-in.
        QVERIFY(pPort->Write("abc"));
        // While receiving, typed text stays in the send buffer and nothing is echoed.
        QTRY_COMPARE(simKtr.TxBufferSize(), 3);
        pPort->Command("D");
        QVERIFY(pPort->WaitFor(kCmdPrompt));
        recStream = ParseStream(pPort->Take());
        QVERIFY(recStream.strHfEcho.isEmpty());
        QCOMPARE(recStream.lisLines.last(), QByteArray("*** DISCONNECTED"));
        QCOMPARE(simKtr.LastLinkLevel(), 2);
        // The typed "abc" is text, not a command.
        QCOMPARE(simKtr.ReceivedCommands(), QStringList({"term 5", "D"}));

        simKtr.Connect("DL2XYZ");
        QVERIFY(pPort->WaitFor("DL2XYZ\r"));
        // A disconnect from the partner's side also sends the DISCONNECTED line and returns to the
        // command prompt.
        simKtr.Disconnect();
        QVERIFY(pPort->WaitFor("*** DISCONNECTED\r"));
        QVERIFY(pPort->WaitFor(kCmdPrompt));
    }

    void xoffWhenFlooded_data() {
        QTest::addColumn<bool>("ixon");
        QTest::newRow("reader sees XOFF and XON") << false;
        QTest::newRow("line discipline obeys them") << true;
    }
    void xoffWhenFlooded() {
        QFETCH(bool, ixon);
        TKtrSimulator simKtr;
        // The send-buffer limits are set small, so the 1000 flooded bytes pass them and force flow
        // control.
        simKtr.SetTxBufferLimits(200, 20);
        // No connect delay, so the flood starts as soon as the link is up.
        simKtr.SetConnectDelayMs(0);
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        if (ixon) {
            // As the program's serial port is set up: software flow control on the slave.
            struct termios tioSlave {};
            QCOMPARE(::tcgetattr(pPort->Fd(), &tioSlave), 0);
            // With IXON the slave's line discipline takes XON/XOFF itself and holds back output,
            // which makes Write meet EAGAIN and wait. IXANY is cleared so only XON starts it
            // again.
            tioSlave.c_iflag |= IXON | IXOFF;
            tioSlave.c_iflag &= ~tcflag_t(IXANY);
            QCOMPARE(::tcsetattr(pPort->Fd(), TCSANOW, &tioSlave), 0);
        }
        QVERIFY(pPort->Command("C DL1ABC"));
        QVERIFY(pPort->WaitFor("*** CONNECTED TO DL1ABC\r"));
        const QByteArray strFlood(1000, 'x');
        // The 100-byte pieces are written one after another; a stopped write holds the loop inside
        // Write.
        for (qsizetype i = 0; i < strFlood.size(); i += 100) {
            // Stalls while the simulator has stopped us.
            QVERIFY(pPort->Write(strFlood.mid(i, 100)));
        }
        QByteArray strAll;
        TStreamRec recStream;
        QDeadlineTimer dlnEcho(10000);
        // The whole stream is parsed again each time because an echo run may be split across
        // reads.
        while (recStream.strHfEcho.size() < strFlood.size() && !dlnEcho.hasExpired()) {
            QTest::qWait(1);
            strAll += pPort->Take();
            recStream = ParseStream(strAll);
        }
        // All of it went out; XOFF came while the text piled up, XON once it had drained.
        QCOMPARE(recStream.strHfEcho, strFlood);
        QCOMPARE(simKtr.TxBufferSize(), 0);
        if (ixon) {
            // Under IXON the line discipline took the flow bytes, so the reader sees none.
            QVERIFY(recStream.strFlow.isEmpty());
        } else {
            QVERIFY(recStream.strFlow.startsWith("\x13\x11"));
            QVERIFY(recStream.strFlow.endsWith("\x11"));
            // XOFF came before 800 of the 1000 bytes had been echoed.
            QVERIFY(ParseStream(strAll.left(strAll.indexOf('\x13'))).strHfEcho.size() <= 800);
        }
    }

    void whenRulesComeFirst() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // The answer is given with its length of 14 bytes.
        simKtr.When(QStringLiteral("ver"), QByteArray("\x01KTR-Heron V9\r", 14));
        // An empty answer: "MY DL9XX" is swallowed, the call is not set, and the MY that follows
        // still reads N0CALL.
        simKtr.When(QStringLiteral("my .*"), QByteArray());
        QVERIFY(pPort->Command("VER"));
        QVERIFY(pPort->Command("MY DL9XX"));
        QVERIFY(pPort->Command("MY"));
        QVERIFY(pPort->WaitFor("Mycall: >N0CALL<\r" + kCmdPrompt));
        // After raw bytes the next line names its channel again.
        QCOMPARE(pPort->Take(), "\x01KTR-Heron V9\r\x01Mycall: >N0CALL<\r" + kCmdPrompt);
        // mid(1) leaves out the "term 5" from StartTerminal.
        QCOMPARE(simKtr.ReceivedCommands().mid(1), QStringList({"VER", "MY DL9XX", "MY"}));
    }

    void silentControllerAnswersNothing() {
        TKtrSimulator simKtr;
        simKtr.SetSilent(true);
        QVERIFY(simKtr.Open());
        TSlavePort port(simKtr.SlavePath());
        QSignalSpy spyCommands(&simKtr, &TKtrSimulator::CommandReceived);
        // The autobaud, three lone 0x1E and two framed commands, with "term 5" switching nothing
        // visible since nothing is sent.
        QVERIFY(port.Write("\x1b\r\x1e\x1e\x1bterm 5\n\r\x1e\x1bVER\n\r"));
        QTRY_COMPARE(spyCommands.count(), 2);
        QTRY_COMPARE(simKtr.StatusRequestCount(), 3);
        // Every answer would have been written before the command was reported.
        QVERIFY(port.Take().isEmpty());
    }

    void packetRadio() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // A monitor frame comes out as two packet pieces, a header and then the information field,
        // both on the packet channel.
        simKtr.InjectMonitorFrame(1, "DL1ABC", "APRS", "WIDE1-1", "!5230.00N/01320.00E-Test");
        simKtr.InjectPacket(10, '0', "data\r");
        QVERIFY(pPort->WaitFor("data\r\x01"));
        // Channel 10 shows up as ':', the character ten places after '0', as channel 3 shows up as
        // '3' in the controlLines rows.
        QCOMPARE(pPort->Take(), QByteArray("\x06"
                                           "02"
                                           "1:fm DL1ABC to APRS via WIDE1-1 ctl UI pid F0\r\x01"
                                           "\x06"
                                           "03"
                                           "!5230.00N/01320.00E-Test\r\x01"
                                           "\x06:0data\r\x01"));

        // Connections on the packet level run on the selected channel; every command there is
        // followed by an empty command line.
        QVERIFY(pPort->Command("PAC"));
        // Command wraps this into "\x1bS 2\n\r\x1b\n\r", the command and then the empty ESC LF CR
        // line, which is not recorded as a command.
        QVERIFY(pPort->Command("S 2\n\r\x1b"));
        QVERIFY(pPort->Command("C 1:DB0ABC\n\r\x1b"));
        QVERIFY(pPort->WaitFor("\x06"
                               "21* (2) CONNECTED to 1:DB0ABC\r\x01"));
        QVERIFY(pPort->Command("D\n\r\x1b"));
        QVERIFY(pPort->WaitFor("\x06"
                               "21* (2) DISCONNECTED fm 1:DB0ABC\r\x01"));
        // Only the four packet-level commands are recorded, not the empty lines.
        QCOMPARE(simKtr.ReceivedCommands().mid(1), QStringList({"PAC", "S 2", "C 1:DB0ABC", "D"}));
    }

    void broadcastFromATypedLine() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        // At the command prompt a plain line is a command: "U 1" starts an unproto broadcast.
        QVERIFY(pPort->Write("foo\rU 1\r"));
        QVERIFY(pPort->WaitFor(kConversePrompt));
        TStreamRec recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.lisLines, QByteArrayList({"*** ERROR: unknown command"}));
        // Exactly one status byte, and the converse prompt.
        QCOMPARE(recStream.strStatus, Status(0xca)); // TRAFFIC, DOVRIX-FEC, TX
        // The text is echoed, and 0x04 ends the broadcast with status 0x07 and the command prompt.
        QVERIFY(pPort->Write("cq cq\r\x04"));
        QVERIFY(pPort->WaitFor(kCmdPrompt));
        recStream = ParseStream(pPort->Take());
        QCOMPARE(recStream.strHfEcho, QByteArray("cq cq\r"));
        QCOMPARE(recStream.strStatus, Status(0x07));
    }

    void portReopensButHangupEndsIt() {
        TKtrSimulator simKtr;
        QVERIFY(simKtr.Open());
        auto pPort = std::make_unique<TSlavePort>(simKtr.SlavePath());
        QVERIFY(pPort->Command("term 5"));
        QVERIFY(pPort->WaitFor(kCmdPrompt));
        // Closing the only slave descriptor does not stop the simulator.
        pPort.reset();
        // Closed and opened again: the simulator still serves.
        pPort = std::make_unique<TSlavePort>(simKtr.SlavePath());
        QVERIFY(pPort->IsOpen());
        QVERIFY(pPort->Command("MY"));
        QVERIFY(pPort->WaitFor("Mycall: >N0CALL<\r"));

        // Hangup closes the simulator's side, so poll on the slave reports a hangup or error
        // instead of data.
        simKtr.Hangup();
        QVERIFY(!simKtr.IsOpen());
        struct pollfd pfdSlave {
            pPort->Fd(), POLLIN, 0
        };
        QCOMPARE(::poll(&pfdSlave, 1, 5000), 1);
        QVERIFY(pfdSlave.revents & (POLLHUP | POLLERR));
        // Drain returns false because read gives end of file or an error other than EAGAIN.
        QVERIFY(!pPort->Drain());
    }

    void controlLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("sent");
        // Each row is a control line, whether Execute accepts it, and the bytes it sends before
        // the marker line.
        QTest::newRow("hf") << QByteArray("hf hello  world") << true
                            << QByteArray("\x02hello  world\r\x01");
        // "line" adds no channel byte; the stream is already on the command channel after the
        // prompt.
        QTest::newRow("line") << QByteArray("line *** STBY >>") << true
                              << QByteArray("*** STBY >>\r");
        QTest::newRow("msg") << QByteArray("msg note") << true << QByteArray("\x05note\r\x01");
        QTest::newRow("packet") << QByteArray("packet 3 0 * (3) CONNECTED to DL1ABC") << true
                                << QByteArray("\x06"
                                              "30* (3) CONNECTED to DL1ABC\r\x01");
        QTest::newRow("monitor") << QByteArray("monitor 2 DL1ABC APRS WIDE1-1 WIDE2-1|>status")
                                 << true
                                 << QByteArray("\x06"
                                               "022:fm DL1ABC to APRS via WIDE1-1 WIDE2-1"
                                               " ctl UI pid F0\r\x01\x06"
                                               "03>status\r\x01");
        // The hex pairs are sent as bytes, and END follows on the command channel after its own
        // 0x01.
        QTest::newRow("raw") << QByteArray("raw 1e 2a") << true << QByteArray("\x1e\x2a\x01");
        // The status line sends just the pair, with no prompt after it.
        QTest::newRow("status") << QByteArray("status") << true << QByteArray("\x1e\x07");
        QTest::newRow("comment") << QByteArray("# nothing") << true << QByteArray();
        // "1g" is not a hex pair.
        QTest::newRow("bad raw") << QByteArray("raw 1g") << false << QByteArray();
        // Channel 12 is refused, while InjectPacket in packetRadio uses channel 10.
        QTest::newRow("bad packet") << QByteArray("packet 12 0 x") << false << QByteArray();
        QTest::newRow("bad monitor") << QByteArray("monitor 1 DL1ABC") << false << QByteArray();
        QTest::newRow("unknown") << QByteArray("explode") << false << QByteArray();
    }
    void controlLines() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QFETCH(QByteArray, sent);
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        TKtrSimControl ctlKtr(simKtr);
        QString strError;
        // The trailing newline is accepted, and strError is filled exactly when the line is
        // refused.
        QCOMPARE(ctlKtr.Execute(line + '\n', &strError), valid);
        QCOMPARE(strError.isEmpty(), valid);
        // A marker line closes what the control line sent.
        simKtr.InjectCommandLine("END");
        QVERIFY(pPort->WaitFor("END\r"));
        QCOMPARE(pPort->Take(), sent + "END\r");
    }

    void whenControlLineAndConnect() {
        TKtrSimulator simKtr;
        std::unique_ptr<TSlavePort> pPort;
        QVERIFY(StartTerminal(simKtr, pPort));
        TKtrSimControl ctlKtr(simKtr);
        // Hex pairs after "=>" become the answer bytes, as the WaitFor for "**\r" below confirms.
        QVERIFY(ctlKtr.Execute("when myl => 01 2a 2a 0d"));
        QVERIFY(ctlKtr.Execute("connect DL3ABC"));
        QVERIFY(pPort->Command("MYL"));
        QVERIFY(pPort->WaitFor("**\r"));
        QVERIFY(ParseStream(pPort->Take()).lisLines.contains("*** CONNECTED TO DL3ABC"));
        QVERIFY(ctlKtr.Execute("disconnect"));
        QVERIFY(pPort->WaitFor("*** DISCONNECTED\r"));
        // Only "quit" sets QuitRequested; connect and disconnect leave it clear.
        QVERIFY(!ctlKtr.QuitRequested());
        QVERIFY(ctlKtr.Execute("quit"));
        QVERIFY(ctlKtr.QuitRequested());
    }

    void programServesAndFollowsControlLines() {
        QProcess procSim;
        // The program's directory comes from VESKA_BIN_DIR. Its first stdout line is the slave
        // path.
        procSim.start(qEnvironmentVariable("VESKA_BIN_DIR") + "/ktrsim",
                      {"--stdin-control", "--model", "e", "--call", "dl9sim"});
        QVERIFY(procSim.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(procSim.canReadLine(), 10000);
        const QString strPath = QString::fromLocal8Bit(procSim.readLine()).trimmed();
        QVERIFY2(strPath.startsWith("/dev/"), qPrintable(strPath));

        TSlavePort port(strPath);
        QVERIFY(port.IsOpen());
        QVERIFY(port.Command("term 5"));
        QVERIFY(port.Command("VER"));
        QVERIFY(port.Command("MY"));
        // The call given on the command line is stored in upper case.
        QVERIFY(port.WaitFor("Mycall: >DL9SIM<\r" + kCmdPrompt));
        QVERIFY(port.Take().contains("\x01KTR-Fjord V"));
        QByteArray strOut;
        // readAll consumes what it reads, so the output is collected across QTRY retries.
        const auto ReadOut = [&] { return strOut += procSim.readAll(); };
        // Each received command is printed on stdout as a "cmd: " line.
        QTRY_COMPARE_WITH_TIMEOUT(ReadOut(), QByteArray("cmd: term 5\ncmd: VER\ncmd: MY\n"), 10000);

        // Control lines on stdin work as with TKtrSimControl.
        procSim.write("connect DL1ABC\nhf hello\n");
        QVERIFY(port.WaitFor("\x02hello\r"));
        QVERIFY(port.Data().contains("*** CONNECTED TO DL1ABC\r"));

        // The end of the control input ends the program.
        procSim.closeWriteChannel();
        QVERIFY(procSim.waitForFinished(10000));
        QCOMPARE(procSim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(procSim.exitCode(), 0);
    }

    void programEndsOnSignalsAndRejectsBadOptions() {
        QProcess procSim;
        procSim.start(qEnvironmentVariable("VESKA_BIN_DIR") + "/ktrsim", {"--amber"});
        QVERIFY(procSim.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(procSim.canReadLine(), 10000);
        TSlavePort port(QString::fromLocal8Bit(procSim.readLine()).trimmed());
        QVERIFY(port.Command("term 4"));
        QVERIFY(port.WaitFor(kAmberCmdPrompt));
        // SIGTERM ends the program normally with code 0.
        QCOMPARE(::kill(pid_t(procSim.processId()), SIGTERM), 0);
        QVERIFY(procSim.waitForFinished(10000));
        QCOMPARE(procSim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(procSim.exitCode(), 0);

        QProcess procBad;
        // An unknown model letter ends the program with code 64 and nothing on stdout.
        procBad.start(qEnvironmentVariable("VESKA_BIN_DIR") + "/ktrsim", {"--model", "Q"});
        QVERIFY(procBad.waitForFinished(10000));
        QCOMPARE(procBad.exitCode(), 64);
        QVERIFY(procBad.readAllStandardOutput().isEmpty());

        QProcess procHelp;
        procHelp.start(qEnvironmentVariable("VESKA_BIN_DIR") + "/ktrsim", {"--help"});
        QVERIFY(procHelp.waitForFinished(10000));
        // The help text lists the control line syntax.
        QVERIFY(procHelp.readAllStandardOutput().contains("connect CALL"));
    }
};

// Runs the tests on a QCoreApplication, with no GUI. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TstKtrSimulator)
#include "tst_KtrSimulator.moc"
