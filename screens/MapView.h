#pragma once
// The map between the steps: seven step buttons (grey placeholders for steps not reached),
// the trophy button, animated decorations and the mini-game coin widget. A step that has
// just been reached gets a swirl the first time the map shows afterwards. Once a step or
// the trophy is tapped the map takes no more touches until the screen changes.

#include "app/LumoBaseView.h"

namespace lumo {

class MapView : public LumoBaseView {
public:
    static MapView* create();
    void onRun() override;
    // Shows the reached steps (an unpaid one grey and pulsing) and the placeholders of the
    // others.
    void onShowHui();
    // The swirl on a newly reached step, once.
    void addNewOpenStep();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Bounces the tapped step or trophy, then opens its screen.
    void onSeleteScene();

    // The screen a step or the trophy opens: "step" tag n gives n + 3, "jiangbei" 11; 0 for
    // any other node.
    [[nodiscard]] static int sceneOf(const engine::Node* node);

    [[nodiscard]] const char* typeName() const override { return "MapView"; }

    // The mark on a step whose trophy is won (a child of the step), and the tag of the
    // gentle pulse of the first step not done yet.
    static constexpr const char* kDoneMarkNode = "done";
    static constexpr const char* kDoneMarkPicture = "common/page_c.png";
    static constexpr float kDoneMarkScale = 1.6f;
    static constexpr int kNextStepPulseTag = 0x6e78;

protected:
    MapView() = default;

private:
    void markProgress();
};

}  // namespace lumo
