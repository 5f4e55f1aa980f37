#pragma once
// The prince's spa tool tray: 16 tools on 5 pages. Face care on pages 1 and 3 to 5 (face
// wash, shower heads, towels, nose strip, exfoliating cream, spot pen, swab, disinfectant,
// steamer, skin cream); the shave on page 2, four tools in a fixed order: the shaver trims
// the beard, the cream covers it, the razor clears it to skin, the shower rinses it. A shave
// tool can be lifted only once the steps before it are done; its step is done at a release
// that finds every hit area of the beard passed over, and the next tool of the order then
// jumps. Every visit to page 2 starts the shave again from the full beard.
//
// Once all 16 tools have been lifted, the next release ends the step: the trophy at once,
// the balloons and the next button two seconds later.
//
// The tray declares its tools (ToolDef rows); the framework lifts, drags and drops them;
// the spa tray (SpaToolView, from the table kPrinceSpaTray) does the pages and the step's end.

#include <string>

#include "scenes/spa/SpaToolView.h"

namespace engine {
class Sprite;
}

namespace lumo {

class PrinceMaskView;

class PrinceMaskToolView : public SpaToolView {
public:
    static constexpr int kTools = 16;
    static constexpr int kPages = 5;
    static constexpr int kShavePage = 2;
    static constexpr int kShavedPage = 3;   // shows the clean chin
    static constexpr int kTrophy = 4;       // won by finishing the prince's spa
    static constexpr float kStepEndDelay = 2.0f;
    static constexpr int kDirtStep = 20;    // opacity per move of the first shower head
    static constexpr int kFlakeStep = 5;    // opacity per move of the exfoliating cream
    static constexpr float kCreamRubTime = 0.5f;
    static constexpr float kCreamSparkleTime = 2.0f;
    static constexpr const char* kShaveParticlesName = "par";

    // The four shave steps in their order.
    enum class Shave { Shaver = 0, Cream = 1, Razor = 2, Rinse = 3 };

    static PrinceMaskToolView* create();

    [[nodiscard]] bool getIsShaveEnd(Shave step) const { return shaveEnd_[static_cast<int>(step)]; }
    [[nodiscard]] bool getIsTiXuDaoEnd() const { return getIsShaveEnd(Shave::Shaver); }
    [[nodiscard]] bool getIsTiXuGaoEnd() const { return getIsShaveEnd(Shave::Cream); }
    [[nodiscard]] bool getIsGuaHuDaoEnd() const { return getIsShaveEnd(Shave::Razor); }
    [[nodiscard]] bool getIsPenTou2End() const { return getIsShaveEnd(Shave::Rinse); }
    // The cry has been played in the current shaver drag.
    [[nodiscard]] bool getIsNanJiao() const { return isNanJiao_; }

    [[nodiscard]] const char* typeName() const override { return "PrinceMaskToolView"; }

protected:
    PrinceMaskToolView();
    void addTools() override;
    // Page 2 (which gives the full beard back) restarts the shave.
    void onPageTurned(int page) override;
    // The stroke and the buzz end, the pained face goes, then the shave step is checked.
    void onReleased(engine::Touch* touch) override;

    // At the release of a shave tool, once its stroke has ended and its loop stopped: the
    // step is done when every hit area was passed over.
    virtual void onCheckShave(Shave step);

private:
    struct ShaveStep;
    static const ShaveStep& stepOf(Shave step);

    void addFaceTools();
    void addShaveTools();
    void addCareTools();
    [[nodiscard]] PrinceMaskView* scene() const;
    // Whether steps 1 to n - 1 of the shave are done.
    [[nodiscard]] bool isTurnOf(Shave step) const;

    // The shave while dragged: painting is the row's; here the sounds, the pained face, the
    // particles on the copy and the marks on the hit areas.
    void shaveMove(Shave step, engine::Touch* touch);
    void markBeard(engine::Vec2 tip);
    void shaveParticles(bool onBeard, const std::string& file, engine::Vec2 at);

    void wetFace(engine::Vec2 point);
    void fadeBy(std::string_view name, engine::Vec2 point, int step);
    void creamDabs(engine::Touch* touch);
    void pointAtBareDab();
    // Release effects.
    void stickNoseStrip(engine::Touch* touch);
    void rubCreamIn();

    bool shaveEnd_[4] = {false, false, false, false};
    bool isNanJiao_ = false;
};

}  // namespace lumo
