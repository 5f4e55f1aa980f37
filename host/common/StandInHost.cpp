/*
 * Plays the phone's part for the game: bridge calls put panels in a queue, clocks and touches take
 * them off again, and the game is told when a rewarded video is ready or closed. open adds at the
 * back of panels_, the front panel alone is shown and timed, and closeFront removes it and starts
 * the next. update moves the clocks once a frame, the touch handlers work on the same fields, and
 * notifyChanged hands the view a fresh State. Where timed() is false, panels never enter the queue
 * and a script reports the videos itself. registerMethods and start come before the game's launch.
 */
#include "host/common/StandInHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/GameEntry.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/core/Log.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Director.h"
#include "host/common/GameLink.h"

// POSIX leaves this declaration to the program; mailPicture passes it on so the mail program gets
// this process's environment.
extern char** environ;

namespace lumo::host {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTag = "host";

// Names for the log. The switch has no default, so a compiler can warn when a new Panel is not
// handled; the "?" covers values outside the enum.
const char* panelName(Panel p) {
    switch (p) {
        case Panel::None:
            return "none";
        case Panel::Interstitial:
            return "interstitial";
        case Panel::Video:
            return "rewarded video";
        case Panel::ExitPrompt:
            return "exit prompt";
        case Panel::CommonPage:
            return "common page";
        case Panel::MorePage:
            return "more-games page";
        case Panel::PrivacyPage:
            return "privacy notice";
        case Panel::Gate:
            return "grown-up question";
    }
    return "?";
}

// A full path to an executable named `name` on $PATH, or empty.
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view rest(path);
    // For "/usr/bin::/bin" this tries /usr/bin and then /bin; the empty entry, which a shell takes
    // as the current folder, is passed over. The last entry has no colon: substr with npos takes
    // all that is left, and the loop ends after it.
    while (true) {
        const size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// "lumo-salon-20261222-213652.png", with "-2", "-3", ... when that name is taken.
fs::path freshPictureName(const fs::path& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("lumo-salon-") + stamp;
    fs::path p = dir / (base + ".png");
    std::error_code ec;
    // exists gives false on an error as well, so an unreadable folder ends the loop instead of
    // counting on forever; the copy that follows then reports the trouble.
    for (int i = 2; fs::exists(p, ec); ++i)
        p = dir / (base + "-" + std::to_string(i) + ".png");
    return p;
}

// The numbers of the grown-up question, written out (1 to 99): a child who cannot read yet
// cannot work it out at a glance.
std::string numberWords(int n) {
    static const char* const small[] = {
        "zero",    "one",     "two",     "three",     "four",     "five",    "six",
        "seven",   "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Outside the tables the number is written in digits.
    if (n < 0 || n > 99)
        return std::to_string(n);
    if (n < 20)
        return small[n];
    // 42 becomes "forty" plus "-two"; 40 stops at "forty".
    std::string words = tens[n / 10];
    if (n % 10 != 0)
        words += std::string("-") + small[n % 10];
    return words;
}

}  // namespace

// Touches are tested against the rectangles made here from the current frame size, so after a
// resize the touch areas follow. Rectangles a panel has no use for keep their default value.
PanelLayout panelLayout(Panel panel, engine::Size frame) {
    const float w = frame.width, h = frame.height;
    const float unit = std::min(w, h) / 10.0f;  // about 58 px in a 576 x 768 window
    PanelLayout l;
    switch (panel) {
        case Panel::None:
            break;
        case Panel::Interstitial:
            l.box = engine::Rect(0, 0, w, h);
            break;
        case Panel::Video: {
            l.box = engine::Rect(0, 0, w, h);
            // The reward's "continue", once its animation has ended.
            const float d = designScale(frame);
            // In a 768 x 1024 frame d is 1: the button is 300 wide from x = 234 and reaches from y
            // = 212 to 312.
            const float cw = 300 * d, ch = 100 * d;
            l.close = engine::Rect((w - cw) / 2, h / 2 - 300 * d, cw, ch);
            break;
        }
        case Panel::ExitPrompt: {
            const float bw = unit * 7, bh = unit * 4;
            l.box = engine::Rect((w - bw) / 2, (h - bh) / 2, bw, bh);
            // Each side uses 0.8 of inset and 2.5 of button, 6.6 of the 7 units together, which
            // leaves 0.4 between "yes" and "no".
            const float btnW = unit * 2.5f, btnH = unit * 1.2f;
            const float y = l.box.minY() + unit * 0.6f;
            l.yes = engine::Rect(l.box.minX() + unit * 0.8f, y, btnW, btnH);
            l.no = engine::Rect(l.box.maxX() - unit * 0.8f - btnW, y, btnW, btnH);
            break;
        }
        case Panel::Gate: {
            // Laid out in design units, so every button is at least 80 of them and the
            // text has rows of its own at every window shape.
            const float d = designScale(frame);
            // Rows in design units above the box's lower y: cancel 40 to 136, answers 170 to 290,
            // hint 315 to 365, question 400 to 470, title 520 to 590. They do not overlap and end
            // inside the 640; keep it so when a height changes.
            const float bw = 680 * d, bh = 640 * d;
            l.box = engine::Rect((w - bw) / 2, (h - bh) / 2, bw, bh);
            const float x0 = l.box.minX(), y0 = l.box.minY();
            const float btnW = 140 * d, btnH = 120 * d, gap = 20 * d;
            // Four buttons and three gaps take 4 * 140 + 3 * 20 = 620 of the 680, so 30 stay free
            // on both sides.
            const float left = l.box.midX() - (4 * btnW + 3 * gap) / 2;
            for (int i = 0; i < 4; ++i)
                l.answers[i] = engine::Rect(left + i * (btnW + gap), y0 + 170 * d, btnW, btnH);
            const float cw = 260 * d, ch = 96 * d;
            l.close = engine::Rect(l.box.midX() - cw / 2, y0 + 40 * d, cw, ch);
            const float textW = bw - 60 * d;
            l.hint = engine::Rect(x0 + 30 * d, y0 + 315 * d, textW, 50 * d);
            l.question = engine::Rect(x0 + 30 * d, y0 + 400 * d, textW, 70 * d);
            l.title = engine::Rect(x0 + 30 * d, y0 + 520 * d, textW, 70 * d);
            break;
        }
        case Panel::CommonPage:
        case Panel::MorePage:
        case Panel::PrivacyPage: {
            const float margin = unit * 0.6f;
            l.box = engine::Rect(margin, margin, w - 2 * margin, h - 2 * margin);
            const float btnW = unit * 3, btnH = unit * 1.2f;
            l.close = engine::Rect((w - btnW) / 2, l.box.minY() + unit * 0.6f, btnW, btnH);
            break;
        }
    }
    return l;
}

float designScale(engine::Size frame) {
    // The smaller ratio wins, so a 768 x 1024 design fits whole: 576 x 768 gives 0.75, and so does
    // 1024 x 768, where the height is the limit.
    return std::min(frame.width / 768.0f, frame.height / 1024.0f);
}

engine::Rect bannerRect(engine::Size frame) {
    // Seven percent of the height in whole pixels, but at least 40: 1024 gives 72, and 500 would
    // give 35 and is raised to 40.
    const float h = std::max(40.0f, std::round(frame.height * 0.07f));
    return engine::Rect(0, 0, frame.width, h);
}

StandInHost::StandInHost(Options options, GameLink& game)
    : options_(std::move(options)), game_(game) {
    // A seed other than 0 repeats the same questions and answer places in each run; 0 means "take
    // the clock".
    gateSeed_ = options_.gateSeed != 0
                    ? options_.gateSeed
                    : static_cast<unsigned>(
                          std::chrono::steady_clock::now().time_since_epoch().count());
}

StandInHost::~StandInHost() {
    // The touch handlers hold this object, so they are stopped before its members go. Mail
    // programs still running are not waited for.
    touches_.stop();
    reapChildren();
}

void StandInHost::registerMethods(engine::RegistryBridge& bridge) {
    const std::string cls = lumo::kHostHelperClass;
    // The lambda keeps only the pointer to the name, so names passed here must outlive the
    // bridge's methods; string literals do.
    auto panelMethod = [&](const char* name, Panel p) {
        bridge.addVoid(cls, name, [this, name, p] {
            called(name);
            open(p);
        });
    };
    bridge.addVoid(cls, "showAdmobJNI", [this] {
        called("showAdmobJNI");
        // Remembered even when no banner is drawn: takesTouch looks at the ads option separately.
        banner_ = true;
        if (options_.mode == HostMode::Desktop && !options_.ads)
            engine::logDebug(kTag, "no banner on the desktop: nothing shown (--ads shows one)");
        notifyChanged();
    });
    bridge.addVoid(cls, "hideAdmobJNI", [this] {
        called("hideAdmobJNI");
        banner_ = false;
        notifyChanged();
    });
    for (const char* name : {"showChartBoostJNI", "showAdmobInterstitialAdJNI"}) {
        bridge.addVoid(cls, name, [this, name] {
            called(name);
            // Only the desktop without ads stops here. In the other modes the call goes on to
            // open, which decides whether the panel stays.
            if (options_.mode == HostMode::Desktop && !options_.ads) {
                engine::logDebug(kTag, std::string(name) +
                                           ": no interstitial on the desktop (--ads shows one)");
                return;
            }
            open(Panel::Interstitial);
        });
    }
    panelMethod("showRewardVideoJNI", Panel::Video);
    panelMethod("showExit", Panel::ExitPrompt);
    panelMethod("showCommon", Panel::CommonPage);
    panelMethod("onCommon", Panel::CommonPage);
    // Pages that leave the game ask a grown-up first.
    for (auto [name, p] : {std::pair{"onMore", Panel::MorePage},
                           std::pair{"onYinSiZhengCe", Panel::PrivacyPage}}) {
        bridge.addVoid(cls, name, [this, name = name, p = p] {
            called(name);
            gated([this, p] { open(p); });
        });
    }
    bridge.addVoid(cls, "savePrintScreen", [this] {
        called("savePrintScreen");
        // The path goes to the log; the window says only what a child's parent needs.
        if (!copyScreenshot("saved").empty())
            toast("Picture saved");
    });
    for (const char* name : {"sharePrintScreen", "sendEmailPrintScreen"}) {
        bridge.addVoid(cls, name, [this, name] {
            called(name);
            gated([this] {
                // The copy waits for the answer, so a cancelled question adds no picture. It takes
                // the screenshot file as it is at that moment, not as it was when the question
                // came up.
                const fs::path p = copyScreenshot("shared");
                if (!p.empty())
                    mailPicture(p);
            });
        });
    }
    bridge.addString(cls, "getSDPictures", [this] {
        called("getSDPictures");
        std::error_code ec;
        // The folder is made before its path is given out, so a picture can be written there. The
        // path is returned even after a failure; copyScreenshot later warns that no file was
        // written.
        fs::create_directories(options_.cacheDir, ec);
        if (ec) {
            engine::logWarn(kTag, "cannot make the picture folder " + options_.cacheDir.string() +
                                      ": " + ec.message());
        }
        return screenshotPath().string();
    });
}

void StandInHost::start() {
    // Without clocks there are no touches to take and no video to announce.
    if (!timed())
        return;
    readyIn_ = kVideoReadyDelay;
    engine::TouchTaker::Handlers h;
    h.began = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t->getLocation()); };
    h.moved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t->getLocation()); };
    h.ended = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t->getLocation()); };
    touches_.listen(nullptr, kTouchPriority, std::move(h));
}

