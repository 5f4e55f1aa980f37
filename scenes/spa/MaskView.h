#pragma once
// The girl's spa screen: the girl as a stack of named picture layers ("mask.csb") over the
// spa room, and her tool tray, which does the treatment. The screen itself puts every layer
// into its starting state, makes the eyes blink, shuts or opens them when a tool asks, and
// lets the player peel the two eye patches off once a tool has stuck them on.
//
// Layer opacities: 255 shown; 1 invisible but still found by the hit tests, so a tool
// passing over it can reveal it; 254 just used or taken away, fading out.

#include <string_view>

#include "app/LumoBaseView.h"

namespace lumo {

class MaskToolView;

class MaskView : public LumoBaseView {
public:
    static constexpr float kTallScreenLift = 70.f;  // design units, on tall screens
    static constexpr float kPeelDrop = 100.f;   // design units a peeled patch slides down
    static constexpr float kPeelTime = 0.5f;

    static MaskView* create();

    void onRun() override;
    // Starts the endless blink of the eyelids.
    void onEye();
    // Shuts (true) or opens (false) the eyes and keeps them so: the blink does not reopen
    // shut eyes.
    void onCloseEye(bool close);
    // Peeling: a touch on a stuck-on patch is claimed; its release peels the patch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    virtual bool getIsCloseEye() const { return isCloseEye_; }
    virtual MaskToolView* getMaskToolView() const { return maskToolView_; }

    // The layer `name` of the girl (a direct child of the layout's root); null if none.
    [[nodiscard]] engine::Node* getLayer(std::string_view name) const;
    // Whether each patch was peeled off during this visit.
    [[nodiscard]] bool getIsPatchPeeled(int patch) const { return peeled_[patch == 2 ? 1 : 0]; }

    [[nodiscard]] const char* typeName() const override { return "MaskView"; }

protected:
    MaskView() = default;

private:
    // Puts the hint hand on the first patch still stuck on, or removes it.
    void pointAtStuckPatch();

    bool isCloseEye_ = false;
    MaskToolView* maskToolView_ = nullptr;  // child of the scene
    bool peeled_[2] = {false, false};
};

}  // namespace lumo
