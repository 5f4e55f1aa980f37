#pragma once
// The prince's spa screen: the prince as a stack of named picture layers
// ("prince_mask.csb") over the spa room, and his tool tray, which does the treatment and
// the four-step shave. The screen puts every layer into its starting state, makes the eyes
// blink, pulls a pained face when the tray hurts him (a short cry, or for as long as the
// shaver stays on the beard), lets the player peel the nose strip off, and guards its map
// step: the next step opens only once this one has been bought.
//
// Layer opacities as on every spa screen (SpaLayers.h).

#include <string_view>

#include "scenes/spa/SpaView.h"

namespace lumo {

class PrinceMaskToolView;

class PrinceMaskView : public SpaView {
public:
    static constexpr float kPainTime = 0.5f;        // seconds of a short cry's face
    static constexpr float kGateCheerDelay = 1.0f;  // sparkles after the gate opened
    static constexpr int kMapStep = 4;              // this screen's map step
    static constexpr int kNextStep = 5;             // opened once this one is bought

    static PrinceMaskView* create();

    // The character (SpaView), then the gate of the step.
    void onRun() override;
    // A short cry: the pained face for half a second, then the happy one.
    void onPain();
    // The pained face until removeForeverPain (a second call changes nothing).
    void addForeverPain();
    void removeForeverPain();
    // Opens the next map step.
    void onOpenStep();
    // The step gate: opens the next step at once when this step is bought, else shows the
    // gate, whose payment opens it.
    void onOpenLock();
    // Peeling: a press on the stuck-on nose strip is claimed; its release peels it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual PrinceMaskToolView* getPrinceMaskToolView() const { return princeMaskToolView_; }

    [[nodiscard]] const char* typeName() const override { return "PrinceMaskView"; }

protected:
    PrinceMaskView();
    SpaToolView* createTray() override;

private:
    void showFace(bool pained);

    PrinceMaskToolView* princeMaskToolView_ = nullptr;  // child of the scene
};

}  // namespace lumo
