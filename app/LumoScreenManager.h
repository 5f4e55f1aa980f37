#pragma once
// Knows which screen shows, switches screens, and fits the 768 x 1024 design frame (680 x
// 1024 for panels and mini-games) to the window. Every screen change goes through
// changeScene; the new screen is built in loadingCallBack.

#include <functional>
#include <map>
#include <vector>

#include "app/LumoScreenScale.h"
#include "app/ScreenTable.h"

namespace lumo {

class LumoBaseView;

// The game's own screens by name, for the code that asks for them; the numbers are those
// the map and the buttons ask for. What each value is (name, banner, ads, music, bar) is
// its line of the screen table (ScreenDescriptor), which the game's registration fills.
enum class CURRENTSCENE : int {
    None = 0,
    Logo = 1,
    Home = 2,
    Map = 3,
    Mask = 4,           // girl's spa
    MakeUp = 5,         // girl's make-up
    DressUp = 6,        // girl's dress-up
    PrinceMask = 7,     // prince's spa
    PrinceMakeUp = 8,   // prince's make-up
    PrinceDressUp = 9,  // prince's dress-up
    Show = 10,
    Trophy = 11,
};

// A make-up screen whose finished face is captured when the player leaves it.
class LumoFaceSaver {
public:
    virtual ~LumoFaceSaver() = default;
    // The girl's screen calls onSaveFace, the prince's onSavePrinceFace.
    virtual void saveLeavingFace() = 0;
};

class LumoScreenManager : public LumoScreenScale {
public:
    // Builds one screen: an autoreleased, initialised view, or null.
    using ScreenFactory = ScreenDescriptor::Factory;

    // Seconds of the animated change: the old screen goes after the first, the caches are
    // purged after the second, the new screen is built after the third.
    static constexpr float kClearDelay = 0.3f;
    static constexpr float kPurgeDelay = 0.8f;
    static constexpr float kBuildDelay = 0.5f;

    static LumoScreenManager* getInstance();
    // Back to no screen and the game's own screen and view tables (installGameViews): a
    // start over, registered with engine::resetProcessState.
    static void resetInstance();

    // The scales from the design frame to the window are LumoScreenScale's, inherited.

    [[nodiscard]] int getCurrentScene() const { return current_; }

    // Switches to `scene` (a value of the screen table), with the 1.6 s transition under the
    // loading view when `animated`, or at once. A value the table does not have is an error:
    // reported as a missing asset (logged; strict mode fails), and no screen is built.
    void changeScene(int scene, bool animated);
    void changeScene(CURRENTSCENE scene, bool animated) {
        changeScene(static_cast<int>(scene), animated);
    }
    // Builds the screen of the current value, after the arrival calls of the host bridge.
    void loadingCallBack();
    // The window took a new size: the button bar and the current screen are built again
    // at that size, without the arrival calls (no new banner or interstitial); open panels
    // and the effect layer's particles go. A change under way builds at the new size by
    // itself. Runs from the director's frame-size hook.
    void relayout();

    // The screen table, filled by installGameViews (game/GameViews.cpp): one line per
    // value. addScreen puts a line in (replacing one with the same value).
    void addScreen(ScreenDescriptor screen);
    // The line of `scene`, or null when the table has none.
    [[nodiscard]] const ScreenDescriptor* findScreen(int scene) const;
    // Every line, by value.
    [[nodiscard]] std::vector<const ScreenDescriptor*> screens() const;

    // Replaces the screen class of a value; tests put stand-ins in. An empty factory takes
    // the screen out (its line stays, so its arrival calls are still made); a value the
    // table does not have gets a line with the defaults.
    void setScreenFactory(int scene, ScreenFactory factory);
    void setScreenFactory(CURRENTSCENE scene, ScreenFactory factory) {
        setScreenFactory(static_cast<int>(scene), std::move(factory));
    }
    // Whether `scene` has a screen: buttons of screens not in the game yet open nothing.
    [[nodiscard]] bool hasScreen(int scene) const;

private:
    LumoScreenManager();

    int current_ = 0;
    std::map<int, ScreenDescriptor> screens_;
};

}  // namespace lumo
