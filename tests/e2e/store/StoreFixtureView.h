#pragma once
// The store's play scripts run on this screen until the make-up and dress-up screens bring
// the real item lists: an item list of locked and free icons on the tests' own list layout,
// two tool nodes (a free and a locked lipstick), a button to the map (whose coin widget
// leads to the mini-games), a button that starts whack-a-mole at once,
// one that shows the prince's make-up step gate as if the step were not bought, one that
// changes the screen at once and one that changes it 3 s later, as a trophy pop-up's timed
// change would.

#include "app/LumoBaseView.h"

namespace lumo::fixture {

class StoreFixtureView : public LumoBaseView {
public:
    static constexpr float kLaterSeconds = 3.0f;
    static StoreFixtureView* create();
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    [[nodiscard]] const char* typeName() const override { return "StoreFixtureView"; }

protected:
    StoreFixtureView() = default;
};

// Puts the fixture in place of the logo (the first screen) and of the home screen (where
// its "leave" buttons go), for this process only.
void installStoreFixture();

}  // namespace lumo::fixture
