#include "host/common/StandInHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameEntry.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/common/GameLink.h"
#include "host/common/NodeQuery.h"
#include "host/common/StandInOverlay.h"
#include "support/EngineTest.h"

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

// Counts the notifications the stand-in sends to the game.
class CountingGame : public GameLink {
public:
    bool launch() override { return true; }
    void enterBackground() override {}
    void enterForeground() override {}
    void notifyVideoReady() override { ++ready; }
    void notifyVideoClosed() override { ++closed; }
    // The game state queries answer "unknown"; the tests here rely on the two counters below.
    std::optional<int> currentScene() override { return std::nullopt; }
    std::optional<int> coins() override { return std::nullopt; }
    std::optional<std::string> data(std::string_view) override { return std::nullopt; }
    int ready = 0;
    int closed = 0;
};

class StandInHostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together give each test its own directory, also when several
        // processes run the tests at once. Leftovers of an earlier run are removed, since the
        // tests count files and check for missing ones.
        dir_ = fs::temp_directory_path() /
               ("lumo-standin-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    // The host goes first, while the engine it works with is still up; the base fixture takes that
    // down last.
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

    // Must come before call(), since the bridge methods are registered here. The wait for the
    // first video also starts here, so a test's run() times count from this point.
    void make(HostMode mode) {
        StandInHost::Options o;
        o.mode = mode;
        o.cacheDir = dir_ / "cache";
        o.picturesDir = dir_ / "pictures";
        host_ = std::make_unique<StandInHost>(o, game_);
        host_->registerMethods(bridge_);
        host_->start();
    }
    void call(const char* method) { bridge_.callVoid(lumo::kHostHelperClass, method); }
    // Advances the stand-in's clocks (and the engine) by whole steps.
    void run(double seconds) {
        // Rounded to the nearest step, because a product such as 1.9 * 60 may fall just short of
        // 114 and truncation would then lose a step.
        const int n = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            step();
            host_->update(kStep);
        }
    }
    // Built from PathStep values directly, without going through the script parser. With nullptr
    // the path names the overlay itself; otherwise a direct child of it.
    static std::vector<PathStep> overlayPath(const char* child) {
        std::vector<PathStep> p{PathStep{StandInOverlay::kOverlayName, std::nullopt}};
        if (child)
            p.push_back(PathStep{child, std::nullopt});
        return p;
    }
    // Both halves are sent with no frame between them, so a panel has to react to the touch itself
    // and not to a later update.
    void click(engine::Vec2 at) {
        director()->getEventDispatcher().touchBegan(at);
        director()->getEventDispatcher().touchEnded(at);
    }

    // The tests compute panel and banner layouts from this size, so it has to match the window of
    // the engine fixture or the clicks would miss their buttons.
    const engine::Size frame_{768, 1024};
    fs::path dir_;
    CountingGame game_;
    engine::RegistryBridge bridge_;
    std::unique_ptr<StandInHost> host_;
};

TEST_F(StandInHostTest, HeadlessNothingOpensAndNothingHappensByItself) {
    make(HostMode::Script);
    for (const char* m : {"showChartBoostJNI", "showAdmobInterstitialAdJNI", "showRewardVideoJNI",
                          "showExit", "showCommon", "onCommon", "onMore", "onYinSiZhengCe"}) {
        call(m);
        EXPECT_EQ(host_->panel(), Panel::None) << m;
        EXPECT_EQ(host_->callCount(m), 1) << m;
    }
    // Thirty seconds is well past the two after which the desktop mode reports a video.
    run(30);
    EXPECT_EQ(game_.ready, 0);
    EXPECT_EQ(game_.closed, 0);
    EXPECT_FALSE(host_->quitRequested());
    // In this mode the notifications come from explicit calls like these.
    host_->reportVideoReady();
    host_->reportVideoClosed();
    EXPECT_EQ(game_.ready, 1);
    EXPECT_EQ(game_.closed, 1);
}

