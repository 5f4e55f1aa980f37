#pragma once
// The desktop stand-in for the phone's Java side: it answers the host methods the game
// calls (ads, rewarded video, exit prompt, pages, screenshot sharing) through the registry
// bridge, under the game's host helper class.
//
// Three modes:
// - Desktop: there is no ad network on a desktop, so the banner and interstitials are
//   answered silently (counted and logged, nothing drawn, no space taken); a rewarded video
//   is a short reward animation (3 s, then a "continue" button; it closes by itself 2 s
//   later) that then reports "closed". With `ads` the phone's flow is tried instead: a
//   banner strip at the bottom, interstitials as a full-window placeholder that closes on a
//   click or after 3 s, a video as a 3 s countdown. "Ready" comes 2 s after start and 2 s
//   after each close. Panels are drawn above the game and are modal; the exit prompt's
//   "yes" quits. The more-games page, the privacy notice's page and sending a picture out
//   wait behind a grown-up question: a sum written in words with four answers far apart,
//   the right one pressed and held for a moment; a quick tap passes nothing, a held wrong
//   answer, "cancel" or the back key close it and call nothing further.
// - Script (headless play scripts): nothing is drawn and nothing happens by itself. Pages,
//   interstitials and the exit prompt close at once (the exit is never confirmed); videos
//   are ready or closed only when the script reports it.
// - Monkey: the desktop timings with the ad placeholders, without drawing; any touch on an
//   open panel closes it the way a player would (never confirming the exit).
//
// Main thread only: the game calls host methods from its frame and the hosts drive update().

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/TouchTaker.h"

namespace engine {
class RegistryBridge;
}  // namespace engine

namespace lumo::host {

class GameLink;
class StandInView;

enum class HostMode { Desktop, Script, Monkey };

// The panels the stand-in shows over the game.
// Gate: the grown-up question before anything that leaves the game (desktop only).
enum class Panel { None, Interstitial, Video, ExitPrompt, CommonPage, MorePage, PrivacyPage, Gate };

// Where a panel's parts are, in window pixels (origin bottom left); empty rects are absent.
struct PanelLayout {
    engine::Rect box;    // the panel itself
    engine::Rect yes;    // exit prompt
    engine::Rect no;     // exit prompt
    engine::Rect close;  // pages; the gate's "cancel"; the reward's "continue"
    std::array<engine::Rect, 4> answers;  // the gate's four answers, left to right
    // Where the gate's lines of text go (their centre line; a line is fitted to the width).
    engine::Rect title, question, hint;
};
// Design units (the 768 x 1024 frame the game is laid out in) in window pixels.
float designScale(engine::Size frame);
PanelLayout panelLayout(Panel panel, engine::Size frame);
// The banner strip along the bottom edge.
engine::Rect bannerRect(engine::Size frame);

class StandInHost {
public:
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kVideoSeconds = 3.0f;
    // The reward animation, then how long its "continue" waits before it closes by itself.
    static constexpr float kRewardSeconds = 3.0f;
    static constexpr float kRewardLingerSeconds = 2.0f;
    // How long a finger stays on an answer of the grown-up question to give it.
    static constexpr float kGateHoldSeconds = 1.5f;
    static constexpr float kVideoReadyDelay = 2.0f;
    static constexpr float kToastSeconds = 4.0f;
    // After a placeholder closes by itself (--ads), touches are still taken for this long:
    // a tap meant to close it must not press the button underneath.
    static constexpr float kCloseGraceSeconds = 0.5f;
    // Below every listener the game uses (its lowest is -4), so open panels are modal.
    static constexpr int kTouchPriority = -1000;

    struct Options {
        HostMode mode = HostMode::Script;
        std::filesystem::path cacheDir;     // the screenshot the game writes lives here
        std::filesystem::path picturesDir;  // saved and shared pictures are copied here
        bool openMailer = false;            // run xdg-email for share and e-mail
        bool ads = false;  // desktop: show the phone's ad placeholders (banner, interstitials)
        // The grown-up question's own numbers (the game's random stream is not touched);
        // 0 takes them from the clock, so no run starts with the same question.
        unsigned gateSeed = 0;
    };

    // What a view needs to draw the stand-in.
    struct State {
        Panel panel = Panel::None;
        bool banner = false;
        int countdown = 0;  // whole seconds left of a playing video, rounded up
        std::string toast;  // a short message at the bottom, empty when none
        bool adPlaceholders = false;  // ads drawn as placeholders (--ads)
        bool rewardDone = false;      // the reward animation has ended: "continue" shows
        std::string gateQuestion;          // "What is fourteen plus five?" while the gate shows
        std::array<int, 4> gateAnswers{};  // the numbers on its four buttons
        int gateHeld = -1;       // the answer a finger holds, -1 when none
        float gateProgress = 0;  // how far that hold is, 0 to 1 (in steps of a tenth)
        bool gateNudge = false;  // a quick tap came: the hint says to keep holding
    };

