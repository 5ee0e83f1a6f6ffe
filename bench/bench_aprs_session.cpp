// A full APRS-IS feed through the session into the APRS window's monitor document: pair form,
// decoding, storing into a table that grows to 20 000 stations, and the header and data lines
// written into the monitor pane with its line trim. The figure is frames a second; the share
// of one core a real feed needs is its frame rate divided by this.
#include "aprs/TAprsSession.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "support/TAfuClock.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

const char* const kLines[] = {
    "N0CALL-9>APRS,WIDE1-1,qAR,DB0IG:!4903.50N/07201.75W-Test /A=001234",
    "DL1ABC-7>T4SP0W,WIDE1-1,WIDE2-1,qAR,DB0XY:`(_fn\"Oj/]\"4T}Hi there=",
    "OE3XYZ>APDR15,TCPIP*,qAC,T2AUSTRIA:=4812.34N/01622.33E[090/010/A=000650 DroidAPRS",
    "DB0ABC>APNU19,TCPIP*,qAC,T2ERFURT:!5127.45N/01207.20E#PHG5132 Digipeater",
    "N0CALL>APRS,TCPIP*,qAC,T2X:;LEADER   *092345z4903.50N/07201.75W>088/036 Lead car",
    "DF1XY>APRS,TCPIP*,qAC,T2Y:>Net tonight 20:00 on 145.500",
};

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
        QString strLine = QString::fromLatin1(kLines[n % std::size(kLines)]);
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
