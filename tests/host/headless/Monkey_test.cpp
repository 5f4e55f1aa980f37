#include "host/headless/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FakeGame.h"
#include "host/common/Session.h"

namespace lumo::host {
namespace {

// Touches the fake game got, and how many of them began on one of its buttons.
struct Touches {
    int began = 0, onButtons = 0;
};

MonkeyReport runOnce(long long seed, long long events, Touches* touches = nullptr) {
    ::srand48(seed);
    SessionOptions o;
    o.mode = HostMode::Monkey;
    o.cacheDir = std::filesystem::temp_directory_path() / "lumo-monkey-test";
    o.picturesDir = o.cacheDir;
    o.paintEveryFrame = false;
    auto game = std::make_unique<testing::FakeGame>();
    testing::FakeGame* fake = game.get();
    Session session(o, std::move(game));
    std::string error;
    EXPECT_TRUE(session.launch(error)) << error;
    Monkey monkey(session, {events, seed});
    MonkeyReport r = monkey.run();
    if (touches)
        *touches = {fake->touchesBegan, fake->touchesOnButtons};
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

// The fake's three buttons cover a few hundredths of the window: touches landing anywhere
// would hit them about that often. Taps and drags go for them.
TEST(Monkey, TouchesGoForTheButtonsOnScreen) {
    Touches t;
    runOnce(3, 300, &t);
    ASSERT_GT(t.began, 100);
    EXPECT_GT(t.onButtons * 5, t.began * 2)
        << t.onButtons << " of " << t.began << " touches on a button";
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