TEST_F(StandInHostTest, BannerFollowsShowAndHide) {
    make(HostMode::Script);
    EXPECT_FALSE(host_->bannerShown());
    call("showAdmobJNI");
    EXPECT_TRUE(host_->bannerShown());
    call("hideAdmobJNI");
    EXPECT_FALSE(host_->bannerShown());
    EXPECT_EQ(host_->callCount("showAdmobJNI"), 1);
}

TEST_F(StandInHostTest, DesktopVideoIsReadyTwoSecondsAfterStartAndAfterEachClose) {
    make(HostMode::Desktop);
    // The checks stay 0.1 s off the two-second mark on either side, at 1.9 and 2.1, so a step of
    // rounding does not matter.
    run(1.9);
    EXPECT_EQ(game_.ready, 0);
    run(0.2);
    EXPECT_EQ(game_.ready, 1);
    run(5);
    EXPECT_EQ(game_.ready, 1) << "ready is reported once per video";

    call("showRewardVideoJNI");
    EXPECT_EQ(host_->panel(), Panel::Video);
    EXPECT_EQ(host_->state().countdown, 3);
    click({384, 512});  // a video cannot be clicked away
    host_->backKey();   // nor closed with the back key
    run(1.5);
    // The countdown rounds up: after 1.5 of 3 seconds, 1.5 are left and 2 is shown.
    EXPECT_EQ(host_->state().countdown, 2);
    EXPECT_EQ(game_.closed, 0);
    // 1.5 + 1.6 = 3.1 s, so the video has been closed for about 0.1 s when this returns. The next
    // 1.8 s bring that to 1.9, still short of two, and the 0.3 s after them pass it.
    run(1.6);
    EXPECT_EQ(host_->panel(), Panel::None);
    EXPECT_EQ(game_.closed, 1);
    run(1.8);
    EXPECT_EQ(game_.ready, 1);
    run(0.3);
    EXPECT_EQ(game_.ready, 2);
}

TEST_F(StandInHostTest, DesktopInterstitialClosesOnAClickOrAfterThreeSeconds) {
    make(HostMode::Desktop);
    call("showChartBoostJNI");
    EXPECT_EQ(host_->panel(), Panel::Interstitial);
    run(2.9);
    EXPECT_EQ(host_->panel(), Panel::Interstitial);
    run(0.2);
    EXPECT_EQ(host_->panel(), Panel::None);

    // The second interstitial is dismissed by a click with no time passing, which separates this
    // way of closing from the timeout above.
    call("showAdmobInterstitialAdJNI");
    click({10, 10});
    EXPECT_EQ(host_->panel(), Panel::None);
}

TEST_F(StandInHostTest, DesktopPanelsAreModalAndWaitTheirTurn) {
    make(HostMode::Desktop);
    bool gameTouched = false;
    auto l = engine::TouchListener::create();
    // The assignment records the touch and also returns true, which claims it.
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) { return gameTouched = true; };
    director()->getEventDispatcher().addListenerWithFixedPriority(l, -4);

    call("showAdmobInterstitialAdJNI");
    // The page is requested while the interstitial is open, so it has to wait. The next click
    // closes the interstitial and brings the page up, but that same click must reach neither the
    // page nor the game.
    call("showCommon");
    click({5, 5});
    EXPECT_FALSE(gameTouched);
    EXPECT_EQ(host_->panel(), Panel::CommonPage);
    click({5, 5});  // a page closes only with its close button
    EXPECT_EQ(host_->panel(), Panel::CommonPage);
    click(panelLayout(Panel::CommonPage, frame_).close.center());
    EXPECT_EQ(host_->panel(), Panel::None);
    // With no panel left, the touch has to get through; this shows that the listener works and
    // that the earlier false meant something.
    click({5, 500});
    EXPECT_TRUE(gameTouched);
    // The banner strip takes the touches that land on it, and only those.
    call("showAdmobJNI");
    // Still true from the click above, so it must be cleared before the banner is tried.
    gameTouched = false;
    click(bannerRect(frame_).center());
    EXPECT_FALSE(gameTouched);
    click({5, 500});
    EXPECT_TRUE(gameTouched);
    // The callback refers to a local variable, so the listener must be gone before the test
    // returns.
    director()->getEventDispatcher().removeListener(l);
}

