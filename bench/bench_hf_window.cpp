// The HF window under receive load and typing:
//  - RxPanes: one second of HF text at 10 KB/s into the visible window's receive pane, in blocks
//    as the serial port delivers them and at the pace it delivers them (block n at its time in
//    the second), with the window's own event loop (timers, layout, painting) running in
//    between. "cpu_pct" is the share of one core that the second takes (process CPU time of
//    all threads, so other load on the machine does not count); every iteration is one real
//    second. RxPanes/64/0 paces the same blocks without writing them: the share of the
//    delivery itself.
//  - RxPanesBackToBack: the same second of text written as fast as possible, the window's
//    events handled after every block. The panes hold received text back for a short delay, so
//    here it is written in a few large batches: this shows the cost of taking the blocks in,
//    not the cost of a real second (that is RxPanes).
//  - KeyToRelease: one key typed into the input editor to its release as controller bytes.
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/TKtrState.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "support/TAfuClock.h"
#include "terminal/ui/TMyInputMemo.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "BenchWidgetsMain.h"

#include <ctime>
#include <memory>

namespace {

struct THfWindowRig {
    QTemporaryDir tmp;
    TSettingsStore store{tmp.path() + "/Veska4.0.ini"};
    TProtectedStore protectedStore{store.KeyFilePath()};
    TSetupModel setup{store, protectedStore};
    TRvStyleSheet styles;
    TKtrState state;
    TAfuClock clock;
    TfrmMainHf frmHf{styles, state, setup, clock};
    THfWindowRig() {
        frmHf.show();
        QCoreApplication::processEvents();
    }
};

QByteArray OneSecondOfText() {
    static const QByteArray kWords =
        "cq cq de dl1abc dl1abc pse k  tnx fer call name is hans qth berlin rst 599 73 ";
    // Lines of about 70 characters, as typed HF text arrives.
    QByteArray bytText;
    qsizetype intLine = 0;
    for (qsizetype n = 0; bytText.size() < 10 * 1024; ++n) {
        const char chrNext = kWords.at(n % kWords.size());
        if (chrNext == ' ' && ++intLine % 12 == 0) {
            bytText += '\r';
        } else {
            bytText += chrNext;
        }
    }
    bytText.truncate(10 * 1024);
    return bytText;
}

// One second of traffic at its pace: block n is delivered at its time in the second. Returns
// the process CPU seconds that the second took, with what was still on its way to the pane.
double PacedSecond(THfWindowRig& rig, const QByteArray& bytSecond, int intBlock, bool bolWrite) {
    const qsizetype intBlocks = (bytSecond.size() + intBlock - 1) / intBlock;
    QEventLoop loop;
    QTimer timNext;
    timNext.setSingleShot(true);
    timNext.setTimerType(Qt::PreciseTimer);
    QElapsedTimer timSecond;
    qsizetype intNext = 0;
    QObject::connect(&timNext, &QTimer::timeout, [&] {
        const QByteArray bytBlock = bytSecond.mid(intNext * intBlock, intBlock);
        if (bolWrite) {
            rig.frmHf.AddHfRxText(bytBlock, false);
        }
        ++intNext;
        if (intNext == intBlocks) {
            loop.quit();
            return;
        }
        const qint64 intDueMs = intNext * 1000 / intBlocks;
        timNext.start(static_cast<int>(qMax<qint64>(0, intDueMs - timSecond.elapsed())));
    });
    const std::clock_t tmStart = std::clock();
    timSecond.start();
    timNext.start(0);
    loop.exec();
    benchmark::DoNotOptimize(rig.frmHf.RxDocument().LineCount());
    QCoreApplication::processEvents();
    return static_cast<double>(std::clock() - tmStart) / CLOCKS_PER_SEC;
}

// Arguments: block size, and 1 to write into the pane (0 measures the delivery alone).
void BM_RxPanes(benchmark::State& state) {
    const int intBlock = static_cast<int>(state.range(0));
    const bool bolWrite = state.range(1) != 0;
    THfWindowRig rig;
    const QByteArray bytSecond = OneSecondOfText();
    double extSeconds = 0.0;
    for (auto _ : state) {
        extSeconds += PacedSecond(rig, bytSecond, intBlock, bolWrite);
    }
    state.counters["cpu_pct"] = 100.0 * extSeconds / static_cast<double>(state.iterations());
    state.counters["lines"] = rig.frmHf.RxDocument().LineCount();
}
BENCHMARK(BM_RxPanes)
    ->Args({64, 1})
    ->Args({1024, 1})
    ->Args({64, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_RxPanesBackToBack(benchmark::State& state) {
    const int intBlock = static_cast<int>(state.range(0));
    THfWindowRig rig;
    const QByteArray bytSecond = OneSecondOfText();
    double extSeconds = 0.0;
    for (auto _ : state) {
        const std::clock_t tmStart = std::clock();
        for (qsizetype n = 0; n < bytSecond.size(); n += intBlock) {
            rig.frmHf.AddHfRxText(bytSecond.mid(n, intBlock), false);
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(rig.frmHf.RxDocument().LineCount());
        QCoreApplication::processEvents();
        extSeconds += static_cast<double>(std::clock() - tmStart) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_pct"] = 100.0 * extSeconds / static_cast<double>(state.iterations());
    state.counters["lines"] = rig.frmHf.RxDocument().LineCount();
}
BENCHMARK(BM_RxPanesBackToBack)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_KeyToRelease(benchmark::State& state) {
    THfWindowRig rig;
    rig.frmHf.InputMemo().SetNewTextMode(ntmAllKeys);
    qint64 intBytes = 0;
    QObject::connect(&rig.frmHf, &TfrmMainHf::TxData,
                     [&intBytes](const QByteArray& bytText) { intBytes += bytText.size(); });
    int intKey = 0;
    for (auto _ : state) {
        const QChar chrKey = QLatin1Char(char('a' + intKey % 26));
        ++intKey;
        QKeyEvent evtKey(QEvent::KeyPress, Qt::Key_A + intKey % 26, Qt::NoModifier,
                         QString(chrKey));
        QCoreApplication::sendEvent(&rig.frmHf.InputMemo(), &evtKey);
        if (intKey % 70 == 0) {
            QKeyEvent evtCr(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(&rig.frmHf.InputMemo(), &evtCr);
        }
    }
    state.counters["released"] = static_cast<double>(intBytes);
}
BENCHMARK(BM_KeyToRelease)->Unit(benchmark::kMicrosecond);

} // namespace

VESKA_BENCH_WIDGETS_MAIN()
