#pragma once
// The title screen: the animated sea-palace background, the two characters sliding in from
// the left, jellyfish drifting up every 3 s, the title banner, the pulsing start button,
// the button of the host's "common" page and the privacy-notice button. Start leads to the
// map; after it is pressed the screen takes no more touches.

#include "app/LumoBaseView.h"

namespace lumo {

class HomeView : public LumoBaseView {
public:
    static constexpr float kJellyfishEvery = 3.0f;     // seconds
    static constexpr float kJellyfishLifetime = 10.0f;  // seconds; it drifts up meanwhile
    static constexpr float kJellyfishStartY = -180;     // below the bottom edge
    static constexpr float kStartAppearsAfter = 1.3f;   // seconds

    static HomeView* create();
    void onRun() override;
    // The two characters, sliding in from the left.
    void addRenWu();
    // One jellyfish at a random place below the bottom edge.
    void addShuiMu();
    // The start button grows in, then pulses.
    void onAnimate();
    void onStart();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "HomeView"; }

protected:
    HomeView() = default;

private:
    engine::Node* start_ = nullptr;      // "start" in the UI node
    engine::Node* common_ = nullptr;     // "common" in the UI node
    engine::Node* jellyfish_ = nullptr;  // "shuimu" in the UI node
    float startScale_ = 1.0f;            // the start button's scale as loaded
};

}  // namespace lumo
