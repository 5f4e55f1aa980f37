// The window's frame statistics: percentiles, paused time left out, the CPU share.
#include "host/common/FrameStats.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lumo::host {
namespace {

TEST(FrameStats, PercentilesAreNearestRankAndTheWorstIsTheLargest) {
    std::vector<double> v;
    for (int i = 1; i <= 200; ++i)
        v.push_back(i / 1000.0);
    const FrameTimes t = summarise(v);
    EXPECT_DOUBLE_EQ(t.median, 0.1005);
    EXPECT_DOUBLE_EQ(t.p95, 0.190);
    EXPECT_DOUBLE_EQ(t.p99, 0.198);
    EXPECT_DOUBLE_EQ(t.worst, 0.200);
    const FrameTimes none = summarise({});
    EXPECT_EQ(none.worst, 0);
    EXPECT_DOUBLE_EQ(summarise({0.02}).p99, 0.02);
}

TEST(FrameStats, PausedFramesAndThePauseItselfAreLeftOut) {
    FrameStats s;
    double at = 0;
    unsigned long long frames = 0;
    double cpu = 0;
    auto frame = [&](double interval, bool paused) {
        // A tenth of a core while playing; busy in the pause (which must not count).
        at += interval;
        cpu += interval * (paused ? 0.9 : 0.1);
        s.frame(at, interval, interval / 2, interval / 4, paused, ++frames, cpu);
    };
    for (int i = 0; i < 120; ++i)  // the first second is start-up
        frame(1.0 / 60, false);
    for (int i = 0; i < 50; ++i)  // five seconds in the background at 10 frames a second
        frame(0.1, true);
    frame(0.1, false);  // the frame that ends the pause spans it
    for (int i = 0; i < 60; ++i)
        frame(1.0 / 60, false);
    for (double i : s.intervals())
        EXPECT_NEAR(i, 1.0 / 60, 1e-9);
    EXPECT_NEAR(s.pausedSeconds(), 5.1, 1e-9);
    std::ostringstream out;
    s.print(out, {576, 768}, at, frames);
    EXPECT_NE(out.str().find("95th percentile 16.66"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("worst 16.66"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("5.1 s paused left out"), std::string::npos) << out.str();
    EXPECT_NEAR(s.cpuShare(), 0.1, 1e-9);
    EXPECT_NE(out.str().find("CPU 10 % of a core"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace lumo::host
