#pragma once
// The base of every screen, panel, tool tray, list and list icon: build in onRun (during
// create, before the view is attached), single touches through four virtual operations, a
// 0.05 s tick that paces sound effects, and three conventional node slots.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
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

    [[nodiscard]] const char* typeName() const override { return "LumoBaseView"; }

protected:
    LumoBaseView() = default;

private:
    int effectTicks_ = 0;
    engine::Node* clickNode_ = nullptr;
    engine::Node* uiNode_ = nullptr;
    engine::Node* uiBgNode_ = nullptr;
    int touchPriority_ = engine::TouchTaker::kSceneGraph;
    engine::TouchTaker touches_;
};

}  // namespace lumo
