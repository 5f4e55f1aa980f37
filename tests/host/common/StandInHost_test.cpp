#include "host/common/StandInHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/GameEntry.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/render/Label.h"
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

// Whether `inner` lies within `outer` (to a hair, for rounding).
bool inside(const engine::Rect& outer, const engine::Rect& inner) {
    constexpr float e = 0.01f;
    return inner.minX() >= outer.minX() - e && inner.maxX() <= outer.maxX() + e &&
           inner.minY() >= outer.minY() - e && inner.maxY() <= outer.maxY() + e;
}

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

    void make(HostMode mode, bool ads = false) {
        StandInHost::Options o;
        o.mode = mode;
        o.ads = ads;
        o.gateSeed = 12345u;
        o.cacheDir = dir_ / "cache";
        o.picturesDir = dir_ / "pictures";
        host_ = std::make_unique<StandInHost>(o, game_);
        host_->registerMethods(bridge_);
        host_->start();
    }
    void call(const char* method) { bridge_.callVoid(lumo::kHostHelperClass, method); }
    // Advances the stand-in's clocks (and the engine) by whole steps.
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < n; ++i) {
            step();
            host_->update(kStep);
        }
    }
    static std::vector<PathStep> overlayPath(const char* child) {
        std::vector<PathStep> p{PathStep{StandInOverlay::kOverlayName, std::nullopt}};
        if (child)
            p.push_back(PathStep{child, std::nullopt});
        return p;
    }
    void click(engine::Vec2 at) {
        director()->getEventDispatcher().touchBegan(at);
        director()->getEventDispatcher().touchEnded(at);
    }
    // A finger kept on `at` for `seconds` of game time, then lifted.
    void hold(engine::Vec2 at, double seconds) {
        director()->getEventDispatcher().touchBegan(at);
        run(seconds);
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

// Headless, the ad setting changes nothing: every call is counted, nothing opens.
TEST_F(StandInHostTest, HeadlessNothingOpensAndNothingHappensByItself) {
    for (bool ads : {false, true}) {
        SCOPED_TRACE(ads ? "--ads" : "no ads");
        game_ = CountingGame();
        make(HostMode::Script, ads);
        for (const char* m : {"showAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI",
                              "showRewardVideoJNI", "showExit", "showCommon", "onCommon",
                              "onMore", "onYinSiZhengCe", "hideAdmobJNI"}) {
            call(m);
            EXPECT_EQ(host_->panel(), Panel::None) << m;
            EXPECT_EQ(host_->callCount(m), 1) << m;
        }
        run(30);
        EXPECT_EQ(game_.ready, 0);
        EXPECT_EQ(game_.closed, 0);
        EXPECT_FALSE(host_->quitRequested());
        host_->reportVideoReady();
        host_->reportVideoClosed();
        EXPECT_EQ(game_.ready, 1);
        EXPECT_EQ(game_.closed, 1);
    }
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
    make(HostMode::Desktop, /*ads=*/true);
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
    EXPECT_EQ(host_->state().countdown, 2);
    EXPECT_EQ(game_.closed, 0);
    run(1.6);
    EXPECT_EQ(host_->panel(), Panel::None);
    EXPECT_EQ(game_.closed, 1);
    run(1.8);
    EXPECT_EQ(game_.ready, 1);
    run(0.3);
    EXPECT_EQ(game_.ready, 2);
}

// Without --ads a rewarded video is a reward animation: it cannot be cut short, then a tap
// (or the back key) goes on, or it closes by itself; either way the game hears "closed".
TEST_F(StandInHostTest, DesktopRewardPlaysThenGoesOnWithATapOrByItself) {
    make(HostMode::Desktop);
    host_->setView(std::make_unique<StandInOverlay>());
    const PanelLayout l = panelLayout(Panel::Video, frame_);
    enum class End { Tap, Back, Itself };
    for (End end : {End::Tap, End::Back, End::Itself}) {
        const int closed = game_.closed;
        call("showRewardVideoJNI");
        ASSERT_EQ(host_->panel(), Panel::Video);
        EXPECT_FALSE(host_->state().rewardDone);
        EXPECT_FALSE(findNodes(scene(), overlayPath("star")).empty());
        EXPECT_TRUE(findNodes(scene(), overlayPath("continue")).empty());
        click(l.close.center());
        host_->backKey();
        run(2.9);
        EXPECT_EQ(host_->panel(), Panel::Video) << "the reward plays to its end";
        run(0.2);
        EXPECT_TRUE(host_->state().rewardDone);
        EXPECT_EQ(findNodes(scene(), overlayPath("continue")).size(), 1u);
        EXPECT_EQ(game_.closed, closed);
        switch (end) {
            case End::Tap:
                click(l.close.center());
                break;
            case End::Back:
                host_->backKey();
                break;
            case End::Itself:
                run(StandInHost::kRewardLingerSeconds);
                break;
        }
        EXPECT_EQ(host_->panel(), Panel::None);
        EXPECT_EQ(game_.closed, closed + 1);
    }
    host_->setView(nullptr);
}

// There is no ad network on a desktop: the banner and interstitials are answered without
// a picture, a panel or a touch taken, but counted as the phone would see them.
TEST_F(StandInHostTest, DesktopWithoutAdsShowsNoBannerAndNoInterstitial) {
    make(HostMode::Desktop);
    host_->setView(std::make_unique<StandInOverlay>());
    bool gameTouched = false;
    auto l = engine::TouchListener::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) { return gameTouched = true; };
    director()->getEventDispatcher().addListenerWithFixedPriority(l, -4);
    call("showAdmobJNI");
    call("showChartBoostJNI");
    call("showAdmobInterstitialAdJNI");
    EXPECT_EQ(host_->panel(), Panel::None);
    EXPECT_TRUE(host_->bannerShown()) << "the game's own banner record stays true";
    EXPECT_TRUE(findNodes(scene(), overlayPath("banner")).empty());
    EXPECT_TRUE(findNodes(scene(), overlayPath("interstitial")).empty());
    click(bannerRect(frame_).center());
    EXPECT_TRUE(gameTouched) << "the bottom of the window is the game's";
    for (const char* m : {"showAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI"})
        EXPECT_EQ(host_->callCount(m), 1) << m;
    director()->getEventDispatcher().removeListener(l);
    host_->setView(nullptr);
}