void StandInHost::setView(std::unique_ptr<StandInView> view) {
    view_ = std::move(view);
    // A new view gets the current state at once, without waiting for the next change. A null view
    // is allowed and stops the drawing.
    notifyChanged();
}

void StandInHost::called(const char* method) {
    // A method's first call creates its entry at 0 and makes it 1. Calls that end up showing
    // nothing count as well.
    const int n = ++counts_[method];
    engine::logDebug(kTag, std::string(method) + " (call " + std::to_string(n) + ")");
}

int StandInHost::callCount(std::string_view method) const {
    // find adds no entry, so asking about a method that was never called gives 0 and leaves the
    // counts alone.
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}

fs::path StandInHost::screenshotPath() const {
    return options_.cacheDir / "screenshot.png";
}

StandInHost::State StandInHost::state() const {
    State s;
    s.panel = panel();
    s.banner = banner_;
    s.countdown = shownCountdown_;
    s.toast = toast_;
    s.adPlaceholders = placeholders();
    // Stays false for a video shown as a placeholder: that one ends by its countdown and cannot be
    // tapped away.
    s.rewardDone = s.panel == Panel::Video && !s.adPlaceholders && panelTime_ >= kRewardSeconds;
    if (s.panel == Panel::Gate) {
        s.gateQuestion = "What is " + numberWords(gateA_) + " plus " + numberWords(gateB_) + "?";
        s.gateAnswers = gateAnswers_;
        s.gateHeld = gateHeld_;
        // Progress moves in tenths to match holdGate's redraws: step 4 is shown as 0.4.
        s.gateProgress = gateHeld_ >= 0 ? static_cast<float>(gateShownStep_) / 10.0f : 0.0f;
        s.gateNudge = gateNudge_;
    }
    return s;
}