TEST_F(StandInHostTest, DesktopExitPromptNoStaysYesQuits) {
    make(HostMode::Desktop);
    // The layout depends on the panel kind and the frame size, so one computation serves all three
    // prompts.
    const PanelLayout l = panelLayout(Panel::ExitPrompt, frame_);
    call("showExit");
    click(l.no.center());
    EXPECT_EQ(host_->panel(), Panel::None);
    EXPECT_FALSE(host_->quitRequested());
    call("showExit");
    EXPECT_TRUE(host_->backKey());  // the back key answers "no"
    EXPECT_FALSE(host_->quitRequested());
    call("showExit");
    click(l.yes.center());
    EXPECT_TRUE(host_->quitRequested());
}

// Before anything that leaves the game a grown-up answers a sum: the right answer goes on,
// a wrong one, "cancel" or the back key call nothing further. The call itself is counted
// as it comes, as headless.
TEST_F(StandInHostTest, DesktopLeavingTheGameWaitsBehindAGrownUpQuestion) {
    make(HostMode::Desktop);
    fs::create_directories(dir_ / "cache");
    // The mail and share cases copy this file, so it must exist beforehand, and so must its
    // directory, because ofstream does not create one. The temporary stream is closed at the end
    // of the statement, which puts the content on disk.
    std::ofstream(host_->screenshotPath(), std::ios::binary) << "picture";
    const PanelLayout l = panelLayout(Panel::Gate, frame_);
    struct Case {
        const char* method;
        Panel page;  // what the right answer opens; None for the mailer
    };
    for (const Case& c : {Case{"onMore", Panel::MorePage}, Case{"onYinSiZhengCe", Panel::PrivacyPage},
                          Case{"sendEmailPrintScreen", Panel::None},
                          Case{"sharePrintScreen", Panel::None}}) {
        SCOPED_TRACE(c.method);
        // Taken anew for each case, since the successful answers of earlier cases add to the list.
        const size_t copied = host_->copiedPictures().size();
        // An ASSERT in here leaves the lambda only; the test itself goes on.
        auto ask = [&] {
            call(c.method);
            ASSERT_EQ(host_->panel(), Panel::Gate);
            EXPECT_NE(host_->state().gateQuestion.find(" + "), std::string::npos);
        };
        ask();
        const auto answers = host_->state().gateAnswers;
        // The next of the three answers, wrapping round: if 2 is right, 0 is taken.
        const int wrong = (host_->gateRightAnswer() + 1) % 3;
        EXPECT_NE(answers[wrong], answers[host_->gateRightAnswer()]);
        click(l.answers[wrong].center());
        EXPECT_EQ(host_->panel(), Panel::None);
        ask();
        click(l.close.center());
        EXPECT_EQ(host_->panel(), Panel::None);
        ask();
        EXPECT_TRUE(host_->backKey());
        EXPECT_EQ(host_->panel(), Panel::None);
        EXPECT_EQ(host_->copiedPictures().size(), copied) << "nothing left the game";
        run(5);  // a cancelled gate does not come back by itself
        EXPECT_EQ(host_->panel(), Panel::None);

        ask();
        click({5, 5});  // outside its buttons it stays
        EXPECT_EQ(host_->panel(), Panel::Gate);
        click(l.answers[host_->gateRightAnswer()].center());
        EXPECT_EQ(host_->panel(), c.page);
        // Without a page, success shows as one more copied picture. An open page has to be closed
        // here, or the gate of the next case would wait behind it.
        if (c.page == Panel::None)
            EXPECT_EQ(host_->copiedPictures().size(), copied + 1);
        else
            click(panelLayout(c.page, frame_).close.center());
        // One call for each ask() above: the wrong answer, the close button, the back key and the
        // right answer.
        EXPECT_EQ(host_->callCount(c.method), 4);
    }
}

