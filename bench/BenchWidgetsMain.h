#pragma once
// main() of the benchmarks that need windows: an offscreen application, the program's own
// diagnostics silenced, then every benchmark of the file.

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#define VESKA_BENCH_WIDGETS_MAIN()                                                                 \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        QLoggingCategory::setFilterRules(QStringLiteral("veska.*=false"));                         \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
