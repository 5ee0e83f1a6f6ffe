// A full APRS-IS feed through the session into the APRS window's monitor document: pair form,
// decoding, storing into a table that grows to 20 000 stations, and the header and data lines
// written into the monitor pane with its line trim. The figure is frames a second; the share
// of one core a real feed needs is its frame rate divided by this.
#include "AprsFrameMix.h"
#include "aprs/TAprsSession.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "support/TAfuClock.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

void BM_SessionFeedToMonitor(benchmark::State& state) {
    TAfuClock clock;
    TAprsSession session(clock);
    TAprsSessionSettings recSettings;
    recSettings.recDecode.strMyCall = QStringLiteral("N0ME");
    session.SetSettings(recSettings);
    QTextDocument docMonitor;
    TRvStyleSheet styles;
    TRvDocument rvMonitor(docMonitor, styles);
    QObject::connect(&session, &TAprsSession::MonitorLine,
                     [&rvMonitor](const QString& strLine, int intStyle) {
                         rvMonitor.AddRvText(strLine, intStyle, 0, 0);
                     });
    QStringList strlLines;
    for (int n = 0; n < 20000; ++n) {
        QString strLine = QString::fromLatin1(kAprsFrameMix[n % std::size(kAprsFrameMix)]);
        strLine.replace(0, strLine.indexOf(QLatin1Char('>')), QStringLiteral("ST%1").arg(n));
        strlLines.append(strLine);
    }
    qsizetype n = 0;
    for (auto _ : state) {
        session.HandleServerLine(strlLines[n]);
        n = (n + 1) % strlLines.size();
    }
    state.counters["stations"] = session.Store().Count();
    state.counters["monitor_lines"] = rvMonitor.LineCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionFeedToMonitor);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
