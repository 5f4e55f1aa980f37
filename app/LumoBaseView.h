#pragma once
// The base of every screen, panel, tool tray, list and list icon: build in onRun (during
// create, before the view is attached), single touches through four virtual operations, a
// 0.05 s tick that paces sound effects, and three conventional node slots.
//
// Press state: when a touch the view claims leaves a node in the click slot, that node shows
// it is held (squashed about its centre to kPressScale and darkened to kPressTint) until the
// finger lifts, slides off it or the touch is cancelled. A node whose actions run (a pulsing
// button) is only darkened, so its animation keeps its scale; what the press changed is put
// back exactly, and only where nothing else changed it meanwhile. Views whose click node is
// dragged or is not a button (a tray's strip, a character, a basket) say so in showsPress.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/input/TouchTaker.h"
#include "engine/scene/Node.h"

namespace lumo {

// Where a loaded layout is put (W, H the window; w, h the layout's scaled design frame).
enum class ALIGNTYPE : int {
    None = 0,  // 0 and 1 leave it at the origin
    Origin = 1,
    Centre = 2,       // ((W - w) / 2, (H - h) / 2)
    BottomLeft = 3,   // (0, 0)
    TopLeft = 4,      // (0, H - h)
    Left = 5,         // (0, (H - h) / 2)
    Top = 6,          // ((W - w) / 2, H - h)
    BottomRight = 7,  // (W - w, 0)
    TopRight = 8,     // (W - w, H - h)
    Right = 9,        // (W - w, (H - h) / 2)
    Bottom = 10,      // ((W - w) / 2, 0)
};

// How a loaded layout is scaled (the scale functions of LumoScreenManager).
enum class SCALETYPE : int {
    None = 0,  // 0 and 1 keep the scale as loaded
    AsLoaded = 1,
    Big = 2,    // uniform cover
    Small = 3,  // uniform fit
    Full = 4,   // x and y stretched to fill
    FullX = 5,  // uniform, the x ratio
    FullY = 6,  // uniform, the y ratio
};

class LumoBaseView : public engine::Node {
public:
    static constexpr float kEffectTick = 0.05f;  // seconds
    static constexpr float kPressScale = 0.9f;   // a held button's share of its size
    static constexpr engine::Color3B kPressTint{205, 205, 205};

    // Runs onRun(); true.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void updateEffect(float dt);
    virtual void onRun() {}
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) { return false; }
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) {}
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) {}
    // A cancelled touch is handled as a lifted finger.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    }
    // Slots; the nodes are children (or deeper descendants) of the view, not owned here.
    virtual engine::Node* getClickNode() const { return clickNode_; }
    virtual void setClickNode(engine::Node* node) { clickNode_ = node; }
    virtual engine::Node* getUINode() const { return uiNode_; }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }
    virtual engine::Node* getUIBgNode() const { return uiBgNode_; }
    virtual void setUIBgNode(engine::Node* node) { uiBgNode_ = node; }

    // Plays the effect once if at least ten ticks (about 0.5 s) passed since the last one.
    void onPlayEffect(const std::string& name);
    // Whether a world point (window pixels) lies in the node's box; false for a null,
    // hidden or fully transparent node, or one with a hidden ancestor.
    bool getIsClickNode(engine::Node* node, const engine::Vec2& point) const;
    // The same with a square of side `size` around the point touching the box.
    bool getIsClickNodeRect(engine::Node* node, const engine::Vec2& point, float size) const;
    // Dims the screen under a panel: "common/hui.png" stretched over the window.
    void addGrayLayer();

    [[nodiscard]] int getEffectTicks() const { return effectTicks_; }

    // Where the view takes touches from the next time it enters the stage: scene graph
    // (engine::TouchTaker::kSceneGraph, the default) or a fixed priority (icon lists -1,
    // dialogs -3, the screenshot panel -4). A view on stage takes the new priority at once.
    void setTouchPriority(int priority);
    [[nodiscard]] int getTouchPriority() const { return touchPriority_; }
    [[nodiscard]] const engine::TouchTaker& touches() const { return touches_; }
    // Whether the view, shown as a panel over a screen, keeps the touches that land on it
    // from what lies under it (the item lists ask). A pop-up that claims none says false.
    [[nodiscard]] virtual bool claimsTouches() const { return true; }

    // Whether `node`, just put in the click slot by a touch, shows the press state.
    [[nodiscard]] virtual bool showsPress(const engine::Node* node) const { return true; }
    // The node showing the press state now, or null.
    [[nodiscard]] engine::Node* getPressedNode() const { return pressed_.get(); }

    [[nodiscard]] const char* typeName() const override { return "LumoBaseView"; }

protected:
    LumoBaseView() = default;
    // Listens on `taker` with the view's four touch operations and the press state around
    // them (the base listens this way; a view with a listener of its own uses it too).
    void listenWithPress(engine::TouchTaker& taker, int priority);

private:
    struct PressLook {
        engine::Vec2 scale, position, squashedScale, squashedPosition;
        engine::Color3B color, pressedColor;
        bool squashed = false;
    };
    void pressClickNode();         // holds the click node, if it shows the press
    void showPress(engine::Node* node);
    void unshowPress();            // the held node looks released (the finger is off it)
    void releasePress();           // the touch is over

    engine::RefPtr<engine::Node> held_;     // the button the touch holds
    engine::RefPtr<engine::Node> pressed_;  // the button showing the press now
    PressLook look_;
    int effectTicks_ = 0;
    engine::Node* clickNode_ = nullptr;
    engine::Node* uiNode_ = nullptr;
    engine::Node* uiBgNode_ = nullptr;
    int touchPriority_ = engine::TouchTaker::kSceneGraph;
    engine::TouchTaker touches_;
};

}  // namespace lumo
