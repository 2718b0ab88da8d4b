#pragma once
// Timing for the benchmarks: wall time and processor time of a piece of work, and
// medians of pieces that take turns, so that all of them meet the same conditions
// on a machine that others are using too.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace qor::bench {

// Milliseconds of wall time and of processor time.
struct TTimes {
    double Wall = 0;
    double Cpu = 0;
};

// Processor time of the whole process (Qt works in threads of its own) or, for
// CLOCK_THREAD_CPUTIME_ID, of the calling thread.
inline double CpuMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline TTimes Measure(const std::function<void()>& work,
                      clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    const double cpu = CpuMilliseconds(clock);
    const auto start = std::chrono::steady_clock::now();
    work();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        CpuMilliseconds(clock) - cpu};
}

inline double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Median times of each piece of work over `rounds`, after one round that warms up
// (buffers paged in, caches filled). `between` runs untimed after each piece.
inline std::vector<TTimes> InterleavedMedians(int rounds,
                                              const std::vector<std::function<void()>>& works,
                                              const std::function<void()>& between = {},
                                              clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    std::vector<std::vector<double>> wall(works.size());
    std::vector<std::vector<double>> cpu(works.size());
    for (int round = -1; round < rounds; ++round)
        for (std::size_t w = 0; w < works.size(); ++w) {
            const TTimes t = Measure(works[w], clock);
            if (round >= 0) {
                wall[w].push_back(t.Wall);
                cpu[w].push_back(t.Cpu);
            }
            if (between)
                between();
        }
    std::vector<TTimes> medians;
    for (std::size_t w = 0; w < works.size(); ++w)
        medians.push_back({Median(wall[w]), Median(cpu[w])});
    return medians;
}

} // namespace qor::bench
