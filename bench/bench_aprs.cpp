// APRS decoding speed on a realistic mix of APRS-IS frames.
#include "AprsFrameMix.h"
#include "aprs/AprsFields.h"
#include "aprs/AprsIsLine.h"
#include "aprs/TAprsDecoder.h"
#include "aprs/TAprsStationStore.h"

#include <QStringList>

#include <benchmark/benchmark.h>

static void BM_DecodePairs(benchmark::State& state) {
    QList<QStringList> lstPairs;
    for (const char* pchrLine : kAprsFrameMix) {
        QStringList strlPair;
        IsLineToMonitorPair(QString::fromLatin1(pchrLine), strlPair);
        lstPairs.append(strlPair);
    }
    IAprsDecoderHost host;
    TAprsDecoder decoder(&host);
    TAprsDecodeSettings recSettings;
    recSettings.strMyCall = QStringLiteral("N0ME");
    decoder.SetSettings(recSettings);
    qsizetype n = 0;
    for (auto _ : state) {
        decoder.DecodeAprs(lstPairs[n]);
        benchmark::DoNotOptimize(decoder.LastInfo().strB.size());
        n = (n + 1) % lstPairs.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodePairs);

// The whole path of an APRS-IS line: pair form, decoding and the store's comment reading.
static void BM_DecodeServerLines(benchmark::State& state) {
    QStringList strlLines;
    for (const char* pchrLine : kAprsFrameMix) {
        strlLines.append(QString::fromLatin1(pchrLine));
    }
    IAprsDecoderHost host;
    TAprsDecoder decoder(&host);
    TAprsDecodeSettings recSettings;
    recSettings.strMyCall = QStringLiteral("N0ME");
    decoder.SetSettings(recSettings);
    QStringList strlPair;
    qsizetype n = 0;
    for (auto _ : state) {
        IsLineToMonitorPair(strlLines[n], strlPair);
        decoder.DecodeAprs(strlPair);
        if (decoder.LastKind() != TAprsReportKind::None) {
            TAprsInfo recInfo = decoder.LastInfo();
            CompleteForStore(recInfo);
            benchmark::DoNotOptimize(recInfo.intAltitude);
        }
        n = (n + 1) % strlLines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeServerLines);

namespace {

// Hands decoded reports to a station store.
class TStoreHost : public IAprsDecoderHost {
public:
    explicit TStoreHost(TAprsStationStore* pStore) : m_pStore(pStore) {}
    void StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) override {
        (void)kind;
        m_pStore->StoreStation(recInfo);
    }
    void StoreStatus(const QString& strCall, const QString& strData,
                     const TAprsInfo& recInfo) override {
        (void)recInfo;
        m_pStore->StoreStatus(strCall, strData);
    }

private:
    TAprsStationStore* m_pStore;
};

} // namespace

// Decoding and storing into a table of 100 000 stations. The senders of the mix are renamed
// over 8192 calls spread across the table, and the clock runs 5 ms per frame (200 frames a
// second), so a sender repeats after 41 s and no report is dropped as a repeat: every frame is
// a full store.
static void BM_DecodeAndStore(benchmark::State& state) {
    constexpr int kStations = 100000;
    constexpr int kSenders = 8192;
    TAprsStationStore store;
    TAprsInfo recFill;
    recFill.strB = QStringLiteral("50.5");
    recFill.strL = QStringLiteral("10.25");
    recFill.chrSymTab = QLatin1Char('/');
    recFill.chrSymCode = QLatin1Char('>');
    recFill.strTimeSav = QStringLiteral("260612101500");
    for (int n = 0; n < kStations; ++n) {
        recFill.strCall = QStringLiteral("ST%1").arg(n * 7919 % kStations);
        store.StoreStation(recFill);
    }
    QStringList strlLines;
    for (int n = 0; n < kSenders; ++n) {
        QString strLine = QString::fromLatin1(kAprsFrameMix[n % std::size(kAprsFrameMix)]);
        const QString strCall = QStringLiteral("ST%1").arg(n * 12347 % kStations);
        strLine.replace(0, strLine.indexOf(QLatin1Char('>')), strCall);
        strlLines.append(strLine);
    }
    qint64 intClockMs = 1'790'000'000'000;
    TStoreHost host(&store);
    TAprsDecoder decoder(&host, [&intClockMs] { return intClockMs += 5; });
    TAprsDecodeSettings recSettings;
    recSettings.strMyCall = QStringLiteral("N0ME");
    decoder.SetSettings(recSettings);
    QStringList strlPair;
    qsizetype n = 0;
    for (auto _ : state) {
        IsLineToMonitorPair(strlLines[n], strlPair);
        decoder.DecodeAprs(strlPair);
        n = (n + 1) % strlLines.size();
    }
    benchmark::DoNotOptimize(store.Count());
    state.counters["stations"] = store.Count();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndStore);

BENCHMARK_MAIN();
