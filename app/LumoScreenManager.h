#pragma once
// Knows which screen shows, switches screens, and fits the 768 x 1024 design frame (680 x
// 1024 for panels and mini-games) to the window. Every screen change goes through
// changeScene; the new screen is built in loadingCallBack.

#include <functional>
#include <map>

namespace engine {
class Node;
}

namespace lumo {

class LumoBaseView;

// The screens; the numbers are those the map and the buttons ask for.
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

class LumoScreenManager {
public:
    // Builds one screen: an autoreleased, initialised view, or null.
    using ScreenFactory = std::function<LumoBaseView*()>;

    // Seconds of the animated change: the old screen goes after the first, the caches are
    // purged after the second, the new screen is built after the third.
    static constexpr float kClearDelay = 0.3f;
    static constexpr float kPurgeDelay = 0.8f;
    static constexpr float kBuildDelay = 0.5f;

    static LumoScreenManager* getInstance();
    // Back to no screen and the game's own screen and view tables (installGameViews): a
    // start over, registered with engine::resetProcessState.
    static void resetInstance();

    // Scales from the design frame to the window (read the window size at every call).
    static float getScreenBigScale();
    static float getScreenSmallScale();
    static float getScreenBigScale680_1024();
    static float getScreenSmallScale680_1024();
    static float getScreenFullScaleX();
    static float getScreenFullScaleX680_1024();
    static float getScreenFullScaleY();
    static float getScreenFullScaleY680_1024();
    // Total scale of a node on screen: the product of its own and its ancestors' scales.
    static float getScreenNodeScaleX(const engine::Node* node);
    static float getScreenNodeScaleY(const engine::Node* node);
    // False if an ancestor is hidden; the node's own visibility is not looked at.
    static bool getScreenNodeVisible(const engine::Node* node);
    // A tall phone screen: height / width at least 1.5.
    static bool getOffsetMoveUp();

    [[nodiscard]] int getCurrentScene() const { return current_; }

    // Switches to `scene` (1 to 11), with the 1.6 s transition under the loading view when
    // `animated`, or at once.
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

    // The screen classes, by value, filled by installGameViews (game/GameViews.cpp); a value
    // without a factory builds nothing. An empty factory takes the value out. Tests may put
    // stand-ins in.
    void setScreenFactory(int scene, ScreenFactory factory);
    void setScreenFactory(CURRENTSCENE scene, ScreenFactory factory) {
        setScreenFactory(static_cast<int>(scene), std::move(factory));
    }
    // Whether `scene` has a screen: buttons of screens not in the game yet open nothing.
    [[nodiscard]] bool hasScreen(int scene) const { return screens_.count(scene) != 0; }

private:
    LumoScreenManager();
    void arrive(int scene);

    int current_ = 0;
    std::map<int, ScreenFactory> screens_;
};

}  // namespace lumo
