#pragma once
// Frame times of a window run for --frame-stats: the time from one frame's start to the
// next, the work of each frame (events, tick, compositing, presenting) and the tick with
// compositing alone. Frames while the game is paused (minimised, in the background) are
// left out, and so is the first frame after a pause, whose interval spans the pause; the
// paused time is taken out of the run's length too. The process's CPU time (all its threads)
// over the frames counted gives its share of one core.

#include <iosfwd>
#include <vector>

#include "engine/core/Geometry.h"

namespace lumo::host {

struct FrameTimes {
    double median = 0, p95 = 0, p99 = 0, worst = 0;  // seconds
};

// Nearest-rank percentiles of `samples` (seconds); all zero when there are none.
FrameTimes summarise(std::vector<double> samples);

class FrameStats {
public:
    // Seconds since the start before frames count (start-up and the first screen's loading).
    static constexpr double kWarmUp = 1.0;

    // One frame: when it started (seconds since the start), the interval since the previous
    // frame's start, its work and its tick; `paused` when the game was in the background;
    // `cpu`: the process's CPU seconds so far, read at the frame's start.
    void frame(double at, double interval, double work, double tick, bool paused,
               unsigned long long gameFrames, double cpu);
    // The report, two lines, for the run ending at `end` seconds.
    void print(std::ostream& out, engine::Size frame, double end,
               unsigned long long gameFrames) const;

    [[nodiscard]] const std::vector<double>& intervals() const { return intervals_; }
    [[nodiscard]] double pausedSeconds() const { return paused_; }
    // CPU seconds over the frames counted per second of them (1 = one core busy).
    [[nodiscard]] double cpuShare() const;

    // The process's CPU seconds so far (all threads).
    static double processCpuSeconds();

private:
    std::vector<double> intervals_, work_, ticks_;
    double start_ = -1;  // when counting began
    double paused_ = 0;
    double cpu_ = 0, measured_ = 0;  // CPU and wall seconds of the frames counted
    double lastCpu_ = 0;
    unsigned long long startFrames_ = 0;
    bool wasPaused_ = false;
};

}  // namespace lumo::host