void StandInHost::gated(std::function<void()> leave) {
    // Only the desktop asks; elsewhere the action runs before this call returns.
    if (options_.mode != HostMode::Desktop) {
        leave();
        return;
    }
    // A stored action means a question is open or queued. The new request is dropped and the first
    // keeps its numbers, as there is one set of gate fields.
    if (gateAction_) {
        engine::logDebug(kTag, "a grown-up question is already waiting");
        return;
    }
    // A sum in words that a young child cannot read, and four answers ten apart, so a
    // grown-up sees the right one at once and a guess is one in four; the answer is given
    // by holding it, so a quick tap passes nothing.
    auto next = [this](unsigned n) {
        // A linear congruential step; unsigned overflow wraps by definition. The low bits of such
        // a generator repeat quickly, so the result is taken from bit 16 upwards.
        gateSeed_ = gateSeed_ * 1103515245u + 12345u;
        return static_cast<int>((gateSeed_ >> 16) % n);
    };
    gateA_ = 31 + next(29);  // thirty-one to fifty-nine
    gateB_ = 2 + next(8);    // two to nine
    const int sum = gateA_ + gateB_;
    // With a sum of 47 and the right place 2 the answers read 27, 37, 47, 57. Sums run from 33 to
    // 68, so the answers stay between 3 and 98.
    gateRight_ = next(4);
    for (int i = 0; i < 4; ++i)
        gateAnswers_[i] = sum + 10 * (i - gateRight_);  // 10 apart; the lowest is above 0
    gateHeld_ = -1;
    gateNudge_ = false;
    // Stored before open, which may show the panel at once or put it behind others that are still
    // up.
    gateAction_ = std::move(leave);
    open(Panel::Gate);
}

