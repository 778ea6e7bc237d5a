#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bexa::bench {

// Times a subject and its baseline alternately in one loop, so both see the same machine
// load and cache. The benchmark's time is the subject's; the counters <name>_min,
// <name>_median and <name>_max give subject / baseline over the iterations.
template <class Subject, class Baseline>
void runAgainstBaseline(benchmark::State& state, const std::string& name, Subject&& subject,
                        Baseline&& baseline)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& run) {
        const Clock::time_point start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    bool baselineFirst = true;
    for (auto _ : state) {
        double baselineSeconds = 0;
        double subjectSeconds = 0;
        if (baselineFirst) {
            baselineSeconds = timed(baseline);
            subjectSeconds = timed(subject);
        } else {
            subjectSeconds = timed(subject);
            baselineSeconds = timed(baseline);
        }
        baselineFirst = !baselineFirst;
        state.SetIterationTime(subjectSeconds);
        ratios.push_back(subjectSeconds / baselineSeconds);
    }
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    state.counters[name + "_min"] = ratios.front();
    state.counters[name + "_median"] = ratios[ratios.size() / 2];
    state.counters[name + "_max"] = ratios.back();
}

} // namespace bexa::bench
