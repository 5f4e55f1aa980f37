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

#include "app/LumoBaseView.h"

namespace lumo {

class PrinceMaskToolView;

class PrinceMaskView : public LumoBaseView {
public:
    static constexpr float kTallScreenLift = 70.f;  // design units, on tall screens
    static constexpr float kPainTime = 0.5f;        // seconds of a short cry's face
    static constexpr float kGateCheerDelay = 1.0f;  // sparkles after the gate opened
    static constexpr int kMapStep = 4;              // this screen's map step
    static constexpr int kNextStep = 5;             // opened once this one is bought

    static PrinceMaskView* create();

    void onRun() override;
    // The endless blink; the held-shut eyes (the blink does not reopen them).
    void onEye();
    void onCloseEye(bool close);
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

    virtual bool getIsCloseEye() const { return isCloseEye_; }
    virtual PrinceMaskToolView* getPrinceMaskToolView() const { return princeMaskToolView_; }

    // The layer `name` of the prince (a direct child of the layout's root); null if none.
    [[nodiscard]] engine::Node* getLayer(std::string_view name) const;

    [[nodiscard]] const char* typeName() const override { return "PrinceMaskView"; }

protected:
    PrinceMaskView() = default;

private:
    void showFace(bool pained);

    bool isCloseEye_ = false;
    PrinceMaskToolView* princeMaskToolView_ = nullptr;  // child of the scene
};

}  // namespace lumo
