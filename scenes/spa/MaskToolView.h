#pragma once
// The girl's spa tool tray: 22 tools on 8 pages, from the hair wash (shampoo, shower heads,
// conditioner, dryer, ribbon) to the face treatment (face wash, towel, spot tools, eye
// patches, creams, steamer, face mask, fruit slices, tweezers, primer and foundation). The
// player drags the tools onto the girl in any order, as often as she likes; each acts while
// it is dragged, three when they are dropped. Once every tool has been lifted, the next
// drop ends the step: balloons, the next button, the next map step and a trophy.
//
// The tray declares its tools (ToolDef rows); the framework lifts, drags and drops them;
// the spa tray (SpaToolView, from the table kGirlSpaTray) does the pages and the step's end.

#include <string>

#include "scenes/spa/SpaToolView.h"

namespace engine {
class Sprite;
}

namespace lumo {

class MaskView;

class MaskToolView : public SpaToolView {
public:
    static constexpr int kTools = 22;
    static constexpr int kPages = 8;
    static constexpr int kTrophy = 1;   // won by finishing the girl's spa
    static constexpr int kNextStep = 2;  // the map step it opens

    static MaskToolView* create();

    void onToolDropMoved(engine::Touch* touch) override;

    // Dries the hair (every drop spot invisible, no falling drops).
    void onClearFaShi();
    // Every foam bubble shrinks away.
    void onClearPaoPao();

    [[nodiscard]] int getMoveCount() const { return moveCount_; }

    [[nodiscard]] const char* typeName() const override { return "MaskToolView"; }

protected:
    MaskToolView();
    void addTools() override;
    // Every page change also takes the foam away.
    void onPageTurned(int page) override;

private:
    void addHairTools();
    void addFaceTools();
    void addFinishTools();
    [[nodiscard]] MaskView* scene() const;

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
    // And when dropped.
    void tieRibbon(engine::Touch* touch);
    void stickPatches(engine::Touch* touch);
    void putSlices(engine::Touch* touch);
    void hideCopy();

    int moveCount_ = 0;
};

}  // namespace lumo