    StandInHost(Options options, GameLink& game);
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // Registers every host method under the game's helper class.
    void registerMethods(engine::RegistryBridge& bridge);
    // Starts listening for touches (modal panels) and, with timings, the video-ready clock.
    void start();
    // Advances the stand-in's clocks by dt seconds (desktop and monkey modes).
    void update(float dt);

    // Drawing; the view is told of every change. Desktop only.
    void setView(std::unique_ptr<StandInView> view);

    // Reports from play scripts.
    void reportVideoReady();
    void reportVideoClosed();

    // Told of every rewarded-video report the stand-in's own clocks send the game (true:
    // ready, false: closed), after the game was told. The window's recorder listens here.
    void setVideoReportObserver(std::function<void(bool ready)> observer) {
        videoObserver_ = std::move(observer);
    }
    // Whether a touch beginning at `at` (window pixels, origin bottom left) would be taken
    // by the stand-in (an open panel, the desktop banner) rather than reach the game.
    [[nodiscard]] bool takesTouch(engine::Vec2 at) const;

    // A short message from the host itself at the bottom of the window, for a few seconds.
    void notice(std::string text) { toast(std::move(text)); }

    // The back key, before the game sees it: true when an open panel took it.
    bool backKey();
    // Answers the open panel as a player would: closes it, "no" to the exit prompt; a
    // playing video cannot be closed. True when something was closed.
    bool dismiss();

    [[nodiscard]] Panel panel() const { return panels_.empty() ? Panel::None : panels_.front(); }
    [[nodiscard]] bool bannerShown() const { return banner_; }
    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] HostMode mode() const { return options_.mode; }
    // Which of the gate's answers is right (0 to 3), for tests.
    [[nodiscard]] int gateRightAnswer() const { return gateRight_; }
    [[nodiscard]] State state() const;
    // Calls of a host method since the start (answered by the stand-in).
    [[nodiscard]] int callCount(std::string_view method) const;
    // The file getSDPictures names.
    [[nodiscard]] std::filesystem::path screenshotPath() const;
    // Pictures copied by save, share and e-mail, in order.
    [[nodiscard]] const std::vector<std::filesystem::path>& copiedPictures() const {
        return copied_;
    }

private:
    void called(const char* method);
    void open(Panel p);
    // In the window, `leave` waits behind the grown-up question; elsewhere it runs at once.
    void gated(std::function<void()> leave);
    void holdGate(float dt);
    [[nodiscard]] int gateAnswerAt(engine::Vec2 at) const;
    [[nodiscard]] bool placeholders() const {
        return options_.ads || options_.mode == HostMode::Monkey;
    }
    void closeFront();
    void closedByItself();
    void notifyChanged();
    void toast(std::string text);
    // Copies the game's screenshot into the pictures folder; empty on failure.
    std::filesystem::path copyScreenshot(const char* why);
    void mailPicture(const std::filesystem::path& picture);
    void reapChildren();
    bool onTouchBegan(engine::Vec2 at);
    void onTouchMoved(engine::Vec2 at);
    void onTouchEnded(engine::Vec2 at);
    [[nodiscard]] bool timed() const { return options_.mode != HostMode::Script; }

    Options options_;
    GameLink& game_;
    std::unique_ptr<StandInView> view_;
    engine::TouchTaker touches_;
    std::function<void(bool)> videoObserver_;
    std::map<std::string, int, std::less<>> counts_;

    std::deque<Panel> panels_;  // the front one is shown; the others wait their turn
    float panelTime_ = 0;       // seconds the front panel has been shown
    float graceLeft_ = 0;       // seconds touches are still taken after a panel closed itself
    bool banner_ = false;
    float readyIn_ = -1;  // seconds until "ready" is reported; negative when not armed
    bool quit_ = false;
    std::string toast_;
    float toastLeft_ = 0;
    std::function<void()> gateAction_;  // what the gate lets through; empty when none waits
    int gateA_ = 0, gateB_ = 0, gateRight_ = 0;
    std::array<int, 4> gateAnswers_{};
    int gateHeld_ = -1;       // the answer under the finger since it went down
    float gateHoldTime_ = 0;  // seconds it has been held
    int gateShownStep_ = 0;   // the tenth of the hold last drawn
    bool gateNudge_ = false;
    bool cancelPressed_ = false;  // the touch began on "cancel" or "continue"
    bool touchSpent_ = false;     // the touch already did its work; its end does nothing
    unsigned gateSeed_ = 0;  // its own numbers, so the game's random stream stays as it was
    int shownCountdown_ = 0;

    std::vector<std::filesystem::path> copied_;
    std::vector<int> children_;  // mailer processes not yet reaped
};

// Draws the stand-in's state above the game (desktop).
class StandInView {
public:
    virtual ~StandInView() = default;
    virtual void show(const StandInHost::State& state, engine::Size frame) = 0;
    // Called every frame: keeps the drawing on top of whatever scene runs, at the frame size.
    virtual void keepUp(engine::Size frame) {}
};

}  // namespace lumo::host
