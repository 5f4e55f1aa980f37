/*
 * Runs short play scripts against a fake game in a real session and checks the exit code, the
 * exact error text and what reached the game. Each test hands script text to a fixture helper,
 * which parses it, runs it with a fresh runner and keeps the error stream for comparison. The
 * session outlives a single run, so scripts run one after another in a test carry on from the
 * screen and coins the last one left. The tests cover passing scripts, failed and malformed lines,
 * timing of waits and drags, host events, strict assets and output that cannot be written.
 */
#include "host/headless/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeGame.h"
#include "engine/scene/Director.h"
#include "engine/core/RequiredAsset.h"
#include "host/common/Session.h"
#include "host/headless/StrictAssets.h"

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

// Holds one scratch folder and at most one live session per test. The session is made lazily, so a
// test that needs special options must set it up before its first run().
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running in parallel processes out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("lumo-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run with the same process id may have left files here, and a stale picture or
        // dump could let a test pass wrongly.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The session goes first because its cache and pictures folders lie inside the folder
        // removed next.
        session_.reset();
        fs::remove_all(dir_);
    }

    // The ASSERT at the end leaves only this helper, not the calling test: after a failed launch
    // the test carries on with session_ already set.
    void start(bool hasState = true) {
        auto game = std::make_unique<testing::FakeGame>(hasState);
        // The plain pointer has to be taken before the move below, which empties the unique_ptr.
        game_ = game.get();
        SessionOptions o;
        o.mode = HostMode::Script;
        o.cacheDir = dir_ / "cache";
        o.picturesDir = dir_ / "pictures";
        o.paintEveryFrame = false;
        session_ = std::make_unique<Session>(o, std::move(game));
        std::string error;
        ASSERT_TRUE(session_->launch(error)) << error;
    }

    // Runs a script; the error stream's text lands in err_.
    int run(const std::string& text) {
        // Starts the default game only when the test has not made a session itself; an existing
        // one is reused with its state.
        if (!session_)
            start();
        std::ostringstream err;
        // The test folder is the runner's base, so a relative path such as shots/one.png lands in
        // it.
        ScriptRunner runner(*session_, dir_);
        // "t.play" is no file on disk, only the name that error messages put before the line
        // number.
        const int rc = runner.run(parsePlayScript(text, "t.play"), err);
        err_ = err.str();
        return rc;
    }

    fs::path dir_;
    // Null until start() or the test itself fills it; game_ is valid only as long as this lives.
    std::unique_ptr<Session> session_;
    testing::FakeGame* game_ = nullptr;  // owned by the session
    std::string err_;
};

