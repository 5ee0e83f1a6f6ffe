// CSV tables and records on the hot paths: key search in a large sorted table, reading the
// last field of an APRS station record, escaping a received packet for storage.
#include "support/CsvCtrl.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Builds a call from two letters, a digit, then one to three letters (bounded(1, 4) yields 1..3),
// and in about one case of four a suffix from -1 to -15, for example "DK2XY-7". The same call can
// come out twice, so the table may hold repeated keys.
QString RandomCall(QRandomGenerator& rng) {
    static const QString strLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString strCall;
    strCall.append(strLetters[rng.bounded(26)]);
    strCall.append(strLetters[rng.bounded(26)]);
    strCall.append(QChar(u'0' + rng.bounded(10)));
    for (int n = rng.bounded(1, 4); n > 0; --n) {
        strCall.append(strLetters[rng.bounded(26)]);
    }
    if (rng.bounded(4) == 0) {
        strCall.append("-" + QString::number(rng.bounded(1, 16)));
    }
    return strCall;
}

// 100 000 station records of 15 quoted fields, sorted by call.
const QStringList& StationTable() {
    // The lambda runs once, on the first call. Seed 1 gives the same table on every run. Field 0
    // is the call, and fields 1..14 hold "field " plus f*n.
    static const QStringList strlTable = [] {
        QRandomGenerator rng(1);
        QStringList strlResult;
        strlResult.reserve(100000);
        for (int n = 0; n < 100000; ++n) {
            QString strRecord;
            strRecord = CsvCtrl::AppendField(RandomCall(rng), strRecord);
            for (int f = 1; f < 15; ++f) {
                // AppendField returns the extended record, so the result is assigned back.
                strRecord = CsvCtrl::AppendField("field " + QString::number(f * n), strRecord);
            }
            strlResult.append(strRecord);
        }
        CsvCtrl::SortTable(strlResult);
        return strlResult;
    }();
    return strlTable;
}

void BM_FindKeyRange(benchmark::State& state) {
    const QStringList& strlTable = StationTable();
    QStringList strlKeys;
    QRandomGenerator rng(2);
    // The keys are taken from records already in the table (seed 2), so every search has a match.
    for (int n = 0; n < 1024; ++n) {
        strlKeys.append(CsvCtrl::GetField(0, strlTable[rng.bounded(int(strlTable.size()))]));
    }
    int intIndex = 0;
    for (auto _ : state) {
        const CsvCtrl::TKeyRange recRange = CsvCtrl::FindKeyRange(strlKeys[intIndex], strlTable);
        benchmark::DoNotOptimize(recRange);
        // 1023 is 1024 minus one, so the mask wraps the index over the 1024 keys, the same as %
        // 1024.
        intIndex = (intIndex + 1) & 1023;
    }
}
BENCHMARK(BM_FindKeyRange);

void BM_SortTable(benchmark::State& state) {
    QStringList strlShuffled = StationTable();
    QRandomGenerator rng(3);
    // Fisher–Yates shuffle with seed 3. bounded(n + 1) picks a slot from 0..n.
    for (qsizetype n = strlShuffled.size() - 1; n > 0; --n) {
        strlShuffled.swapItemsAt(n, rng.bounded(n + 1));
    }
    for (auto _ : state) {
        // Every iteration sorts a fresh copy of the shuffled order, and the copy is timed along
        // with the sort.
        QStringList strlTable = strlShuffled;
        CsvCtrl::SortTable(strlTable);
        benchmark::DoNotOptimize(strlTable);
    }
}
BENCHMARK(BM_SortTable)->Unit(benchmark::kMillisecond);

void BM_GetLastFieldOf24(benchmark::State& state) {
    QString strRecord;
    for (int f = 0; f < 24; ++f) {
        // Field 5 carries a semicolon and double quotes. The reader has to step over them on the
        // way to field 23, the last of 24.
        strRecord = CsvCtrl::AppendField(f == 5 ? QString("text; with \"quotes\"")
                                                : "value" + QString::number(f * 37),
                                         strRecord);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CsvCtrl::GetField(23, strRecord));
    }
}
BENCHMARK(BM_GetLastFieldOf24);

void BM_EscapeUnescapePacket(benchmark::State& state) {
    QString strPacket = "DL1ABC-9>APRS,WIDE1-1,WIDE2-2,qAR,DB0XYZ:!4903.50N/00712.34E>";
    // Adds 28-character chunks until there are at least 200 characters, then cuts to exactly 200.
    // Bytes processed is then iterations × 200.
    while (strPacket.size() < 200) {
        strPacket.append(" 100% ;\"#$\" speed 42 km/h\r");
    }
    strPacket.truncate(200);
    state.SetBytesProcessed(0);
    for (auto _ : state) {
        const QString strEscaped = CsvCtrl::EscapeText(strPacket);
        benchmark::DoNotOptimize(CsvCtrl::UnescapeText(strEscaped));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * strPacket.size());
}
BENCHMARK(BM_EscapeUnescapePacket);

} // namespace

BENCHMARK_MAIN();
