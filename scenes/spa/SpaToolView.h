#pragma once
// What the girl's and the prince's spa trays share, driven by the tray's table (SpaTray,
// SpaKit.h): the layout and its pages, the scene's layers, a tool's working point, the
// state each page puts the character into (the face canvas clean again, the face dry, the
// page's own layer states), and the end of the step, which comes at the release after every
// tool has been lifted once. MaskToolView and PrinceMaskToolView declare their tools and
// add what is their own.

#include <string_view>

#include "framework/MoveToolView.h"
#include "framework/ToolDef.h"
#include "scenes/spa/SpaBlemishes.h"
#include "scenes/spa/SpaKit.h"

namespace engine {
class Sprite;
}

namespace lumo {

class SpaView;

class SpaToolView : public MoveToolView {
public:
    // Loads the layout, scrolls the pages in, declares the tools.
    void onRun() override;
    // The face canvas shows the clean face, the tray's canvases are reset, the face dries,
    // then the page's own layer states.
    void onDecodePage() override;
    // The step's end at the first release after every tool was lifted, then the release.
    void onToolDropEnded(engine::Touch* touch) override;
    // The canvases reset, so the next visit starts clean.
    void onExit() override;

    // Dries the face (every drop spot invisible, no falling drops).
    void onClearLianShi();

    [[nodiscard]] bool getIsStepEnd() const { return isStepEnd_; }
    [[nodiscard]] const SpaTray& getTray() const { return tray_; }

    [[nodiscard]] const char* typeName() const override { return "SpaToolView"; }

protected:
    explicit SpaToolView(const SpaTray& tray) : tray_(tray) {}

    // Declares the tools (rows and taps), once the pages are in place.
    virtual void addTools() = 0;
    // After a page's states are in place.
    virtual void onPageTurned(int page) {}
    // At a release, after the step's end and before the row's own release.
    virtual void onReleased(engine::Touch* touch) {}

    // The scene (the tray's parent) and its layers; null when the tray is not on a spa.
    [[nodiscard]] SpaView* spaScene() const;
    [[nodiscard]] engine::Node* layer(std::string_view name) const;
    [[nodiscard]] engine::Sprite* sprite(std::string_view name) const;
    [[nodiscard]] engine::Sprite* faceCanvas() const;
    // The spots, pus and red marks of the character, for the spot tools.
    [[nodiscard]] spa::Blemishes blemishes() const;
    // The working point of the dragged tool: the finger moved by (-a, b) of the copy.
    [[nodiscard]] engine::Vec2 tip(engine::Touch* touch, float a, float b) const;

    // A shower head's row: tilted copy, the spray, the water sound.
    [[nodiscard]] ToolDef showerHead(const char* name, int use) const;
    // Painting `picture` onto the face canvas (from its clean picture), radius 50.
    [[nodiscard]] ToolPaint facePaint(std::string_view picture, DRAWTYPE type, bool isAuto,
                                      ToolPaint::Tip at, std::string_view sound) const;
    // Wetting the drop spots of `container` at the point.
    void wet(std::string_view container, engine::Vec2 point);
    // The rubbing sound while the finger is on the face canvas.
    void rubSound(engine::Touch* touch);

private:
    void endStep();
    void showStepEnd();

    const SpaTray& tray_;
    bool isStepEnd_ = false;
};

}  // namespace lumo
