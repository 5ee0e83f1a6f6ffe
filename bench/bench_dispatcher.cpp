// The receive dispatcher on a recorded-style mix of every channel: HF text with XON/XOFF, the
// echo, packet-radio monitor and channel frames, command lines, message text, prompts and
// status bytes, cut into blocks of varying size.
//  - Core: split and route with the real interpreter; every consumer does nothing.
//  - Core without interpretation: the interpreter does nothing either.
//  - Panes: message and HF texts converted and written with AddRvText into documents that
//    keep 300 lines.
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/IKtrEvents.h"
#include "link/IKtrLinkCommands.h"
#include "link/IRxConsumers.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrState.h"
#include "link/TQuietLinkDoubles.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "link/TRxDispatcher.h"
#include "support/CodePage.h"
#include "support/TAfuClock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Adds random words, each followed by a blank, until the size reaches intMinLen. The result can
// exceed intMinLen by at most one word plus a blank. Some words hold bytes above 0x7F, which the
// pane consumers convert with Cp1252ToUnicode.
QByteArray Words(QRandomGenerator& rng, int intMinLen) {
    static const QList<QByteArray> lisWords{
        "cq",  "de",     "dl1abc", "dk2xy", "ok",     "name",       "is",  "hans",
        "qth", "near",   "berlin", "rst",   "599",    "tnx",        "fer", "call",
        "and", "the",    "wx",     "sunny", "temp",   "22c",        "rig", "ktr",
        "ant", "dipole", "73",     "k",     "b\xe4r", "gr\xfc\xdf", "es",  "hw?",
        "pse", "agn",    "qsl",    "via",   "bureau"};
    QByteArray bytText;
    while (bytText.size() < intMinLen) {
        bytText += lisWords[rng.bounded(lisWords.size())];
        bytText += ' ';
    }
    return bytText;
}

// Same pattern as the station calls elsewhere, but with no suffix. The caller appends "-9".
QByteArray Call(QRandomGenerator& rng) {
    QByteArray bytCall;
    bytCall += char('A' + rng.bounded(26));
    bytCall += char('A' + rng.bounded(26));
    bytCall += char('0' + rng.bounded(10));
    for (int n = rng.bounded(1, 4); n > 0; --n) {
        bytCall += char('A' + rng.bounded(26));
    }
    return bytCall;
}