TEST_F(StandInHostTest, MonkeyClosesPanelsWithAnyTouchAndNeverConfirmsTheExit) {
    make(HostMode::Monkey);
    const PanelLayout l = panelLayout(Panel::ExitPrompt, frame_);
    call("showExit");
    // The touch lands on "yes" on purpose: in this mode its place must not matter, so random input
    // cannot end the run.
    click(l.yes.center());
    EXPECT_EQ(host_->panel(), Panel::None);
    EXPECT_FALSE(host_->quitRequested());
    call("onYinSiZhengCe");
    click({1, 1});
    EXPECT_EQ(host_->panel(), Panel::None);
}

TEST_F(StandInHostTest, ScreenshotsAreCopiedUnderFreshNamesAndAMissingOneIsReported) {
    make(HostMode::Script);
    // Asking for the path also creates the cache directory, so the caller can write to it at once.
    const auto path = bridge_.callString(lumo::kHostHelperClass, "getSDPictures");
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path), dir_ / "cache" / "screenshot.png");
    EXPECT_TRUE(fs::is_directory(dir_ / "cache"));

    call("savePrintScreen");  // nothing written yet: nothing to copy, no crash
    EXPECT_TRUE(host_->copiedPictures().empty());

    std::ofstream(*path, std::ios::binary) << "picture";
    call("savePrintScreen");
    call("sendEmailPrintScreen");
    call("sharePrintScreen");
    // Three calls after the file was written give three copies; the earlier one added nothing.
    // Script mode puts no question in front of mail and share.
    ASSERT_EQ(host_->copiedPictures().size(), 3u);
    for (const auto& p : host_->copiedPictures()) {
        EXPECT_EQ(p.parent_path(), dir_ / "pictures");
        // rfind with position 0 looks at the start alone, so this tests for a prefix.
        EXPECT_EQ(p.filename().string().rfind("lumo-salon-", 0), 0u) << p;
        EXPECT_EQ(p.extension(), ".png");
        std::ifstream in(p, std::ios::binary);
        std::string s;
        in >> s;
        EXPECT_EQ(s, "picture");
    }
    EXPECT_NE(host_->copiedPictures()[0], host_->copiedPictures()[1]);
    // The bridge counts calls and not successes: the one that found no file is included.
    EXPECT_EQ(bridge_.callCount(lumo::kHostHelperClass, "savePrintScreen"), 2u);
}

TEST_F(StandInHostTest, TheOverlayDrawsOnTopOfTheSceneAndGoesWithTheView) {
    checkLeaks_ = true;
    make(HostMode::Desktop);
    // A sibling at z 100 makes the check meaningful: the overlay must still end up behind it in
    // the list, which means drawn above it.
    scene()->addChild(engine::Node::create(), 100);
    host_->setView(std::make_unique<StandInOverlay>());
    call("showAdmobJNI");
    call("showExit");
    ASSERT_FALSE(scene()->getChildren().empty());
    engine::Node* top = scene()->getChildren().back();
    EXPECT_EQ(top->getName(), StandInOverlay::kOverlayName);
    EXPECT_EQ(findNodes(scene(), overlayPath("banner")).size(), 1u);
    EXPECT_EQ(findNodes(scene(), overlayPath("yes")).size(), 1u);
    // Dismissing the prompt removes its buttons, while the overlay stays until its view is taken
    // away.
    host_->dismiss();
    EXPECT_TRUE(findNodes(scene(), overlayPath("yes")).empty());
    host_->setView(nullptr);
    EXPECT_TRUE(findNodes(scene(), overlayPath(nullptr)).empty());
}

TEST_F(StandInHostTest, TheOverlayFollowsANewSceneAndANewWindowSize) {
    make(HostMode::Desktop);
    host_->setView(std::make_unique<StandInOverlay>());
    call("showAdmobJNI");
    engine::Scene* next = engine::Scene::create();
    director()->runWithScene(next);
    director()->setFrameSize({400, 600});
    // A single step is enough for the overlay to move to the new scene and take the new width.
    run(1.0 / 60);
    const auto banner = findNodes(next, overlayPath("banner"));
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]->getContentSize().width, 400);
    host_->setView(nullptr);
}

}  // namespace
}  // namespace lumo::host
