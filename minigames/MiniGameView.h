#pragma once
// The coin widget at the bottom of the map: the player's coin count, refreshed every 0.1 s,
// and the pulsing mini-game button, which opens the game selection panel.

#include "app/LumoBaseView.h"

namespace engine {
class Label;
}

namespace lumo {

class MiniGameView : public LumoBaseView {
public:
    static constexpr float kRefreshEvery = 0.1f;  // seconds

    static MiniGameView* create();
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    // Shows the coin count.
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "MiniGameView"; }

protected:
    MiniGameView() = default;

private:
    engine::Node* button_ = nullptr;  // "minigame" in the UI node
    engine::Label* count_ = nullptr;  // "num" in the UI node
};

}  // namespace lumo
