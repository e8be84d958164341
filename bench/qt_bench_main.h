#pragma once
// The main of a benchmark that needs widgets: the offscreen platform unless one is chosen, a
// QApplication around the runs, and what the benchmark keeps torn down before the application goes.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

inline int RunQtBenchmarks(int argc, char **argv, const std::function<void()> &beforeExit = {}) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
