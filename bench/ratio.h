// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs Google Benchmark and prints, for each pair, the ratio of the measured
// case to its baseline in the same run, with the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velm_bench {

struct Ratio {
    std::string mesure, reference, goal;
    double limit; // 0: report only
};

class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // With repetitions, keep the median.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
};

// How the runs of the cases follow one another: each case's in a row, or
// the cases alternating at random, so that neither inherits the other's heap.
enum class Ordre { Suite, Alterne };

inline int run(int argc, char **argv, const std::vector<Ratio> &ratios, Ordre ordre = Ordre::Suite)
{
    std::vector<char *> arguments(argv, argv + argc);
    char alterner[] = "--benchmark_enable_random_interleaving=true";
    if (ordre == Ordre::Alterne)
        arguments.insert(arguments.begin() + 1, alterner);
    int n = int(arguments.size());
    benchmark::Initialize(&n, arguments.data());
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    int status = 0;
    for (const Ratio &r : ratios) {
        const double a = recorder.times[r.mesure], b = recorder.times[r.reference];
        if (b <= 0)
            continue;
        const double ratio = a / b;
        const bool ok = r.limit <= 0 || ratio <= r.limit;
        std::printf("RATIO %-28s %6.2fx of %-24s goal %s%s\n", r.mesure.c_str(), ratio, r.reference.c_str(),
                    r.goal.c_str(), ok ? "" : "  (missed)");
        if (!ok)
            status = 1;
    }
    return status;
}

} // namespace velm_bench
