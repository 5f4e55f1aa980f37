#pragma once
// The girl's spa screen: the girl as a stack of named picture layers ("mask.csb") over the
// spa room, and her tool tray, which does the treatment. The screen itself puts every layer
// into its starting state, makes the eyes blink, shuts or opens them when a tool asks, and
// lets the player peel the two eye patches off once a tool has stuck them on.
//
// Layer opacities: 255 shown; 1 invisible but still found by the hit tests, so a tool
// passing over it can reveal it; 254 just used or taken away, fading out.

#include <string_view>

#include "scenes/spa/SpaView.h"

namespace lumo {

class MaskToolView;

class MaskView : public SpaView {
public:
    static constexpr float kPeelDrop = 100.f;   // design units a peeled patch slides down
    static constexpr float kPeelTime = 0.5f;

    static MaskView* create();

    // Peeling: a touch on a stuck-on patch is claimed; its release peels the patch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual MaskToolView* getMaskToolView() const { return maskToolView_; }
    // Whether each patch was peeled off during this visit.
    [[nodiscard]] bool getIsPatchPeeled(int patch) const { return peeled_[patch == 2 ? 1 : 0]; }

    [[nodiscard]] const char* typeName() const override { return "MaskView"; }

protected:
    MaskView();
    SpaToolView* createTray() override;

private:
    // Puts the hint hand on the first patch still stuck on, or removes it.
    void pointAtStuckPatch();

    MaskToolView* maskToolView_ = nullptr;  // child of the scene
    bool peeled_[2] = {false, false};
};

}  // namespace lumo