TEST_F(StandInHostTest, DesktopInterstitialClosesOnAClickOrAfterThreeSeconds) {
    make(HostMode::Desktop, /*ads=*/true);
    call("showChartBoostJNI");
    EXPECT_EQ(host_->panel(), Panel::Interstitial);
    run(2.9);
    EXPECT_EQ(host_->panel(), Panel::Interstitial);
    run(0.2);
    EXPECT_EQ(host_->panel(), Panel::None);

    call("showAdmobInterstitialAdJNI");
    click({10, 10});
    EXPECT_EQ(host_->panel(), Panel::None);
}

// A tap meant to close a placeholder that has just closed by itself does not press what
// lies underneath; a moment later touches reach the game again.
TEST_F(StandInHostTest, ATapJustAfterAPlaceholderClosedItselfReachesNothing) {
    make(HostMode::Desktop, /*ads=*/true);
    int gameTouches = 0;
    auto l = engine::TouchListener::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches > 0; };
    director()->getEventDispatcher().addListenerWithFixedPriority(l, -4);
    for (const char* m : {"showChartBoostJNI", "showRewardVideoJNI"}) {
        SCOPED_TRACE(m);
        gameTouches = 0;
        call(m);
        run(3.05);
        ASSERT_EQ(host_->panel(), Panel::None);
        click({300, 300});
        EXPECT_EQ(gameTouches, 0);
        run(StandInHost::kCloseGraceSeconds);
        click({300, 300});
        EXPECT_EQ(gameTouches, 1);
    }
    director()->getEventDispatcher().removeListener(l);
}

TEST_F(StandInHostTest, DesktopPanelsAreModalAndWaitTheirTurn) {
    make(HostMode::Desktop, /*ads=*/true);
    bool gameTouched = false;
    auto l = engine::TouchListener::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) { return gameTouched = true; };
    director()->getEventDispatcher().addListenerWithFixedPriority(l, -4);

    call("showAdmobInterstitialAdJNI");
    call("showCommon");
    click({5, 5});
    EXPECT_FALSE(gameTouched);
    EXPECT_EQ(host_->panel(), Panel::CommonPage);
    click({5, 5});  // a page closes only with its close button
    EXPECT_EQ(host_->panel(), Panel::CommonPage);
    click(panelLayout(Panel::CommonPage, frame_).close.center());
    EXPECT_EQ(host_->panel(), Panel::None);
    click({5, 500});
    EXPECT_TRUE(gameTouched);
    // The banner strip takes the touches that land on it, and only those.
    call("showAdmobJNI");
    gameTouched = false;
    click(bannerRect(frame_).center());
    EXPECT_FALSE(gameTouched);
    click({5, 500});
    EXPECT_TRUE(gameTouched);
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