const QByteArray& RecordedMix() {
    // Built once with seed 7, so every run parses the same bytes. Records are added until the
    // stream is at least 4 MiB, and the last record may run past that.
    static const QByteArray bytMix = [] {
        QRandomGenerator rng(7);
        const QList<QByteArray> lisLines{"*** LISTEN-MODE: 0",
                                         "*** DIRECT BOX ACCESS: 0",
                                         "*** DOVRIX DUPLEX: 0",
                                         "TRX FREQUENCY: 14095.000 kHz",
                                         "*** TRX FREQUENCY CHANGED",
                                         "*** ERROR: UNKNOWN COMMAND",
                                         "CHN 1 -    CONNECTED to DL1ABC-3>",
                                         "*** HIGHEST POSSIBLE DOVRIX LINK LEVEL: 3",
                                         "*** LINK LEVEL OF ACTUAL/LAST LINK: 2",
                                         "*** NOW CALLING DK2XY",
                                         "*** CONNECTED TO DK2XY",
                                         "*** DISCONNECTED",
                                         "Mycall: >DL1ABC<",
                                         "Free memory: 12345 bytes, 3 messages in mailbox"};
        const std::uint8_t arrStatus[] = {0x2A, 0x2B, 0xAA, 0x07, 0x23, 0x8A};
        QByteArray bytStream("\x07\x04\x20\rcmd:\x01");
        while (bytStream.size() < 4 * 1024 * 1024) {
            // intKind is 0..99 and picks the record by its leading byte: 0x02 45%, 0x03 15%, 0x06
            // 25%, 0x01 8%, 0x05 3%, 0x04 4%.
            const int intKind = rng.bounded(100);
            if (intKind < 45) {
                bytStream += '\x02';
                for (int n = rng.bounded(1, 5); n > 0; --n) {
                    bytStream += Words(rng, 40 + rng.bounded(30));
                    if (rng.bounded(8) == 0) {
                        // In one line of eight, an ASCII XOFF (0x13) or XON (0x11) is put before
                        // the line end, each with even odds.
                        bytStream += rng.bounded(2) ? '\x13' : '\x11';
                    }
                    bytStream += "\r\n";
                }
            } else if (intKind < 60) {
                bytStream += '\x03';
                bytStream += Words(rng, 20 + rng.bounded(60));
            } else if (intKind < 85) {
                bytStream += '\x06';
                // The first digit is '0' in two cases of three, otherwise '1'..'8'. The second
                // digit is '0'..'7'.
                bytStream += char('0' + (rng.bounded(3) == 0 ? rng.bounded(1, 9) : 0));
                bytStream += char('0' + rng.bounded(8));
                bytStream += "fm " + Call(rng) + "-9 to APRS via WIDE1-1,WIDE2-1 ctl UI pid F0\r";
                bytStream += "!5230.00N/01320.00E>" + Words(rng, 20) + "\r";
                bytStream += '\x01';
            } else if (intKind < 93) {
                bytStream += '\x01';
                bytStream += lisLines[rng.bounded(lisLines.size())];
                bytStream += "\r\n";
            } else if (intKind < 96) {
                bytStream += '\x05';
                bytStream += Words(rng, 30) + "\r" + Words(rng, 30);
            } else {
                bytStream += "\x04";
                // The two tails are chosen with even odds. Both are followed by 0x01.
                bytStream += rng.bounded(2) ? "\x20\rcmd:" : "\r\n";
                bytStream += '\x01';
            }
            // One record in three is followed by 0x1E and one of the six status bytes.
            if (rng.bounded(3) == 0) {
                bytStream += '\x1E';
                bytStream += char(arrStatus[rng.bounded(6)]);
            }
        }
        return bytStream;
    }();
    return bytMix;
}

// The mix cut as the serial port hands it over: blocks of varying size.
const QList<QByteArray>& Blocks() {
    static const QList<QByteArray> lisBlocks = [] {
        // The eight sizes repeat in a cycle of 17343 bytes, so the mix of at least 4 MiB is cut
        // into about 242 cycles. mid() returns what is left, so the last block may be short.
        const int arrSizes[] = {4096, 1536, 333, 4096, 17, 2048, 5120, 97};
        QList<QByteArray> lisResult;
        const QByteArray& bytMix = RecordedMix();
        qsizetype intPos = 0;
        for (int n = 0; intPos < bytMix.size(); ++n) {
            const qsizetype intSize = arrSizes[n % 8];
            lisResult.append(bytMix.mid(intPos, intSize));
            intPos += intSize;
        }
        return lisResult;
    }();
    return lisBlocks;
}

// Every handler returns at once. HandlePrompt and TakeMyLevelRequest report false, and HfConnected
// reports true. The run then measures splitting and routing alone.
class TQuietInterpreter : public IRxInterpreter {
public:
    void HandleStatusByte(std::uint8_t) override {}
    bool HandlePrompt(const QByteArray&) override { return false; }
    void ShowKtrStatus() override {}
    void InterpretCmdLine(const QByteArray&) override {}
    bool TakeMyLevelRequest() override { return false; }
    void CheckMyLevelProfile() override {}
    bool HfConnected() const override { return true; }
};

// The message pane and the two HF panes as documents.
class TPaneConsumers : public TQuietConsumers {
public:
    // The style sheet and the documents are declared before the TRvDocument members that take
    // them. Members are built in declaration order, so both exist before those members are built.
    TRvStyleSheet styles;
    QTextDocument docMsg;
    QTextDocument docRxHf;
    QTextDocument docDupRxHf;
    TRvDocument rveMsg{docMsg, styles};
    TRvDocument rveRxHf{docRxHf, styles};
    TRvDocument rveDupRxHf{docDupRxHf, styles};