int StandInHost::gateAnswerAt(engine::Vec2 at) const {
    const PanelLayout l = panelLayout(Panel::Gate, engine::Director::getInstance()->getFrameSize());
    for (int i = 0; i < 4; ++i) {
        if (l.answers[i].containsPoint(at))
            return i;
    }
    // The gaps between the buttons and the rest of the box count as no answer.
    return -1;
}

void StandInHost::holdGate(float dt) {
    gateHoldTime_ += dt;
    // Half the hold time gives step 5. The view is told only when the step changes, so a hold
    // costs about ten redraws however many frames it lasts.
    const int stepNow = std::min(10, static_cast<int>(gateHoldTime_ / kGateHoldSeconds * 10));
    if (stepNow != gateShownStep_) {
        gateShownStep_ = stepNow;
        notifyChanged();
    }
    if (gateHoldTime_ < kGateHoldSeconds)
        return;
    // The held answer and the action are taken out first, because closeFront clears both. The
    // action runs last, with the question gone and gateAction_ empty, so it can open a panel or
    // ask a new question.
    const int held = gateHeld_;
    gateHeld_ = -1;
    touchSpent_ = true;  // lifting this finger afterwards does nothing more
    std::function<void()> leave = std::move(gateAction_);
    // A moved-from std::function has an unspecified value, and gated reads this one as "a question
    // is waiting".
    gateAction_ = nullptr;
    closeFront();
    if (held == gateRight_) {
        engine::logDebug(kTag, "the grown-up question was answered");
        if (leave)
            leave();
    } else {
        engine::logDebug(kTag, "a wrong answer: the game stays");
    }
}