// Before anything that leaves the game a grown-up answers a sum written in words by
// holding the right one of four answers: a child's quick tap passes nothing, a held wrong
// answer, "cancel" or the back key call nothing further. The call itself is counted as it
// comes, as headless.
TEST_F(StandInHostTest, DesktopLeavingTheGameWaitsBehindAGrownUpQuestion) {
    make(HostMode::Desktop);
    fs::create_directories(dir_ / "cache");
    std::ofstream(host_->screenshotPath(), std::ios::binary) << "picture";
    const PanelLayout l = panelLayout(Panel::Gate, frame_);
    const double held = StandInHost::kGateHoldSeconds + 0.05;
    struct Case {
        const char* method;
        Panel page;  // what the right answer opens; None for the mailer
    };
    for (const Case& c : {Case{"onMore", Panel::MorePage}, Case{"onYinSiZhengCe", Panel::PrivacyPage},
                          Case{"sendEmailPrintScreen", Panel::None},
                          Case{"sharePrintScreen", Panel::None}}) {
        SCOPED_TRACE(c.method);
        const size_t copied = host_->copiedPictures().size();
        auto ask = [&] {
            call(c.method);
            ASSERT_EQ(host_->panel(), Panel::Gate);
            const std::string q = host_->state().gateQuestion;
            EXPECT_NE(q.find(" plus "), std::string::npos) << q;
            EXPECT_EQ(q.find_first_of("0123456789+"), std::string::npos) << "in words: " << q;
        };
        ask();
        const int right = host_->gateRightAnswer();
        const int wrong = (right + 1) % 4;
        // Taps, even on the right answer, and a hold let go too soon pass nothing.
        for (int i = 0; i < 4; ++i)
            click(l.answers[i].center());
        hold(l.answers[right].center(), StandInHost::kGateHoldSeconds - 0.2);
        EXPECT_EQ(host_->panel(), Panel::Gate);
        EXPECT_TRUE(host_->state().gateNudge) << "the hint says to keep holding";
        // Sliding off the answer lets go of it.
        director()->getEventDispatcher().touchBegan(l.answers[right].center());
        run(0.5);
        director()->getEventDispatcher().touchMoved(l.box.center() + engine::Vec2(0, 200));
        run(held);
        director()->getEventDispatcher().touchEnded(l.box.center() + engine::Vec2(0, 200));
        EXPECT_EQ(host_->panel(), Panel::Gate);

        hold(l.answers[wrong].center(), held);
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
        hold(l.answers[host_->gateRightAnswer()].center(), held);
        EXPECT_EQ(host_->panel(), c.page) << "the lifted finger does not press the page";
        if (c.page == Panel::None)
            EXPECT_EQ(host_->copiedPictures().size(), copied + 1);
        else
            click(panelLayout(c.page, frame_).close.center());
        EXPECT_EQ(host_->callCount(c.method), 4);
    }
}

// The four answers differ in their tens, so none is a near miss, and the right one is in
// every place over a few questions.
TEST_F(StandInHostTest, GrownUpAnswersAreFarApart) {
    make(HostMode::Desktop);
    std::set<int> places;
    for (int n = 0; n < 40; ++n) {
        call("onMore");
        const auto a = host_->state().gateAnswers;
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_GE(a[i + 1] - a[i], 10) << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
        places.insert(host_->gateRightAnswer());
        host_->backKey();
    }
    EXPECT_EQ(places.size(), 4u);
}

