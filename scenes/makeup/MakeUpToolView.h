#pragma once
// The paged tray of a make-up screen, built from the screen's tray table (MakeUpRows.h).
// Skin products sparkle while dragged; the pencils and brushes of the rows paint their
// colour into one face layer each and show the colour chosen in the look record on their
// tips; tapping a tool, bottle or box opens its item list. A screen may add tools of its
// own (the girl's blushers and lipsticks).
//
// The tray's parent is its screen (a MakeUpBaseView).

#include <string>
#include <string_view>

#include "framework/MoveToolView.h"
#include "scenes/makeup/MakeUpRows.h"

namespace engine {
class Sprite;
}

namespace lumo {

class MakeUpBaseView;

class MakeUpToolView : public MoveToolView {
public:
    // `tray` must outlive the view (the screens' tables are static).
    static MakeUpToolView* create(const MakeUpTray& tray);

    void onRun() override;
    void onDecodePage() override;
    void onExit() override;

    // Tip pictures of the look record's colour: of the pencils ("meimao1".."meimao4"), the
    // lash brushes ("jiemao1".."jiemao4"), the eye-shadow brush and the eyeliner; another
    // name, or a tool the tray does not have, gives an empty name.
    [[nodiscard]] std::string getMeiBiTou(std::string_view name) const;
    [[nodiscard]] std::string getJieMaoTou(std::string_view name) const;
    [[nodiscard]] std::string getYanYingTou() const;
    [[nodiscard]] std::string getYanXianTou() const;
    // Refresh one tool's tip.
    void onAddMeiBi(std::string_view name);
    void onAddJieMao(std::string_view name);
    void onAddYanYing();
    void onAddYanXian();
    // The tip of any painting tool by name (what the list refreshes after a choice).
    void onAddTip(std::string_view tool);

    // The face layer `name` of the screen, as the sprite a tool paints on; null if none.
    [[nodiscard]] engine::Sprite* getLayerSprite(std::string_view name) const;
    // Asks the screen for a list (the no-list value hides it).
    void askList(int list) const;
    [[nodiscard]] const MakeUpTray& getTray() const { return tray_; }

    [[nodiscard]] const char* typeName() const override { return "MakeUpToolView"; }

protected:
    explicit MakeUpToolView(const MakeUpTray& tray) : tray_(tray) {}

private:
    [[nodiscard]] MakeUpBaseView* screen() const;
    [[nodiscard]] std::string tipOf(std::string_view tool, MakeUpChoice choice) const;
    void addSkinTools();
    void addPaintTools();
    void addTaps();

    const MakeUpTray& tray_;
};

}  // namespace lumo
