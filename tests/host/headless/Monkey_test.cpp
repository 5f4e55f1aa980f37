#include "host/headless/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FakeGame.h"
#include "host/common/Session.h"

namespace lumo::host {
namespace {

MonkeyReport runOnce(long long seed, long long events) {
    ::srand48(seed);
    SessionOptions o;
    o.mode = HostMode::Monkey;
    o.cacheDir = std::filesystem::temp_directory_path() / "lumo-monkey-test";
    o.picturesDir = o.cacheDir;
    o.paintEveryFrame = false;
    Session session(o, std::make_unique<testing::FakeGame>());
    std::string error;
    EXPECT_TRUE(session.launch(error)) << error;
    Monkey monkey(session, {events, seed});
    MonkeyReport r = monkey.run();
    // The monkey closes prompts the way a player would: it never confirms the exit.
    EXPECT_FALSE(session.standIn().quitRequested());
    return r;
}

TEST(Monkey, TheSameSeedVisitsTheSameScreens) {
    const MonkeyReport a = runOnce(7, 150);
    const MonkeyReport b = runOnce(7, 150);
    EXPECT_EQ(a.events, 150);
    EXPECT_GT(a.distinctScreens, 2) << formatReport(a);
    EXPECT_EQ(a.visits, b.visits);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(formatReport(a), formatReport(b));
    EXPECT_EQ(a.taps + a.drags + a.longPresses + a.backs, a.events);
}

TEST(Monkey, AnotherSeedGivesAnotherRun) {
    const MonkeyReport a = runOnce(7, 150);
    const MonkeyReport c = runOnce(8, 150);
    EXPECT_NE(a.frames, c.frames);
}

TEST(Monkey, TheReportNamesEventsScreensAndFrames) {
    MonkeyReport r;
    r.events = 3;
    r.taps = 2;
    r.backs = 1;
    r.visits = {1, 2, 1, 3};
    r.distinctScreens = 3;
    r.frames = 99;
    EXPECT_EQ(formatReport(r),
              "monkey: 3 events (2 taps, 0 drags, 0 long presses, 1 back), 3 screens visited "
              "(1 2 3; 3 screen changes), 99 frames");
}

}  // namespace
}  // namespace lumo::host