// At every window shape the grown-up question's text sits in rows of its own inside the
// panel and inside the window, and each of its buttons is at least 80 x 80 design units.
TEST_F(StandInHostTest, GrownUpQuestionFitsEveryWindowShape) {
    make(HostMode::Desktop);
    host_->setView(std::make_unique<StandInOverlay>());
    call("onMore");
    for (engine::Size frame : {engine::Size{576, 768}, engine::Size{720, 900}, engine::Size{768, 1024},
                               engine::Size{720, 1280}, engine::Size{1080, 2340},
                               engine::Size{1440, 3200}, engine::Size{1200, 600}}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        director()->setFrameSize(frame);
        run(1.0 / 60);
        const PanelLayout l = panelLayout(Panel::Gate, frame);
        const float d = designScale(frame);
        const engine::Rect window(0, 0, frame.width, frame.height);
        EXPECT_TRUE(inside(window, l.box));
        std::vector<engine::Rect> controls(l.answers.begin(), l.answers.end());
        controls.push_back(l.close);
        for (const engine::Rect& c : controls) {
            EXPECT_TRUE(inside(l.box, c));
            EXPECT_GE(c.size.width / d, 80.f - 1e-3f);
            EXPECT_GE(c.size.height / d, 80.f - 1e-3f);
        }
        // Every label drawn lies inside the panel and clear of the buttons it is not on.
        for (engine::Node* label : findNodes(scene(), overlayPath("*"))) {
            if (std::string(label->typeName()) != "Label")
                continue;
            const engine::Rect drawn = label->getBoundingBox();
            EXPECT_TRUE(inside(l.box, drawn)) << static_cast<engine::Label*>(label)->getString();
            int over = 0;
            for (const engine::Rect& c : controls)
                over += c.intersectsRect(drawn) ? 1 : 0;
            const bool onButton = std::any_of(controls.begin(), controls.end(), [&](const engine::Rect& c) {
                return inside(c, drawn);
            });
            EXPECT_TRUE(over == 0 || (over == 1 && onButton))
                << static_cast<engine::Label*>(label)->getString();
        }
    }
    director()->setFrameSize(frame_);
    host_->setView(nullptr);
}

// The save message is short, inside the window at any width, and the path is not in it.
TEST_F(StandInHostTest, TheSaveMessageIsShortAndFitsTheWindow) {
    make(HostMode::Desktop);
    host_->setView(std::make_unique<StandInOverlay>());
    fs::create_directories(dir_ / "cache");
    std::ofstream(host_->screenshotPath(), std::ios::binary) << "picture";
    for (engine::Size frame : {engine::Size{576, 768}, engine::Size{320, 480}}) {
        director()->setFrameSize(frame);
        call("savePrintScreen");
        run(1.0 / 60);
        EXPECT_EQ(host_->state().toast, "Picture saved");
        const auto toast = findNodes(scene(), overlayPath("toast"));
        ASSERT_EQ(toast.size(), 1u);
        const engine::Rect window(0, 0, frame.width, frame.height);
        EXPECT_TRUE(inside(window, toast[0]->getBoundingBox()));
        for (engine::Node* n : findNodes(scene(), overlayPath("*"))) {
            if (auto* label = dynamic_cast<engine::Label*>(n); label && label->getString() == "Picture saved") {
                EXPECT_TRUE(inside(toast[0]->getBoundingBox(), label->getBoundingBox()));
            }
        }
    }
    ASSERT_FALSE(host_->copiedPictures().empty());
    director()->setFrameSize(frame_);
    host_->setView(nullptr);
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
    make(HostMode::Desktop, /*ads=*/true);
    scene()->addChild(engine::Node::create(), 100);
    host_->setView(std::make_unique<StandInOverlay>());
    call("showAdmobJNI");
    call("showExit");
    ASSERT_FALSE(scene()->getChildren().empty());
    engine::Node* top = scene()->getChildren().back();
    EXPECT_EQ(top->getName(), StandInOverlay::kOverlayName);
    EXPECT_EQ(findNodes(scene(), overlayPath("banner")).size(), 1u);
    EXPECT_EQ(findNodes(scene(), overlayPath("yes")).size(), 1u);
    host_->dismiss();
    EXPECT_TRUE(findNodes(scene(), overlayPath("yes")).empty());
    host_->setView(nullptr);
    EXPECT_TRUE(findNodes(scene(), overlayPath(nullptr)).empty());
}

TEST_F(StandInHostTest, TheOverlayFollowsANewSceneAndANewWindowSize) {
    make(HostMode::Desktop, /*ads=*/true);
    host_->setView(std::make_unique<StandInOverlay>());
    call("showAdmobJNI");
    engine::Scene* next = engine::Scene::create();
    director()->runWithScene(next);
    director()->setFrameSize({400, 600});
    run(1.0 / 60);
    const auto banner = findNodes(next, overlayPath("banner"));
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]->getContentSize().width, 400);
    host_->setView(nullptr);
}

}  // namespace
}  // namespace lumo::host