void StandInHost::open(Panel p) {
    if (!timed()) {
        // Scripts stay exact: the page or ad is over as soon as it was asked for, and a
        // video reports nothing until the script says so.
        engine::logDebug(kTag, std::string(panelName(p)) + " closes at once (headless)");
        return;
    }
    // One video at a time, whether playing or still queued. Other panels may be queued more than
    // once.
    if (p == Panel::Video) {
        for (Panel q : panels_) {
            if (q == Panel::Video) {
                engine::logDebug(kTag, "a rewarded video is already playing");
                return;
            }
        }
    }
    panels_.push_back(p);
    // Only a panel that comes straight to the front starts its clock here; for the ones behind it
    // closeFront does so when their turn comes.
    if (panels_.size() == 1) {
        panelTime_ = 0;
        if (p == Panel::Video)
            shownCountdown_ = static_cast<int>(kVideoSeconds);
    }
    notifyChanged();
}

void StandInHost::closeFront() {
    if (panels_.empty())
        return;
    const Panel p = panels_.front();
    // Removed, and the clocks reset, before the game is told: its answer may be to open another
    // panel, even a new video, and that must find the queue already up to date.
    panels_.pop_front();
    if (p == Panel::Gate) {
        gateAction_ = nullptr;  // cancelled: nothing further is called
        gateHeld_ = -1;
        gateNudge_ = false;
    }
    panelTime_ = 0;
    shownCountdown_ = 0;
    engine::logDebug(kTag, std::string(panelName(p)) + " closed");
    if (p == Panel::Video) {
        game_.notifyVideoClosed();
        if (videoObserver_)
            videoObserver_(false);
        // The wait for the next video starts anew with each one closed.
        readyIn_ = kVideoReadyDelay;
    }
    // The next panel starts at time 0, and a video among them with its full countdown.
    if (panel() == Panel::Video)
        shownCountdown_ = static_cast<int>(kVideoSeconds);
    notifyChanged();
}

void StandInHost::update(float dt) {
    // Children, view and toast are looked after in every mode; what follows timed() runs only with
    // clocks.
    reapChildren();
    if (view_)
        view_->keepUp(engine::Director::getInstance()->getFrameSize());
    if (toastLeft_ > 0) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0) {
            toast_.clear();
            notifyChanged();
        }
    }
    if (!timed())
        return;
    graceLeft_ = std::max(0.0f, graceLeft_ - dt);
    const Panel front = panel();
    if (front != Panel::None) {
        // The time before this frame is kept to see the one frame in which the reward's animation
        // ends. Exit prompt and pages have no branch below: they wait for a touch or the back key.
        const float before = panelTime_;
        panelTime_ += dt;
        if (front == Panel::Interstitial && panelTime_ >= kInterstitialSeconds) {
            closeFront();
            // After closeFront, because it looks at whether anything is left in the queue.
            closedByItself();
        } else if (front == Panel::Gate) {
            if (gateHeld_ >= 0)
                holdGate(dt);
        } else if (front == Panel::Video && !placeholders()) {
            // Checked first, so a very long frame that passes both limits closes the video without
            // showing "continue".
            if (panelTime_ >= kRewardSeconds + kRewardLingerSeconds)
                closeFront();
            else if (before < kRewardSeconds && panelTime_ >= kRewardSeconds)
                notifyChanged();  // the animation has ended: "continue" shows
        } else if (front == Panel::Video) {
            if (panelTime_ >= kVideoSeconds) {
                closeFront();
                closedByItself();
            } else {
                // Rounded up: 4.2 seconds left reads 5, and 0 is not shown before the video
                // closes. The view is redrawn once per second and not once per frame.
                const int left = static_cast<int>(std::ceil(kVideoSeconds - panelTime_));
                if (left != shownCountdown_) {
                    shownCountdown_ = left;
                    notifyChanged();
                }
            }
        }
    }
    // The clock for the next video stands still while one plays or waits its turn.
    bool videoWaiting = false;
    for (Panel q : panels_)
        videoWaiting = videoWaiting || q == Panel::Video;
    if (readyIn_ >= 0 && !videoWaiting) {
        readyIn_ -= dt;
        if (readyIn_ <= 0) {
            // -1 means no report is due, so each wait ends in one report. It is set before the
            // game is told, so a new wait begun during that call is not overwritten.
            readyIn_ = -1;
            engine::logDebug(kTag, "a rewarded video is ready");
            game_.notifyVideoReady();
            if (videoObserver_)
                videoObserver_(true);
        }
    }
}

