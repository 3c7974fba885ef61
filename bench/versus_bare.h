#pragma once
// A piece of work timed against a bare run of the same reads right after it, in wall time and in
// this thread's CPU time: on a shared machine the wall clock also counts other processes' turns.

#include <time.h>

#include <chrono>

namespace zv::bench {

inline std::chrono::nanoseconds threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

struct VersusBare {
    std::chrono::nanoseconds wall{}, cpu{}, bareWall{}, bareCpu{};

    template <typename Work, typename Bare>
    void run(Work work, Bare bare) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        const auto c0 = threadCpu();
        work();
        const auto t1 = Clock::now();
        const auto c1 = threadCpu();
        bare();
        const auto t2 = Clock::now();
        const auto c2 = threadCpu();
        wall += t1 - t0;
        cpu += c1 - c0;
        bareWall += t2 - t1;
        bareCpu += c2 - c1;
    }
    double ratio() const {
        return static_cast<double>(wall.count()) / static_cast<double>(bareWall.count());
    }
    double cpuRatio() const {
        return static_cast<double>(cpu.count()) / static_cast<double>(bareCpu.count());
    }
};

}  // namespace zv::bench