TEST_F(ScriptRunnerTest, AScriptWhoseEveryLinePassesExitsZero) {
    // The two coin taps account for the 2 in the coin, stored and CoinNum lines. Two taps on next
    // lead from screen 1 to 3, so the shot and the dump are taken on screen 3.
    EXPECT_EQ(run("expect scene 1\n"
                  "expect coins 0\n"
                  "tap @coin\n"
                  "tap @coin#1\n"
                  "expect coins 2\n"
                  "expect stored coin 2\n"
                  "expect stored never false\n"
                  "expect data CoinNum 2\n"
                  "expect visible @ui/next\n"
                  "expect count @ui/coin 1\n"
                  "expect opacity @coin 255\n"
                  "expect mirrored @coin false\n"
                  "tap @next\n"
                  "expect scene 2\n"
                  "expect count @video 1\n"
                  "expect called showRewardVideoJNI 0\n"
                  "tap @video\n"
                  "expect called showRewardVideoJNI\n"
                  "expect called showRewardVideoJNI 1\n"
                  "wait 0.5\n"
                  "tap @next\n"
                  "expect hidden @video\n"
                  "expect count @video 0\n"
                  "expect count @[Layer] 1\n"
                  "expect count @ui/[Node]#3 2\n"
                  "shot shots/one.png\n"
                  "dump scene.txt\n"),
              kExitOk)
        << err_;
    EXPECT_EQ(err_, "");
    // Bytes 1 to 3 of a PNG signature are the letters PNG. The buffer starts zeroed, so a missing
    // file fails the comparison instead of reading leftovers.
    std::ifstream png(dir_ / "shots/one.png", std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::ifstream dump(dir_ / "scene.txt");
    std::stringstream text;
    text << dump.rdbuf();
    EXPECT_NE(text.str().find("Node \"next\" tag=3"), std::string::npos) << text.str();
}

TEST_F(ScriptRunnerTest, ANameSeenDuringTheRunMayBeExpectedGone) {
    // "video" shows only on even screens: seen on screen 2, gone on screen 3.
    EXPECT_EQ(run("expect hidden @video\n"
                  "expect coins 0\n"),
              kExitFailed);
    // The verdict on an absent name has to wait for the end of the run: the next script passes the
    // same kind of check because video turns up only after a later tap.
    EXPECT_EQ(err_,
              "t.play:1: expect hidden @video: 'video' never appeared in the scene during the "
              "run (misspelt?)\n");
    // Not there yet, but later in the run.
    EXPECT_EQ(run("expect count @video 0\n"
                  "tap @next\n"
                  "wait 0.1\n"),
              kExitOk)
        << err_;
    EXPECT_EQ(run("tap @next\n"  // from 2, where the last run left it, to 3
                  "expect hidden @video\n"
                  "expect count @ui/video 0\n"),
              kExitOk)
        << err_;
}

TEST_F(ScriptRunnerTest, TheFirstFailedExpectationExitsOneWithFileLineAndWhatWasFound) {
    EXPECT_EQ(run("tap @coin\n"
                  "expect coins 1\n"
                  "expect scene 5   # wrong\n"
                  "tap @coin\n"),
              kExitFailed);
    // The message repeats the line without its trailing comment and the spaces before it.
    EXPECT_EQ(err_, "t.play:3: expect scene 5: found 1\n");
    EXPECT_EQ(game_->coins(), 1) << "lines after the failure must not run";
}

TEST_F(ScriptRunnerTest, FailuresSayWhatWasFound) {
    // The cases share one session on screen 1 with no coins, so a line that changed either would
    // alter what later cases find. Messages about a name that never appeared quote only the last
    // part of the path: @ui/cion gives 'cion'.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect coins 3", "found 0"},
        {"expect stored coin 4", "found 0"},
        {"expect stored coin true", "found false"},
        {"expect called showExit", "found no call"},
        {"expect called showExit 2", "found 0 calls"},
        {"expect data CoinNum 7", "found 0"},
        {"expect data Nothing 1", "no look-record property 'Nothing' (or no game state)"},
        {"expect visible @video", "found no node 'video'"},
        {"expect hidden @coin", "found 1 visible"},
        {"expect count @coin 2", "found 1 visible"},
        {"expect opacity @coin 10", "found opacity 255"},
        {"expect mirrored @coin true", "found not mirrored"},
        {"expect mirrored @nothing false", "no node matches 'nothing'"},
        {"tap @nothing", "no node matches 'nothing'"},
        {"drag @coin @nothing 0.1", "no node matches 'nothing'"},
        {"expect opacity @nothing 10", "no node matches 'nothing'"},
        // Absent now and never there: a misspelt path could never fail, so it does.
        {"expect hidden @vidoe", "'vidoe' never appeared in the scene during the run (misspelt?)"},
        {"expect count @ui/cion 0", "'cion' never appeared in the scene during the run (misspelt?)"},
        {"expect count @[StepEndView] 0",
         "'[StepEndView]' never appeared in the scene during the run (misspelt?)"},
        {"expect count @[Layer] 0", "found 1 visible"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), kExitFailed) << c.line;
        EXPECT_EQ(err_, std::string("t.play:1: ") + c.line + ": " + c.message + "\n");
    }
}

