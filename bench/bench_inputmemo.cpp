// The input editor on its own, visible:
//  - KeyToRelease/mode/paint: one typed key (words of five letters and a blank, a CR after every
//    twelve words) to its release through OnNewTextInput; with paint:1 the editor's events
//    (layout, painting) are handled after every key as well. The editor keeps its 500 lines.
//  - Paste1MB: one megabyte of text pasted and typed to the end; "paste_call_ms" is how long
//    the paste itself took, "max_slice_ms" the longest time the event loop was then held by one
//    slice (with painting), "released_kb" what went out.
#include "terminal/ui/TMyInputMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include "BenchWidgetsMain.h"

#include <algorithm>

namespace {

void SendKey(TMyInputMemo& memo, int intKey, const QString& strText) {
    QKeyEvent evtKey(QEvent::KeyPress, intKey, Qt::NoModifier, strText);
    QCoreApplication::sendEvent(&memo, &evtKey);
}

void BM_KeyToRelease(benchmark::State& state) {
    TMyInputMemo memo;
    memo.resize(700, 300);
    memo.show();
    memo.SetNewTextMode(static_cast<TNewTextMode>(state.range(0)));
    const bool bolPaint = state.range(1) != 0;
    memo.SetBackSpaceAktive(true);
    qint64 intReleased = 0;
    QObject::connect(
        &memo, &TMyInputMemo::OnNewTextInput,
        [&intReleased](TMyInputMemo*, QString& strNew) { intReleased += strNew.size(); });
    QCoreApplication::processEvents();
    qint64 intKey = 0;
    for (auto _ : state) {
        const qint64 intInWord = intKey % 6;
        if (intInWord < 5) {
            const int intLetter = static_cast<int>(intKey % 26);
            SendKey(memo, Qt::Key_A + intLetter, QString(QChar(u'a' + intLetter)));
        } else if (intKey % 72 == 71) {
            SendKey(memo, Qt::Key_Return, QStringLiteral("\r"));
        } else {
            SendKey(memo, Qt::Key_Space, QStringLiteral(" "));
        }
        ++intKey;
        if (bolPaint) {
            QCoreApplication::processEvents();
        }
    }
    state.counters["released_chars"] = static_cast<double>(intReleased);
    state.counters["lines"] = memo.document()->blockCount();
}
BENCHMARK(BM_KeyToRelease)
    ->ArgNames({"mode", "paint"})
    ->ArgsProduct({{ntmCrOnly, ntmCrAndSpace, ntmAllKeys}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_Paste1MB(benchmark::State& state) {
    QString strPaste;
    for (int n = 0; strPaste.size() < 1024 * 1024; ++n) {
        strPaste += QStringLiteral("word") + QString::number(n % 997) + (n % 11 == 10 ? '\n' : ' ');
    }
    strPaste.truncate(1024 * 1024);
    double extMaxSliceMs = 0.0;
    double extPasteMs = 0.0;
    qint64 intReleased = 0;
    for (auto _ : state) {
        TMyInputMemo memo;
        memo.resize(700, 300);
        memo.show();
        QObject::connect(
            &memo, &TMyInputMemo::OnNewTextInput,
            [&intReleased](TMyInputMemo*, QString& strNew) { intReleased += strNew.size(); });
        QApplication::clipboard()->setText(strPaste);
        QElapsedTimer timSlice;
        timSlice.start();
        memo.paste();
        extPasteMs = std::max(extPasteMs, timSlice.nsecsElapsed() / 1e6);
        while (memo.InputPending()) {
            timSlice.restart();
            QCoreApplication::processEvents();
            extMaxSliceMs = std::max(extMaxSliceMs, timSlice.nsecsElapsed() / 1e6);
        }
        state.counters["lines"] = memo.document()->blockCount();
    }
    state.counters["max_slice_ms"] = extMaxSliceMs;
    state.counters["paste_call_ms"] = extPasteMs;
    state.counters["released_kb"] =
        static_cast<double>(intReleased) / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Paste1MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

VESKA_BENCH_WIDGETS_MAIN()