void StandInHost::reportVideoReady() {
    engine::logDebug(kTag, "script: rewarded video ready");
    // Goes straight to the game: readyIn_ is not touched and videoObserver_ is not called, and the
    // same holds for reportVideoClosed.
    game_.notifyVideoReady();
}

void StandInHost::reportVideoClosed() {
    engine::logDebug(kTag, "script: rewarded video closed");
    game_.notifyVideoClosed();
}

bool StandInHost::backKey() {
    if (panel() == Panel::None)
        return false;
    // The result is ignored on purpose of the rule above: while a video plays, the key closes
    // nothing, yet it still counts as used.
    dismiss();
    return true;
}

bool StandInHost::dismiss() {
    const Panel p = panel();
    // A video goes only after its reward has played. For the other panels this is a cancel: the
    // gate drops its action, and the exit prompt closes without setting quit_.
    if (p == Panel::None || (p == Panel::Video && !state().rewardDone))
        return false;
    closeFront();
    return true;
}

// For a short while after an ad ends by its own clock, touches are still taken, so a tap meant for
// the ad does not land in the game. With another panel in front this is not needed, since that one
// takes them.
void StandInHost::closedByItself() {
    // Only in the window: the monkey's touches stay as they were.
    if (options_.mode == HostMode::Desktop && panel() == Panel::None)
        graceLeft_ = kCloseGraceSeconds;
}

bool StandInHost::takesTouch(engine::Vec2 at) const {
    if (!timed())
        return false;
    // An open panel takes touches over the whole frame, outside its box too.
    if (panel() != Panel::None || graceLeft_ > 0)
        return true;
    // The banner sits above the game and takes the touches that land on it.
    return options_.mode == HostMode::Desktop && options_.ads && banner_ &&
           bannerRect(engine::Director::getInstance()->getFrameSize()).containsPoint(at);
}

bool StandInHost::onTouchBegan(engine::Vec2 at) {
    const bool taken = takesTouch(at);
    if (taken && panel() == Panel::None)
        engine::logDebug(kTag, "banner touched");
    // Both flags belong to a single touch and start over with each one.
    touchSpent_ = false;
    cancelPressed_ = false;
    if (taken && options_.mode == HostMode::Desktop) {
        const Panel p = panel();
        const PanelLayout l = panelLayout(p, engine::Director::getInstance()->getFrameSize());
        // Remembers that the touch began on the close button. Cancelling the gate needs both ends
        // of the touch there, so sliding onto the button does nothing.
        cancelPressed_ = l.close.containsPoint(at);
        if (p == Panel::Gate) {
            // A touch between the answers gives -1, and update then counts no hold.
            gateHeld_ = gateAnswerAt(at);
            gateHoldTime_ = 0;
            gateShownStep_ = 0;
            if (gateHeld_ >= 0)
                notifyChanged();
        }
    }
    return taken;
}

// Sliding back does not resume the hold, because gateHeld_ is -1 by then; a new touch has to start
// it from zero.
void StandInHost::onTouchMoved(engine::Vec2 at) {
    // Sliding off the held answer lets go of it.
    if (panel() == Panel::Gate && gateHeld_ >= 0 && gateAnswerAt(at) != gateHeld_) {
        gateHeld_ = -1;
        gateHoldTime_ = 0;
        gateShownStep_ = 0;
        notifyChanged();
    }
}

void StandInHost::onTouchEnded(engine::Vec2 at) {
    // The finger that completed a hold is still down when the gate closes. Without this its
    // lifting would act on the next panel, for instance close an interstitial at once. exchange
    // also clears the flag for the next touch.
    if (std::exchange(touchSpent_, false))
        return;
    const Panel p = panel();
    if (p == Panel::None)
        return;
    // The monkey's touches need not hit a button: lifting anywhere closes what dismiss allows.
    if (options_.mode == HostMode::Monkey) {
        dismiss();
        return;
    }
    const PanelLayout l = panelLayout(p, engine::Director::getInstance()->getFrameSize());
    switch (p) {
        case Panel::Interstitial:
            closeFront();
            break;
        case Panel::ExitPrompt:
            if (l.yes.containsPoint(at)) {
                engine::logInfo(kTag, "the player left the game");
                // Only noted here, and the panel closes as with "no"; nothing in this class ends
                // the process.
                quit_ = true;
                closeFront();
            } else if (l.no.containsPoint(at)) {
                closeFront();
            }
            break;
        case Panel::CommonPage:
        case Panel::MorePage:
        case Panel::PrivacyPage:
            if (l.close.containsPoint(at))
                closeFront();
            break;
        case Panel::Gate:
            // A completed hold never gets here, since holdGate has already closed the gate and
            // marked the touch as spent.
            if (gateHeld_ >= 0) {
                // Let go too soon: nothing is given; the hint says to keep holding.
                gateHeld_ = -1;
                gateHoldTime_ = 0;
                gateShownStep_ = 0;
                gateNudge_ = true;
                notifyChanged();
            } else if (cancelPressed_ && l.close.containsPoint(at)) {
                closeFront();
            }
            break;
        case Panel::Video:
            // Once the reward has played, any tap goes on (a video cannot be cut short).
            if (state().rewardDone)
                closeFront();
            break;
        case Panel::None:
            break;
    }
}