TEST_F(ScriptRunnerTest, WithoutGameStateSceneAndCoinsFailWithNoGameState) {
    // Must come before run(), which would otherwise start a game that has state.
    start(/*hasState=*/false);
    EXPECT_EQ(run("expect scene 1\n"), kExitFailed);
    EXPECT_EQ(err_, "t.play:1: expect scene 1: no game state\n");
    EXPECT_EQ(run("expect coins 0\n"), kExitFailed);
    EXPECT_EQ(err_, "t.play:1: expect coins 0: no game state\n");
}

TEST_F(ScriptRunnerTest, AMalformedScriptExitsTwoAndRunsNothing) {
    EXPECT_EQ(run("tap @coin\n"
                  "wait forever\n"
                  "tap @coin\n"
                  "expect\n"),
              kExitMalformed);
    EXPECT_EQ(err_,
              "t.play:2: malformed: 'forever' is not a number of seconds (0 or more)\n"
              "t.play:4: malformed: usage: expect WHAT ...\n");
    EXPECT_EQ(game_->coins(), 0);
}

TEST_F(ScriptRunnerTest, WaitAdvancesWholeStepsOfASixtiethOfASecond) {
    start();
    auto* director = engine::Director::getInstance();
    // Read after start(), so frames spent on launching do not count.
    const auto before = director->getFrameCount();
    EXPECT_EQ(run("wait 0.5\nwait 0.01\nwait 0\n"), kExitOk) << err_;
    EXPECT_EQ(director->getFrameCount() - before, 31u);  // 30 + round(0.6) + 0
}

TEST_F(ScriptRunnerTest, DragMovesOncePerStepAlongAStraightLineAndEndsAtTheTarget) {
    start();
    // From the coin (384,300 window = 384,724 script) 100 px right over 0.1 s: 6 steps.
    EXPECT_EQ(run("drag @coin @coin:100,0 0.1\n"), kExitOk) << err_;
    ASSERT_EQ(game_->moves.size(), 6u);
    // Move i lies (i + 1) / 6 of the way along: the first is at x = 400.67, the last at 484. The
    // start point itself is not among the moves, and y stays put because the offset is 100,0.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(game_->moves[i].x, 384 + 100.0f * (i + 1) / 6, 0.01) << i;
        EXPECT_FLOAT_EQ(game_->moves[i].y, 300);
    }
}

TEST_F(ScriptRunnerTest, BackKeyAndHostReportsReachTheGame) {
    // Call counts add up across lines: after three back presses showExit stands at 2. The flag
    // RewardVideoSuccess then follows the two host lines, going from false to true and back.
    EXPECT_EQ(run("key back\n"
                  "expect called showCommon 1\n"
                  "key back\n"
                  "key back\n"
                  "expect called showExit 2\n"
                  "expect data RewardVideoSuccess false\n"
                  "host video-ready\n"
                  "expect data RewardVideoSuccess true\n"
                  "host video-closed\n"
                  "expect data RewardVideoSuccess false\n"),
              kExitOk)
        << err_;
    EXPECT_EQ(game_->videosClosed, 1);
    // Headless, the exit prompt closes at once and is never confirmed.
    EXPECT_FALSE(session_->standIn().quitRequested());
    EXPECT_EQ(session_->standIn().panel(), Panel::None);
}

TEST_F(ScriptRunnerTest, ScriptsReportVideosOnlyWhenTheySaySo) {
    // Ten seconds are 600 steps, ample time for a video that ended by itself to show up in the
    // flag or in videosClosed.
    EXPECT_EQ(run("tap @next\n"
                  "tap @video\n"
                  "wait 10\n"
                  "expect data RewardVideoSuccess false\n"),
              kExitOk)
        << err_;
    EXPECT_EQ(game_->videosClosed, 0);
}

TEST_F(ScriptRunnerTest, AScriptFileThatCannotBeReadIsMalformed) {
    start();
    std::ostringstream err;
    // Called directly because run() takes script text and never reads a file.
    EXPECT_EQ(runScriptFile(*session_, dir_ / "missing.play", err), kExitMalformed);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
}

