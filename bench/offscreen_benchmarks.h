#pragma once

// The main of a benchmark program that needs a QApplication (a main window, drawing): the
// offscreen platform lets it run without a screen.

#include <QApplication>
#include <cstdlib>

#include <benchmark/benchmark.h>

namespace lapscope::bench {

// Runs the registered benchmarks, after `register_benchmarks` where one is given.
inline int run_offscreen_benchmarks(int argc, char** argv, void (*register_benchmarks)() = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (register_benchmarks)
        register_benchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lapscope::bench