    void AddMsgText(QByteArrayView bytText, bool bolNewLine) override {
        // Message text uses style 2. The last argument is 0 when a new line is asked for and -1
        // otherwise.
        AddRvText(rveMsg, CodePage::Cp1252ToUnicode(bytText.toByteArray()), 2, 0,
                  bolNewLine ? 0 : -1);
    }
    void AddHfRxText(QByteArrayView bytText, bool bolDuplex) override {
        // Duplex text goes to its own document. Normal HF text (style 3) and the echo (style 4)
        // share rveRxHf.
        AddRvText(bolDuplex ? rveDupRxHf : rveRxHf,
                  CodePage::Cp1252ToUnicode(bytText.toByteArray()), 3);
    }
    void AddHfEchoText(QByteArrayView bytText) override {
        AddRvText(rveRxHf, CodePage::Cp1252ToUnicode(bytText.toByteArray()), 4);
    }
};

// The settings and the clock the interpreter needs; waits return at once.
struct TBenchEnv {
    TSettingsStore store{QStringLiteral("/nonexistent/veska-bench/Veska4.0.ini")};
    TProtectedStore protectedStore{store.KeyFilePath()};
    TSetupModel setup{store, protectedStore};
    TAfuClock clock;
    TBenchEnv() { clock.SetEnding(true); }
};

// One iteration feeds every block, which is the whole mix. Bytes processed is therefore iterations
// × mix size, and the reported rate is bytes of mix a second.
void RunBlocks(benchmark::State& state, TRxDispatcher& dispatcher) {
    const QList<QByteArray>& lisBlocks = Blocks();
    for (auto _ : state) {
        for (const QByteArray& bytBlock : lisBlocks) {
            dispatcher.DispatchRxBlock(bytBlock);
        }
    }
    state.SetBytesProcessed(state.iterations() * RecordedMix().size());
}

// Runs the recorded mix through a real interpreter and the given consumers.
void RunWithInterpreter(benchmark::State& state, TQuietConsumers& consumers) {
    TBenchEnv env;
    TKtrState recState;
    recState.bytModel = 3;
    TQuietEvents events;
    consumers.bolEcho = true;
    TKtrInterpreter interpreter(recState, events, events, env.clock, env.setup);
    // Both the interpreter and the dispatcher are told the port is open.
    interpreter.SetPortOpenQuery([] { return true; });
    TRxDispatcher dispatcher(recState, interpreter, consumers);
    dispatcher.SetPortOpenQuery([] { return true; });
    dispatcher.SetMainWindowExists(true);
    RunBlocks(state, dispatcher);
}

void BM_DispatcherCore(benchmark::State& state) {
    TQuietConsumers consumers;
    RunWithInterpreter(state, consumers);
}
BENCHMARK(BM_DispatcherCore)->Unit(benchmark::kMillisecond);

// No TBenchEnv is built here: the quiet interpreter needs no settings or clock.
void BM_DispatcherSplitOnly(benchmark::State& state) {
    TKtrState recState;
    TQuietInterpreter interpreter;
    TQuietConsumers consumers;
    TRxDispatcher dispatcher(recState, interpreter, consumers);
    dispatcher.SetPortOpenQuery([] { return true; });
    dispatcher.SetMainWindowExists(true);
    RunBlocks(state, dispatcher);
}
BENCHMARK(BM_DispatcherSplitOnly)->Unit(benchmark::kMillisecond);

void BM_DispatcherWithPanes(benchmark::State& state) {
    TPaneConsumers consumers;
    RunWithInterpreter(state, consumers);
    // The counters are read after RunWithInterpreter returns. consumers lives in this function, so
    // its documents still hold the lines written during the run.
    state.counters["msg_lines"] = consumers.rveMsg.LineCount();
    state.counters["hf_lines"] = consumers.rveRxHf.LineCount();
}
BENCHMARK(BM_DispatcherWithPanes)->Unit(benchmark::kMillisecond);

} // namespace

// Same as VESKA_BENCH_WIDGETS_MAIN but with a QGuiApplication. The offscreen platform is set
// before the application exists, and the program's veska.* log categories are switched off.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("veska.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
