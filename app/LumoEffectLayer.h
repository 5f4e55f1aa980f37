#pragma once
// The top layer: what floats above screens, panels and the button bar — the loading view of
// animated screen changes (z 200), dragged copies of tools (z 100, named "drop_view"), hint
// hands (z 101), pop-ups, particle bursts and the sparkling screen stars. While a dragged
// copy is on it, it swallows every new touch (fixed priority -2).
//
// Positions are window pixels; the layer sits at the window origin, so they are also the
// layer's own.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace lumo {

// Where a tapping hand goes on its target. The game uses Centre; values 0 to 8 exist, and
// all but Right and Centre put the hand on the target's anchor point.
enum class HEADPOSITION : int {
    Anchor = 0,
    Right = 4,
    Centre = 6,
};

class LumoEffectLayer : public engine::Layer {
public:
    // Local z-orders on the layer.
    static constexpr int kDropViewZ = 100;
    static constexpr int kHandZ = 101;
    static constexpr int kLoadingViewZ = 200;
    // Name of a dragged copy; while one is a child, touches are swallowed.
    static constexpr const char* kDropViewName = "drop_view";
    // Fixed touch priority: before the lists (-1) and every scene-graph listener.
    static constexpr int kTouchPriority = -2;

    static LumoEffectLayer* getInstance();
    static void destroyInstance();

    virtual bool getIsScreenStar() const { return isScreenStar_; }
    virtual void setIsScreenStar(bool v) { isScreenStar_ = v; }

    // A particle burst from a ".plist" description at a window point, scaled to the window.
    void addParticle(const std::string& file, const engine::Vec2& point);
    // The same at a node's position (the node must have a parent).
    void addParticle(const std::string& file, engine::Node* node);

    // A tapping hand on the target, replacing any shown before.
    void addClickHead(engine::Node* target, HEADPOSITION position);
    void addClickHead(engine::Node* target, int position) {
        addClickHead(target, static_cast<HEADPOSITION>(position));
    }
    // A hand sliding from `from` to `to` again and again (window points), replacing any.
    void addMoveHead(const engine::Vec2& from, const engine::Vec2& to);
    void addMoveHead(engine::Node* from, const engine::Vec2& to);
    void addMoveHead(engine::Node* from, engine::Node* to);
    // From the node to one third of the window width further right.
    void addMoveHead(engine::Node* from);
    void removeClickHead();
    void removeMoveHead();
    void removeInstructHead();

    // Five stars at random points; called every 0.1 s while the star flag is on.
    void addScreenStar();

    [[nodiscard]] engine::Sprite* getClickHand() const { return clickHand_; }
    [[nodiscard]] engine::Sprite* getMoveHand() const { return moveHand_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    LumoEffectLayer() = default;

private:
    // A node's position in window space (through its parent).
    static engine::Vec2 windowPositionOf(engine::Node* node);

    bool isScreenStar_ = false;
    // Hands: children of this layer, not owned here.
    engine::Sprite* instructHand_ = nullptr;
    engine::Sprite* moveHand_ = nullptr;
    engine::Sprite* clickHand_ = nullptr;
};

}  // namespace lumo