TEST_F(ScriptRunnerTest, AShotThatCannotBeWrittenFailsTheLine) {
    // A plain file named blocker makes it impossible to create a folder of that name, which the
    // shot's path needs.
    std::ofstream(dir_ / "blocker") << "a file where a folder should be";
    EXPECT_EQ(run("shot blocker/x.png\n"), kExitFailed);
    EXPECT_NE(err_.find("t.play:1: shot blocker/x.png: cannot make the folder"), std::string::npos)
        << err_;
}

TEST_F(ScriptRunnerTest, AStartScreenIsShownBeforeTheFirstLine) {
    // Builds its own session because start() has no way to choose a screen. game_ stays null here,
    // so this test must not use it.
    auto game = std::make_unique<testing::FakeGame>();
    SessionOptions o;
    o.cacheDir = dir_ / "cache";
    o.picturesDir = dir_ / "pictures";
    o.paintEveryFrame = false;
    o.screen = 4;
    session_ = std::make_unique<Session>(o, std::move(game));
    std::string error;
    ASSERT_TRUE(session_->launch(error)) << error;
    EXPECT_EQ(run("expect scene 4\nexpect count @next#4 1\n"), kExitOk) << err_;
}

// Headless runs are strict: a file that cannot be read during a line fails that line with
// the file's name, each file once; the window's forgiving mode comes back afterwards.
TEST_F(ScriptRunnerTest, AnUnreadableAssetFailsTheLineThatNeededIt) {
    start();
    engine::setStrictAssets(false);  // the host's own switch, not the test fixture's
    {
        // The inner scope matters: strict mode ends when this object is destroyed, which the last
        // check of the test relies on.
        StrictAssets assets;
        EXPECT_TRUE(engine::strictAssets());
        engine::Director::getInstance()->performInMainThread([] {
            for (int i = 0; i < 3; ++i)
                engine::reportMissingAsset("pictures/broken.png", "", "not a PNG");
        });
        ScriptRunner runner(*session_, dir_);
        runner.failOnAssetMisses(&assets);
        std::ostringstream err;
        const PlayScript script = parsePlayScript("expect scene 1\nwait 0.1\nexpect scene 1\n", "t.play");
        EXPECT_EQ(runner.run(script, err), kExitFailed);
        EXPECT_EQ(err.str(),
                  "t.play:2: wait 0.1: cannot read pictures/broken.png: missing (not a PNG)\n");
        // All three reports are kept although the message names the file once. takeNew() gives
        // nothing because the runner has already taken the new miss for its message.
        EXPECT_EQ(assets.misses().size(), 3u);
        EXPECT_EQ(assets.takeNew(), "");
    }
    EXPECT_FALSE(engine::strictAssets());
}

TEST_F(ScriptRunnerTest, BinaryGarbageGivesAFewShortLines) {
    // Lines of control bytes; every ninth is tabs only, which is a blank line.
    std::string garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += std::string(40, static_cast<char>(1 + i % 9)) + "\n";
    EXPECT_EQ(run(garbage), kExitMalformed);
    // Twenty messages and the closing line make 21, allowed 120 bytes each on average, so long
    // garbage must not be echoed at length.
    EXPECT_LT(err_.size(), 21u * 120u) << err_.size();
    EXPECT_NE(err_.find("t.play: 2647 more malformed lines"), std::string::npos) << err_;
}

TEST_F(ScriptRunnerTest, AShotOrDumpOntoAFullDeviceFailsTheLine) {
    // On Linux this device opens normally but refuses each write as if the disk were full, so the
    // error appears only when data is written or flushed. Other systems may lack it.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(run("dump /dev/full\n"), kExitFailed);
    EXPECT_NE(err_.find("t.play:1: dump /dev/full: cannot write '/dev/full': No space left"),
              std::string::npos)
        << err_;
    // A failed dump must leave its target in place: cleaning up by deleting or replacing it would
    // destroy the device node when run with enough rights.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace lumo::host
