#pragma once
// The pop-up that celebrates a trophy just won: the trophy pops up over turning rays with
// confetti, and after 4 s the pop-up leads to the trophy screen. It claims no touches. It
// goes on the effect layer when a screen change is asked for while a trophy is new.

#include "app/LumoBaseView.h"

namespace lumo {

class TrophyOpenView : public LumoBaseView {
public:
    static constexpr float kShowSeconds = 4.0f;
    // While a dragged copy is on the effect layer the change waits, looking again this often.
    static constexpr float kDragRecheckSeconds = 0.1f;

    static TrophyOpenView* create();

    void onRun() override;
    // Pops up the trophy just won and hides the others.
    void onJiangBei();

    [[nodiscard]] const char* typeName() const override { return "TrophyOpenView"; }

protected:
    TrophyOpenView() = default;

private:
    void leadToTrophies();
};

}  // namespace lumo
