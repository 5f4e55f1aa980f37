#pragma once
// The modal game selection panel: one button per coin game and a close button. Opened from
// the map's coin widget and from the purchase dialogs when coins are short; every opening
// asks for an interstitial. A chosen game covers the screen on the UI layer (hiding the
// banner while it runs) and the panel goes.

#include <string>

#include "economy/StoreDialogs.h"

namespace lumo {

class SelectGameView : public LumoModalView {
public:
    static SelectGameView* create();
    void onRun() override;

    [[nodiscard]] const char* typeName() const override { return "SelectGameView"; }

protected:
    SelectGameView() = default;
    void onButton(const std::string& name) override;

private:
    // Starts the game of a button, if the game is there; true when it started.
    bool startGame(const std::string& button);
};

}  // namespace lumo