void StandInHost::notifyChanged() {
    // The view gets the whole state each time, not the difference, so callers need not say what
    // changed. Without a view nothing is built.
    if (view_)
        view_->show(state(), engine::Director::getInstance()->getFrameSize());
}

void StandInHost::toast(std::string text) {
    engine::logInfo(kTag, text);
    if (options_.mode != HostMode::Desktop)
        return;
    // A new text replaces the one on show and gets the full time; texts are not queued.
    toast_ = std::move(text);
    toastLeft_ = kToastSeconds;
    notifyChanged();
}

fs::path StandInHost::copyScreenshot(const char* why) {
    const fs::path src = screenshotPath();
    // The error codes keep the file calls from throwing. An empty path returned from here tells
    // the callers that there is no picture.
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) {
        engine::logWarn(kTag, "no screenshot to keep: " + src.string() + " was not written");
        return {};
    }
    fs::create_directories(options_.picturesDir, ec);
    const fs::path dst = freshPictureName(options_.picturesDir);
    // A folder that could not be made shows up as a failed copy, whose message is the one logged.
    ec.clear();
    // With none an existing target is an error, so a picture that appeared under this name in the
    // meantime is not overwritten.
    fs::copy_file(src, dst, fs::copy_options::none, ec);
    if (ec) {
        // A half-written copy (a full disk) is not left behind; the original stays.
        std::error_code ignore;
        fs::remove(dst, ignore);
        engine::logError(kTag, "could not copy the screenshot to " + dst.string() + ": " +
                                   ec.message() + "; it is still at " + src.string());
        return {};
    }
    engine::logInfo(kTag, std::string("picture ") + why + ": " + dst.string());
    copied_.push_back(dst);
    return dst;
}

void StandInHost::mailPicture(const fs::path& picture) {
    // A mailer switched off and one not installed take the same path: the picture is kept and the
    // player is told so.
    const std::string mailer = options_.openMailer ? findOnPath("xdg-email") : std::string();
    if (mailer.empty()) {
        engine::logInfo(kTag, "no mail program (xdg-email): the picture stays at " + picture.string());
        toast("Picture saved; no mail program");
        return;
    }
    // Arguments are passed as they are (no shell), so any file name is safe.
    std::string subject = "Lumo Royal Salon";
    // argv needs writable char pointers, so each argument has a string of its own, which must live
    // until posix_spawn returns. The null pointer ends the list.
    std::string attach = "--attach";
    std::string subjectFlag = "--subject";
    std::string file = picture.string();
    std::string prog = mailer;
    char* argv[] = {prog.data(),   subjectFlag.data(), subject.data(),
                    attach.data(), file.data(),        nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not use errno. Zero means that the
    // child was created, not that a mail was sent.
    const int rc = posix_spawn(&pid, mailer.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::logWarn(kTag, "could not start " + mailer + "; the picture stays at " +
                                  picture.string());
        toast("Could not open the mail program");
        return;
    }
    // Kept so that reapChildren can collect it once it has ended.
    children_.push_back(static_cast<int>(pid));
    toast("Opening the mail program");
}

void StandInHost::reapChildren() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // With WNOHANG waitpid never blocks: 0 means still running and the entry stays. The pid
        // (ended) and -1 (no such child) both remove it. Without this call ended children would
        // stay as zombies while the host runs.
        return ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
    });
}

}  // namespace lumo::host
