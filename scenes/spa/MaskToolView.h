#pragma once
// The girl's spa tool tray: 22 tools on 8 pages, from the hair wash (shampoo, shower heads,
// conditioner, dryer, ribbon) to the face treatment (face wash, towel, spot tools, eye
// patches, creams, steamer, face mask, fruit slices, tweezers, primer and foundation). The
// player drags the tools onto the girl in any order, as often as she likes; each acts while
// it is dragged, three when they are dropped. Once every tool has been lifted, the next
// drop ends the step: balloons, the next button, the next map step and a trophy.
//
// The tray declares its tools (ToolDef rows); the framework lifts, drags and drops them.

#include <string>

#include "framework/MoveToolView.h"
#include "scenes/spa/SpaBlemishes.h"

namespace engine {
class Sprite;
}

namespace lumo {

class MaskView;

class MaskToolView : public MoveToolView {
public:
    static constexpr int kTools = 22;
    static constexpr int kPages = 8;
    static constexpr int kTrophy = 1;   // won by finishing the girl's spa
    static constexpr int kNextStep = 2;  // the map step it opens

    static MaskToolView* create();

    void onRun() override;
    // Puts the girl into the state of the page just turned to: the hair messy (page 1),
    // wet (2, 3) or tied up (4 to 8); the face canvas clean, no foam, the face dry.
    void onDecodePage() override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;
    void onExit() override;

    // Dries the hair / the face (every drop spot invisible, no falling drops).
    void onClearFaShi();
    void onClearLianShi();
    // Every foam bubble shrinks away.
    void onClearPaoPao();

    [[nodiscard]] int getMoveCount() const { return moveCount_; }
    [[nodiscard]] bool getIsStepEnd() const { return isStepEnd_; }

    [[nodiscard]] const char* typeName() const override { return "MaskToolView"; }

protected:
    MaskToolView() = default;

private:
    void addHairTools();
    void addFaceTools();
    void addFinishTools();
    // The scene (the tray's parent) and its layers; null when the tray is not on a spa.
    [[nodiscard]] MaskView* scene() const;
    [[nodiscard]] engine::Node* layer(std::string_view name) const;
    [[nodiscard]] engine::Sprite* faceCanvas() const;
    // The spots, pus and red marks of her face, for the spot tools.
    [[nodiscard]] spa::Blemishes blemishes() const;
    // The working point of the dragged tool: the finger moved by (-a, b) of the copy.
    [[nodiscard]] engine::Vec2 tip(engine::Touch* touch, float a, float b) const;

    // Effects of the tools while dragged.
    void foam(engine::Touch* touch, const std::string& picture, const std::string& particles);
    void shower(engine::Touch* touch);
    void rinseHair(engine::Touch* touch);
    void blowDry(engine::Touch* touch);
    void pressSpots(engine::Touch* touch);
    void swabPus(engine::Touch* touch);
    void disinfectMarks(engine::Touch* touch);
    void washSlicesOff(engine::Touch* touch);
    void pluckHairs(engine::Touch* touch);
    void rubSound(engine::Touch* touch);
    // And when dropped.
    void tieRibbon(engine::Touch* touch);
    void stickPatches(engine::Touch* touch);
    void putSlices(engine::Touch* touch);
    void hideCopy();

    void endStep();

    int moveCount_ = 0;
    bool isStepEnd_ = false;
};

}  // namespace lumo
