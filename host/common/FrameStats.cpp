/*
 * Collects per-frame times during a run and prints their summary at the end. Each frame passes
 * through the warm-up check, then sets the baseline if it is the first after it, then goes to
 * either the paused time or the samples. Frames must come in order, since CPU use and the end of a
 * pause are worked out from the frame before.
 */
#include "host/common/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <ostream>

namespace lumo::host {

FrameTimes summarise(std::vector<double> v) {
    FrameTimes t;
    if (v.empty())
        return t;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // The rank is rounded up and counts from 1. With 30 samples, p = 0.95 gives 28.5, so rank 29
    // and v[28]; the clamp keeps the index inside the list.
    auto rank = [&](double p) {
        const auto i = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        return v[std::clamp<size_t>(i, 1, n) - 1];
    };
    t.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    t.p95 = rank(0.95);
    t.p99 = rank(0.99);
    t.worst = v.back();
    return t;
}

double FrameStats::processCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::cpuShare() const {
    return measured_ > 0 ? cpu_ / measured_ : 0;
}

void FrameStats::frame(double at, double interval, double work, double tick, bool paused,
                       unsigned long long gameFrames, double cpu) {
    // Taken before the early returns, so CPU time spent in skipped frames is not charged to the
    // next counted one.
    const double cpuSpent = cpu - lastCpu_;
    lastCpu_ = cpu;
    if (at < kWarmUp)
        return;
    // This frame's interval reaches back into the warm-up, so it only sets the starting point and
    // adds no sample.
    if (start_ < 0) {
        start_ = at;
        startFrames_ = gameFrames;
        wasPaused_ = paused;
        return;
    }
    if (paused || wasPaused_) {
        // The whole interval belongs to the pause: the one that ends it too.
        paused_ += interval;
        wasPaused_ = paused;
        return;
    }
    intervals_.push_back(interval);
    cpu_ += cpuSpent;
    measured_ += interval;
    work_.push_back(work);
    ticks_.push_back(tick);
}

void FrameStats::print(std::ostream& out, engine::Size frame, double end,
                       unsigned long long gameFrames) const {
    // A run from 1 s to 11 s with 3 s paused gives 7 s. If counting never began, time and frames
    // are both 0.
    const double total = start_ < 0 ? 0 : std::max(0.0, end - start_ - paused_);
    const unsigned long long frames = start_ < 0 ? 0 : gameFrames - startFrames_;
    auto ms = [](double s) { return s * 1000; };
    const FrameTimes f = summarise(intervals_);
    out << "frame-stats: size " << frame.width << "x" << frame.height << ", " << frames
        << " game frames in " << total << " s after the first second, " << paused_
        << " s paused left out (" << (frames ? ms(total) / static_cast<double>(frames) : 0)
        << " ms a frame)\n"
        << "frame-stats: frame time median " << ms(f.median) << " ms, 95th percentile "
        << ms(f.p95) << " ms, 99th percentile " << ms(f.p99) << " ms, worst " << ms(f.worst)
        << " ms; work per frame median " << ms(summarise(work_).median)
        << " ms (tick with compositing " << ms(summarise(ticks_).median) << " ms); CPU "
        << cpuShare() * 100 << " % of a core over " << measured_ << " s\n";
}

}  // namespace lumo::host
