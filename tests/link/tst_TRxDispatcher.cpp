/*
 * Checks TRxDispatcher, which splits received byte blocks by channel and status markers and passes
 * the pieces to an IRxInterpreter and to IRxConsumers. Both are replaced by fakes that write every
 * call into one shared TTranscript, so each test compares a list of event strings such as "S:2a",
 * "L:line" or "HF:text". TRig builds the dispatcher over the fakes and usually feeds a start block
 * first, because the first byte ever received is taken as a status byte. Table rows check single
 * streams. Other tests check that any cut of a mixed stream gives the same transcript, the port
 * and main-window gates, the firmware, backup and collecting modes, the caps on pending texts and
 * dispatches nested inside handlers.
 */
#include "link/IRxConsumers.h"
#include "link/IRxInterpreter.h"
#include "link/TKtrState.h"
#include "link/TRxDispatcher.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Bytes of a literal, embedded NULs included.
template <std::size_t N> QByteArray B(const char (&arrText)[N]) {
    // N counts the literal's terminating NUL, so N - 1 keeps every written byte, embedded NULs
    // included: B("abc\r\0def\r") is 9 bytes, where a plain char* would stop after 4.
    return QByteArray(arrText, qsizetype(N - 1));
}

// Printable ASCII as it is, every other byte as <XX>.
QString Esc(QByteArrayView bytText) {
    QString strOut;
    for (const char chrByte : bytText) {
        const auto bytByte = static_cast<std::uint8_t>(chrByte);
        // Only 0x20 to 0x7E pass through as they are; 0x7F and every byte above it, read as
        // unsigned, are escaped.
        if (bytByte >= 0x20 && bytByte < 0x7F) {
            strOut += QLatin1Char(chrByte);
        } else {
            // arg gives "0d" for CR and toUpper turns the piece into "<0D>", leaving the brackets
            // as they are; status events, formatted elsewhere, stay lower case ("S:2a").
            strOut += QStringLiteral("<%1>").arg(bytByte, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return strOut;
}

// One event list for the interpreter and the consumers, in call order. Texts that continue a
// pane are joined with the event before them when that is of the same kind, so that a
// transcript does not depend on where the blocks were cut.
class TTranscript {
public:
    // Shared by both fakes, so the order of entries is the order of calls across the interpreter
    // and the consumers together.
    QStringList lisEvents;
    void Add(const QString& strEvent) { lisEvents.append(strEvent); }
    // Looks back over the pane texts written since the last other event (one HF segment
    // writes to block reception, the pane and the capture in turn).
    void Continue(const QString& strKind, QByteArrayView bytText) {
        static const QStringList strlPanes{"MSG:", "ASM:", "HF:", "DUP:", "ECHO:", "CAP:", "BAK:"};
        // Walks back from the newest event and stops at the first one that is not a pane text (a
        // line, prompt, status, "K" or "PR:"). Example: with ASM:a, HF:a, CAP:a at the end,
        // Continue("HF:", "b") skips CAP:a and gives HF:ab; with L:x last, it appends a new HF:b.
        for (qsizetype n = lisEvents.size() - 1; n >= 0; --n) {
            // The kind is the text up to and including the first colon; "K" has none, so indexOf
            // gives -1, the kind is empty and it counts as no pane.
            const QString strEventKind = lisEvents[n].left(lisEvents[n].indexOf(':') + 1);
            if (!strlPanes.contains(strEventKind)) {
                break;
            }
            if (strEventKind == strKind) {
                lisEvents[n] += Esc(bytText);
                return;
            }
        }
        lisEvents.append(strKind + Esc(bytText));
    }
};

class TFakeInterpreter : public IRxInterpreter {
public:
    TFakeInterpreter(TTranscript& transcript, TKtrState& state)
        : m_transcript(transcript), m_state(state) {}
    // Read through HfConnected; hfEchoPath shows echo text only once both this and the consumers'
    // echo flag are set.
    bool bolConnected = false;
    // Runs after a line is recorded (a handler that drains the port).
    std::function<void(const QByteArray&)> fnOnLine;
    // Runs after the status is recorded; nestedDispatchDuringStatusWait uses it to dispatch a
    // block from inside the status handling.
    std::function<void(std::uint8_t)> fnOnStatus;

    void HandleStatusByte(std::uint8_t bytStatus) override {
        // Two lower-case hex digits: 0x2A gives "S:2a".
        m_transcript.Add(QStringLiteral("S:%1").arg(bytStatus, 2, 16, QLatin1Char('0')));
        if (fnOnStatus) {
            fnOnStatus(bytStatus);
        }
    }
    bool HandlePrompt(const QByteArray& bytText) override {
        m_transcript.Add("P:" + Esc(bytText));
        // A copy, so the recorded text keeps its first byte. When the second byte is CR the first
        // is dropped before the check: " \rcmd:" becomes "\rcmd:", trims to "cmd:" and counts as a
        // prompt; "\r\n" keeps its first byte, trims to empty and gives false, which the "an empty
        // prompt leaves the pending line" row relies on.
        QByteArray bytPrompt = bytText;
        if (bytPrompt.size() > 1 && bytPrompt[1] == '\r') {
            bytPrompt.remove(0, 1);
        }
        return !bytPrompt.trimmed().isEmpty();
    }
    void ShowKtrStatus() override { m_transcript.Add("K"); }
    void InterpretCmdLine(const QByteArray& bytLine) override {
        m_transcript.Add("L:" + Esc(bytLine));
        // "Mycall: >DL1ABC<" is 16 bytes; mid(9, 16 - 10) cuts the 9-byte head and the closing '<'
        // and gives "DL1ABC". collectingBuffers relies on this to end version collection.
        if (bytLine.startsWith("Mycall: >")) {
            m_state.strMyCall = bytLine.mid(9, bytLine.size() - 10);
        }
        // Raises a one-shot request; the dispatcher then calls CheckMyLevelProfile, which shows as
        // "CHK" after the line's message.
        if (bytLine == "MYL-ANSWER") {
            m_bolRequest = true;
        }
        if (fnOnLine) {
            fnOnLine(bytLine);
        }
    }
    // std::exchange returns the flag and clears it, so a second call without a new answer returns
    // false.
    bool TakeMyLevelRequest() override { return std::exchange(m_bolRequest, false); }
    void CheckMyLevelProfile() override { m_transcript.Add("CHK"); }
    bool HfConnected() const override { return bolConnected; }

private:
    TTranscript& m_transcript;
    TKtrState& m_state;
    bool m_bolRequest = false;
};

class TFakeConsumers : public IRxConsumers {
public:
    explicit TFakeConsumers(TTranscript& transcript) : m_transcript(transcript) {}
    // Read by the dispatcher through the const queries below; tests set them before feeding.
    bool bolDos = false;
    bool bolEcho = false;
    bool bolCapture = false;
    // Read through HfTransferCount and written back through SetHfTransferCount, so a test can
    // preset a transfer of known size.
    TTransferCountInfo recCount;
    bool bolTimerStopped = false;
    qint64 intHexBytes = 0;
    int intHexBlocks = 0;
    QString strLastComment;
    int intMnuBtn = 0;

    // Counts every raw block the dispatcher dumps; portAndMainWindow checks that a closed port
    // dumps nothing and that the comment gives the block's size.
    void HexDumpAddStr(const QByteArray& bytBlock, const QString& strComment) override {
        intHexBytes += bytBlock.size();
        ++intHexBlocks;
        strLastComment = strComment;
    }
    void AddMsgText(QByteArrayView bytText, bool bolNewLine) override {
        // A new-line message always starts its own event; otherwise it joins the latest MSG event
        // when only pane texts came after it.
        if (bolNewLine) {
            m_transcript.Add("MSG:" + Esc(bytText));
        } else {
            m_transcript.Continue("MSG:", bytText);
        }
    }
    bool HfDosConversion() const override { return bolDos; }
    void HfRxLineAssembly(QByteArrayView bytText) override {
        m_transcript.Continue("ASM:", bytText);
    }
    void AddHfRxText(QByteArrayView bytText, bool bolDuplex) override {
        m_transcript.Continue(bolDuplex ? "DUP:" : "HF:", bytText);
    }
    bool HfEchoShown() const override { return bolEcho; }
    void AddHfEchoText(QByteArrayView bytText) override { m_transcript.Continue("ECHO:", bytText); }
    TTransferCountInfo HfTransferCount() const override { return recCount; }
    void SetHfTransferCount(qint64 intCount, bool bolStopTimer) override {
        recCount.intCount = intCount;
        // Sticky: once any call asked to stop the timer, later calls with false leave it stopped.
        bolTimerStopped = bolTimerStopped || bolStopTimer;
    }
    bool Capture0Recording() const override { return bolCapture; }
    void Capture0(QByteArrayView bytText) override { m_transcript.Continue("CAP:", bytText); }
    void SetPrDaten(const QByteArray& bytText) override { m_transcript.Add("PR:" + Esc(bytText)); }
    void AddBackupInfo(QByteArrayView bytText) override { m_transcript.Continue("BAK:", bytText); }
    void SetMnuBtnEnabled() override { ++intMnuBtn; }

private:
    TTranscript& m_transcript;
};

// A dispatcher with its doubles, port open and main window present.
struct TRig {
    // Members are built in declaration order, so the transcript and state exist before the fakes
    // and the dispatcher that hold references to them.
    TTranscript transcript;
    TKtrState state;
    TFakeInterpreter interpreter{transcript, state};
    TFakeConsumers consumers{transcript};
    TRxDispatcher dispatcher{state, interpreter, consumers};
    bool bolPortOpen = true;

    TRig() {
        // The dispatcher asks through this lambda each time, so a test can close the port by
        // setting bolPortOpen, even from inside a handler.
        dispatcher.SetPortOpenQuery([this] { return bolPortOpen; });
        dispatcher.SetMainWindowExists(true);
    }
    // The first byte ever received is a status byte; give it one, so a test starts where a
    // running link stands.
    void Start(TRxChannel enuChannel = TRxChannel::Cmd) {
        // 0x10 is taken as the first status byte and the second byte carries the channel's enum
        // value; clearing the transcript drops the resulting "S:10" event.
        QByteArray bytStart(1, char(0x10));
        bytStart.append(char(enuChannel));
        dispatcher.DispatchRxBlock(bytStart);
        transcript.lisEvents.clear();
    }
    void Feed(const QList<QByteArray>& lisBlocks) {
        for (const QByteArray& bytBlock : lisBlocks) {
            dispatcher.DispatchRxBlock(bytBlock);
        }
    }
    const QStringList& Events() const { return transcript.lisEvents; }
};

// A recorded mix of every channel: status bytes, prompts (one cut by a status byte, one that
// completes a pending command line), command lines broken by LF and by status bytes, message
// text, HF text with XON/XOFF, echo, monitor and channel packets, a packet cut by a status.
QByteArray MixedStream() {
    // Cutting this stream at each position lands in each state the dispatcher keeps between
    // blocks; anySplitGivesTheSameResult compares every cut with the whole.
    QByteArray bytStream;
    bytStream += B("\x83");
    bytStream += B("\x04\x20\rcmd:\x01*** LISTEN-MODE: 1\r\n");
    bytStream += B("\x1E\x2A");
    bytStream += B("KTR-Ember V3.8\r\nline without end");
    bytStream += B("\x1E\x8A continues\r");
    bytStream += B("\x02Hello from HF\x11 more HF\x13\r\nsecond line\x03"
                   "echo text\x1E\x2A");
    bytStream += B("more echo\x06"
                   "01fm DL1ABC to APRS: !5230.00N/01320.00E-\r\x01\x06"
                   "13channel \x1E\x83text\x05");
    bytStream += B("Message text\rsecond line\x11 goes on\x01partial");
    bytStream += B("\x04\x21\r**-A-**\x1E\x1A\x01 command\r");
    bytStream += B("\x04\r\n\x05next message\x01MYL-ANSWER\r\n\x02\x84\x94 ok");
    return bytStream;
}

} // namespace

class TstRxDispatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void streams_data() {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QStringList>("events");
        // A 0x1E at the very end of a block leaves the status byte to the first byte of the next
        // block.
        QTest::newRow("status byte at the start of the next block")
            << QList<QByteArray>{B("\x1E"), B("\x83\x01some text\r")}
            << QStringList{"S:83", "L:some text", "MSG:some text"};
        QTest::newRow("complete prompt")
            << QList<QByteArray>{B("\x04\x20\rcmd:\x01")} << QStringList{"P: <0D>cmd:", "K"};
        QTest::newRow("prompt waits for its terminator across blocks")
            << QList<QByteArray>{B("\x04\x20\rc"), B("md:"), B("\x01")}
            << QStringList{"P: <0D>cmd:", "K"};
        // The status between "cm" and "d:" is reported first, and the prompt still arrives as one
        // event.
        QTest::newRow("prompt cut by a status byte continues after it")
            << QList<QByteArray>{B("\x04\x20\rcm\x1E\x83"), B("d:\x11")}
            << QStringList{"S:83", "P: <0D>cmd:", "K"};
        QTest::newRow("prompt ended by XON is complete")
            << QList<QByteArray>{B("\x04\r\n\x11")} << QStringList{"P:<0D><0A>", "K"};
        QTest::newRow("packet ended by a packet switch joins the next")
            << QList<QByteArray>{B("\x06"
                                   "01A\x06"
                                   "01B\x01")}
            << QStringList{"PR:01A01B"};
        // Neither XOFF, the status marker nor the block end delivers the packet; the status event
        // comes first and the packet text joins across all of them.
        QTest::newRow("packet not complete at XOFF, status or block end")
            << QList<QByteArray>{B("\x06"
                                   "02a\x13"
                                   "b\x1E\x2A"
                                   "c"),
                                 B("d\x05")}
            << QStringList{"S:2a", "PR:02abcd"};
        QTest::newRow("command line split across three blocks")
            << QList<QByteArray>{B("*** CONNEC"), B("TED TO DL1"), B("ABC\r")}
            << QStringList{"L:*** CONNECTED TO DL1ABC", "MSG:*** CONNECTED TO DL1ABC"};
        QTest::newRow("LF does not end a line")
            << QList<QByteArray>{B("A\n"), B("B\r")} << QStringList{"L:AB", "MSG:AB"};
        QTest::newRow("CR LF gives one line")
            << QList<QByteArray>{B("one\r\ntwo\r\n")}
            << QStringList{"L:one", "MSG:one", "L:two", "MSG:two"};
        QTest::newRow("HF text around XON on one line") << QList<QByteArray>{B("\x02"
                                                                               "A\x11"
                                                                               "B")}
                                                        << QStringList{"ASM:AB", "HF:AB"};
        // Everything after a NUL is dropped: "def\r" never appears and the next block starts
        // fresh.
        QTest::newRow("NUL ends the block") << QList<QByteArray>{B("abc\r\0def\r"), B("ghi\r")}
                                            << QStringList{"L:abc", "MSG:abc", "L:ghi", "MSG:ghi"};
        // The NUL follows the status marker, so "xx" is dropped and the 0x01 that starts the next
        // block is the status; "c\r" then completes "ab".
        QTest::newRow("status marker before NUL: next block starts with the status byte")
            << QList<QByteArray>{B("ab\x1E\0xx"), B("\x01"
                                                    "c\r")}
            << QStringList{"S:01", "L:abc", "MSG:abc"};
        QTest::newRow("XON and XOFF are dropped") << QList<QByteArray>{B("\x05"
                                                                         "ab\x11"
                                                                         "cd\x13"
                                                                         "ef")}
                                                  << QStringList{"MSG:abcdef"};
        QTest::newRow("each switch to the message channel starts a new line")
            << QList<QByteArray>{B("\x05one\x05two"), B(" more")}
            << QStringList{"MSG:one", "MSG:two more"};
        // The prompt is recorded first; being non-empty, it then flushes "partial" as a line
        // before "K".
        QTest::newRow("a prompt completes the pending command line")
            << QList<QByteArray>{B("partial\x04\x20\rcmd:\x01")}
            << QStringList{"P: <0D>cmd:", "L:partial", "MSG:partial", "K"};
        // HandlePrompt gives false for "\r\n", so "partial" keeps waiting and " end\r" completes
        // it.
        QTest::newRow("an empty prompt leaves the pending line")
            << QList<QByteArray>{B("partial\x04\r\n\x01 end\r")}
            << QStringList{"P:<0D><0A>", "K", "L:partial end", "MSG:partial end"};
        QTest::newRow("link-level answer asks for the MyLevel check after the line")
            << QList<QByteArray>{B("MYL-ANSWER\rnext\r")}
            << QStringList{"L:MYL-ANSWER", "MSG:MYL-ANSWER", "CHK", "L:next", "MSG:next"};
    }
    // Every row starts on the command channel after Start, so text before any switch is a command
    // line.
    void streams() {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QStringList, events);
        TRig rig;
        rig.Start();
        rig.Feed(blocks);
        QCOMPARE(rig.Events(), events);
    }

    void firstByteIsStatusAndNoChannelUntilCr() {
        TRig rig;
        // No Start block came before, so the first byte 0x83 is the status; the empty "L:" and
        // "MSG:" are the empty line that the leading CR of the third block ends.
        rig.Feed({B("\x83junk\r"), B("more junk"), B("\rline\r")});
        // "junk" and "more junk" fall on no channel; a segment beginning with CR selects the
        // command channel.
        QCOMPARE(rig.Events(), (QStringList{"S:83", "L:", "MSG:", "L:line", "MSG:line"}));
        QCOMPARE(rig.dispatcher.CurrentChannel(), TRxChannel::Cmd);
    }

    void anySplitGivesTheSameResult() {
        // The reference is the stream fed as one block, with echo shown and the link connected so
        // that the echo path produces events too.
        const QByteArray bytStream = MixedStream();
        TRig rigWhole;
        rigWhole.consumers.bolEcho = true;
        rigWhole.interpreter.bolConnected = true;
        rigWhole.Feed({bytStream});
        const QStringList lisExpected = rigWhole.Events();
        // These checks make sure the reference itself holds the packets, the line continued after
        // a status byte and the message cut by XON, so two equally wrong transcripts cannot pass.
        QVERIFY(lisExpected.contains("PR:01fm DL1ABC to APRS: !5230.00N/01320.00E-<0D>"));
        QVERIFY(lisExpected.contains("PR:13channel text"));
        QVERIFY(lisExpected.contains("L:line without end continues"));
        QVERIFY(lisExpected.contains("MSG:Message text<0D>second line goes on"));

        auto check = [&](const QList<QByteArray>& lisBlocks, const QString& strWhat) {
            TRig rig;
            rig.consumers.bolEcho = true;
            rig.interpreter.bolConnected = true;
            rig.Feed(lisBlocks);
            if (rig.Events() != lisExpected) {
                qWarning() << strWhat << rig.Events();
                return false;
            }
            // The transcript shows neither the transfer count nor the leftover command line, so
            // both are compared separately.
            return rig.consumers.recCount.intCount == rigWhole.consumers.recCount.intCount &&
                   rig.dispatcher.PendingCmdLine() == rigWhole.dispatcher.PendingCmdLine();
        };
        // Every two-block cut, from one byte in front to one byte before the end; the byte-by-byte
        // run below cuts at all positions at once.
        for (qsizetype n = 1; n < bytStream.size(); ++n) {
            QVERIFY2(check({bytStream.left(n), bytStream.mid(n)},
                           qPrintable(QString("split at %1").arg(n))),
                     qPrintable(QString("split at %1").arg(n)));
        }
        QList<QByteArray> lisBytes;
        for (const char chrByte : bytStream) {
            lisBytes.append(QByteArray(1, chrByte));
        }
        QVERIFY(check(lisBytes, "byte by byte"));
    }

    void hfReceivePath() {
        TRig rig;
        // The DOS flag changes the bytes 0x84, 0x94 and 0xE1 before any of the three consumers
        // sees them; capture is on so the capture event shows.
        rig.Start(TRxChannel::HfRx);
        rig.consumers.bolDos = true;
        rig.consumers.bolCapture = true;
        rig.Feed({B("\x84\x94\xE1 x")});
        // Converted first, then block reception, the pane and the capture.
        QCOMPARE(rig.Events(),
                 (QStringList{"ASM:<E4><F6><DF> x", "HF:<E4><F6><DF> x", "CAP:<E4><F6><DF> x"}));
        rig.transcript.lisEvents.clear();
        // With the duplex view the pane text goes to DUP instead of HF; reception and capture stay
        // as they were.
        rig.state.bolDovrixDuplex = true;
        rig.Feed({B("y")});
        QCOMPARE(rig.Events(), (QStringList{"ASM:y", "DUP:y", "CAP:y"}));
    }

    void hfEchoPath() {
        TRig rig;
        // Capture is on, yet nothing is captured while the echo is not shown.
        rig.Start(TRxChannel::HfEcho);
        rig.consumers.bolCapture = true;
        rig.Feed({B("abc")});
        // Not connected and the echo button up: nothing at all.
        QVERIFY(rig.Events().isEmpty());
        QCOMPARE(rig.consumers.recCount.intCount, 0);

        rig.interpreter.bolConnected = true;
        rig.consumers.bolEcho = true;
        rig.Feed({B("defg")});
        // Each echo byte is counted: four bytes, four counts.
        QCOMPARE(rig.consumers.recCount.intCount, 4);
        QCOMPARE(rig.Events(), (QStringList{"ECHO:defg", "CAP:defg"}));

        // A transmission of known size: the count stops at the size.
        rig.consumers.recCount = TTransferCountInfo{8, 2, 10};
        rig.Feed({B("xy")});
        QCOMPARE(rig.consumers.recCount.intCount, 10);
        QVERIFY(!rig.consumers.bolTimerStopped);
        rig.Feed({B("z")});
        QCOMPARE(rig.consumers.recCount.intCount, 10);
        QVERIFY(rig.consumers.bolTimerStopped);

        // In the duplex view the echo is shown but not captured.
        rig.state.bolDovrixDuplex = true;
        rig.transcript.lisEvents.clear();
        rig.Feed({B("q")});
        QCOMPARE(rig.Events(), QStringList{"ECHO:q"});
    }

    void portAndMainWindow() {
        TRig rig;
        rig.Start();
        // With the port closed the whole block is ignored, hex dump included, so the block count
        // stays at the one from Start.
        rig.bolPortOpen = false;
        rig.Feed({B("\x1E\x2A"
                    "abc\r")});
        QVERIFY(rig.Events().isEmpty());
        QCOMPARE(rig.consumers.intHexBlocks, 1); // the start block only

        rig.bolPortOpen = true;
        rig.dispatcher.SetMainWindowExists(false);
        rig.Feed({B("\x1E\x2A"
                    "abc\r\x04\x20\rcmd:\x01")});
        // Status and prompt are handled; the line is dropped without a main window.
        QCOMPARE(rig.Events(), (QStringList{"S:2a", "P: <0D>cmd:", "K"}));
        // The block is 14 bytes: 2 of status, 4 of "abc\r", 3 before "cmd:", 4 of it and the
        // terminator; with the 2-byte start block that makes 16 dumped bytes.
        QCOMPARE(rig.consumers.strLastComment, QString("14 bytes follows..."));
        QCOMPARE(rig.consumers.intHexBytes, 16);

        // A handler that closes the port makes the main window re-evaluate its menus.
        rig.dispatcher.SetMainWindowExists(true);
        // The handler closes the port while "bye" is interpreted; "\x05after" then never reaches
        // the message pane, and the menu buttons are refreshed once.
        rig.interpreter.fnOnLine = [&](const QByteArray&) { rig.bolPortOpen = false; };
        rig.transcript.lisEvents.clear();
        rig.Feed({B("bye\r\x05"
                    "after")});
        QCOMPARE(rig.consumers.intMnuBtn, 1);
        QCOMPARE(rig.Events(), (QStringList{"L:bye", "MSG:bye"}));
    }

    void firmwareMode() {
        TRig rig;
        rig.Start();
        // In firmware mode every byte, status markers and NULs included, is kept raw in FirmwareRx
        // and nothing is interpreted; each block is still dumped (start block plus two).
        rig.dispatcher.SetFirmwareMode(true);
        rig.Feed({B("\x1E\x83\x04\x20\rcmd:\x01"), B("\x06\0\x15")});
        QVERIFY(rig.Events().isEmpty());
        QCOMPARE(rig.dispatcher.FirmwareRx(), B("\x1E\x83\x04\x20\rcmd:\x01\x06\0\x15"));
        QCOMPARE(rig.consumers.intHexBlocks, 3);

        // Bounded: what does not fit is dropped, the start is kept.
        rig.Feed({QByteArray(TRxDispatcher::kBufferCap, 'x')});
        QCOMPARE(rig.dispatcher.FirmwareRx().size(), TRxDispatcher::kBufferCap);
        QVERIFY(rig.dispatcher.FirmwareRx().startsWith("\x1E\x83"));
        rig.dispatcher.ClearFirmwareRx();
        rig.dispatcher.SetFirmwareMode(false);
        rig.Feed({B("\x1E\x2A"
                    "ok\r")});
        QCOMPARE(rig.Events(), (QStringList{"S:2a", "L:ok", "MSG:ok"}));
    }

    void backupMode() {
        TRig rig;
        rig.Start();
        rig.dispatcher.SetBackupMode(true);
        // Command text goes to the backup pane as one event with its CR kept and reaches no
        // interpreter; after 0x05 the message pane still gets the message text.
        rig.Feed({B("mailbox text\rmore\x05msg")});
        QCOMPARE(rig.Events(), (QStringList{"BAK:mailbox text<0D>more", "MSG:msg"}));
    }

    void collectingBuffers() {
        TRig rig;
        rig.Start();
        rig.state.bolVersionCollecting = true;
        rig.dispatcher.SetChnCollecting(true);
        // Each stored line gets LF CR appended, as the expected buffers show. The Mycall line sets
        // strMyCall in the fake interpreter; version collection stops there, so that line and the
        // next go to the channel buffer. Every line is still interpreted.
        rig.Feed({B("#0:B#1:3.8a\rMycall: >DL1ABC<\rCHN 1\r")});
        // The version query takes lines until the own call is known; then the channel
        // manager's buffer; the message pane gets nothing meanwhile.
        QCOMPARE(rig.state.strVersionBuffer, QByteArray("#0:B#1:3.8a\n\r"));
        QVERIFY(!rig.state.bolVersionCollecting);
        QCOMPARE(rig.dispatcher.ChnRxBuffer(), QByteArray("Mycall: >DL1ABC<\n\rCHN 1\n\r"));
        QCOMPARE(rig.Events(), (QStringList{"L:#0:B#1:3.8a", "L:Mycall: >DL1ABC<", "L:CHN 1"}));

        rig.dispatcher.SetChnCollecting(false);
        rig.Feed({B("shown\r")});
        QCOMPARE(rig.Events().last(), QString("MSG:shown"));

        // Bounded as well.
        rig.dispatcher.SetChnCollecting(true);
        // 300 lines of 1000 bytes, each stored with two more bytes, make 300,600 bytes, so this
        // holds only while kBufferCap is below that.
        const QByteArray bytLine = QByteArray(1000, 'c') + '\r';
        for (int n = 0; n < 300; ++n) {
            rig.Feed({bytLine});
        }
        QCOMPARE(rig.dispatcher.ChnRxBuffer().size(), TRxDispatcher::kBufferCap);
    }

    void pendingTextsAreCapped_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("kind");
        QTest::newRow("prompt") << int(TRxChannel::Prompt) << "P:";
        QTest::newRow("packet") << int(TRxChannel::Packet) << "PR:";
        QTest::newRow("command line") << int(TRxChannel::Cmd) << "L:";
    }
    void pendingTextsAreCapped() {
        QFETCH(int, channel);
        QFETCH(QString, kind);
        TRig rig;
        rig.Start(TRxChannel(channel));
        const QByteArray bytChunk(4096, 'a');
        // With 4096-byte chunks the pending text reaches kPendingCap exactly only when the cap is
        // a multiple of 4096.
        const int intChunks = TRxDispatcher::kPendingCap / bytChunk.size();
        // Exactly the cap still waits for its end.
        for (int n = 0; n < intChunks; ++n) {
            rig.Feed({bytChunk});
        }
        auto delivered = [&] {
            int intCount = 0;
            for (const QString& strEvent : rig.Events()) {
                intCount += strEvent.startsWith(kind) ? 1 : 0;
            }
            return intCount;
        };
        QCOMPARE(delivered(), 0);
        // Only the text of the chosen channel grows, so the largest of the three is that one.
        const qsizetype intPending =
            std::max({rig.dispatcher.PendingPrompt().size(), rig.dispatcher.PendingPacket().size(),
                      rig.dispatcher.PendingCmdLine().size()});
        QCOMPARE(intPending, TRxDispatcher::kPendingCap);
        // One byte more: delivered as it stands, and collection starts anew.
        rig.Feed({B("b")});
        QCOMPARE(delivered(), 1);
        const QString strEvent =
            *std::find_if(rig.Events().begin(), rig.Events().end(),
                          [&](const QString& s) { return s.startsWith(kind); });
        // The kind, the cap's worth of 'a' and the 'b': the byte that overflows is delivered with
        // the text, not held back.
        QCOMPARE(strEvent.size(), kind.size() + TRxDispatcher::kPendingCap + 1);
        QVERIFY(strEvent.endsWith("ab"));
        QVERIFY(rig.dispatcher.PendingPrompt().isEmpty());
        QVERIFY(rig.dispatcher.PendingPacket().isEmpty());
        QVERIFY(rig.dispatcher.PendingCmdLine().isEmpty());
        // The next text is a new one and completes normally.
        rig.Feed({B("next\r\x01")});
        QCOMPARE(delivered(), 2);
    }

    void nestedDispatchContinuesTheState() {
        TRig rig;
        rig.Start();
        // While "A" is interpreted, a handler drains the port: the nested block continues on
        // the command channel, leaves a partial line and ends on the HF channel.
        rig.interpreter.fnOnLine = [&](const QByteArray& bytLine) {
            if (bytLine == "A") {
                rig.dispatcher.DispatchRxBlock(B("inner\rpre"));
            }
            if (bytLine == "preB") {
                rig.dispatcher.DispatchRxBlock(B("\x02hf"));
            }
        };
        rig.Feed({B("A\rB\rC")});
        QCOMPARE(rig.Events(), (QStringList{"L:A", "L:inner", "MSG:inner", "MSG:A", "L:preB",
                                            "ASM:hf", "HF:hf", "MSG:preB"}));
        // The rest of the outer block waits as the partial line; the channel is the one the
        // nested run left.
        QCOMPARE(rig.dispatcher.PendingCmdLine(), QByteArray("C"));
        QCOMPARE(rig.dispatcher.CurrentChannel(), TRxChannel::HfRx);
        // MSG:preB is a pane text too, so Continue walks past it and the new HF text joins the
        // earlier HF:hf.
        rig.Feed({B(" more")});
        QVERIFY(rig.Events().contains("HF:hf more"));
    }

    void nestedDispatchDuringStatusWait() {
        TRig rig;
        rig.Start(TRxChannel::Prompt);
        // A status handler that waits and so dispatches what arrives meanwhile: the pending
        // prompt started by the outer block is completed by the nested one.
        rig.interpreter.fnOnStatus = [&](std::uint8_t bytStatus) {
            if (bytStatus == 0x2A) {
                rig.dispatcher.DispatchRxBlock(B("d:\x01inner\r"));
            }
        };
        rig.Feed({B("\x20\rcm\x1E\x2A"
                    "outer\r")});
        QCOMPARE(rig.Events(), (QStringList{"S:2a", "P: <0D>cmd:", "K", "L:inner", "MSG:inner",
                                            "L:outer", "MSG:outer"}));
    }
};

QTEST_GUILESS_MAIN(TstRxDispatcher)
#include "tst_TRxDispatcher.moc"
