#pragma once
// The screenshot panel the button bar's save button opens on the UI layer: a dimmed
// backdrop, the picture just taken in a frame, and three buttons: close, e-mail and save to
// the photo gallery. It stays open after e-mail and save; close takes it away and brings the
// banner back if it showed. While it is open the effect layer is hidden and the panel takes
// every touch first. A button under the finger shows a press state (squashed a little)
// until the finger lifts.

#include "app/LumoBaseView.h"
#include "engine/input/TouchTaker.h"

namespace lumo {

class PrintScreenView : public LumoBaseView {
public:
    static constexpr int kTouchPriority = -4;  // ahead of every other dialog
    static constexpr float kPressScale = 0.9f;  // a pressed button's share of its size

    static PrintScreenView* create();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] engine::Node* getButton(std::string_view name) const;

    [[nodiscard]] const char* typeName() const override { return "PrintScreenView"; }

protected:
    PrintScreenView() = default;

private:
    engine::Node* close_ = nullptr;
    engine::Node* email_ = nullptr;
    engine::Node* photo_ = nullptr;
    engine::TouchTaker touches_;
    engine::Vec2 pressedScale_;  // the scale of the click node before it was pressed
};

}  // namespace lumo
