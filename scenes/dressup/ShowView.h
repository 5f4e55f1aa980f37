#pragma once
// The show: the girl and the prince on the stage in what the player chose, with the faces
// made up on their make-up screens, floating out of step; the prince blinks, sparkles pop
// up at random places every 3 s and a cheer plays. A tap on a character mirrors it (the
// girl first where they overlap); a touch that moves more than 10 units does not.

#include "scenes/dressup/SaveFaceView.h"

namespace lumo {

class ShowView : public SaveFaceView {
public:
    static constexpr float kSparkleSeconds = 3.0f;
    static constexpr float kGirlBobSeconds = 2.0f;
    static constexpr float kPrinceBobSeconds = 1.6f;
    static constexpr float kBlinkOpenSeconds = 1.5f;
    static constexpr float kBlinkShutSeconds = 0.1f;
    static constexpr float kTapSlop = 10.0f;

    static ShowView* create();

    void onRun() override;
    // Starts the prince's blinking.
    void onEye();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // A character is swiped, not pressed.
    [[nodiscard]] bool showsPress(const engine::Node*) const override { return false; }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "ShowView"; }

protected:
    ShowView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;

private:
    void addSparkle();

    engine::Vec2 touchStart_;
    engine::Vec2 touchLast_;
};

}  // namespace lumo
