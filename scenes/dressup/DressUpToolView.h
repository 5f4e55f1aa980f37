#pragma once
// The dress-up tray: the category buttons on two pages. A tap on a button raises it and
// opens its item list on the screen (rebuilt on every tap); the buttons are never dragged.

#include "framework/MoveToolView.h"

namespace lumo {

class DressUpToolView : public MoveToolView {
public:
    static constexpr int kPages = 2;

    static DressUpToolView* create();

    void onRun() override;

    [[nodiscard]] const char* typeName() const override { return "DressUpToolView"; }

protected:
    DressUpToolView() = default;
};

}  // namespace lumo
