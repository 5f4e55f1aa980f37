#pragma once
// The make-up tray: ten pages of tools. Skin products (foundation, primer, colour cream)
// sparkle while dragged; eyebrow pencils, lash brushes, the eye-shadow brush, the eyeliner,
// the blusher brushes and the lipsticks paint their colour into one face layer each. The
// pencils and brushes show the colour chosen in the look record on their tips; tapping a
// tool opens its item list.

#include <string>
#include <string_view>

#include "framework/MoveToolView.h"

namespace engine {
class Sprite;
}

namespace lumo {

class MakeUpView;
enum class MAKE_UP_LIST : int;

class MakeUpToolView : public MoveToolView {
public:
    static constexpr int kPages = 10;

    static MakeUpToolView* create();

    void onRun() override;
    void onDecodePage() override;
    void onExit() override;

    // Tip pictures of the look record's colour: "meimao1".."meimao4", "jiemao1".."jiemao4";
    // another name gives an empty name.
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

    [[nodiscard]] const char* typeName() const override { return "MakeUpToolView"; }

protected:
    MakeUpToolView() = default;

private:
    [[nodiscard]] MakeUpView* screen() const;
    [[nodiscard]] engine::Sprite* layer(std::string_view name) const;
    void askList(MAKE_UP_LIST list) const;
    void addSkinTools();
    void addPaintTools();
    void addTaps();
};

}  // namespace lumo
