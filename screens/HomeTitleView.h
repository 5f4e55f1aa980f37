#pragma once
// The title banner of the home screen: it drops in from above, lands with a squash and
// wiggles every 5 s.

#include "app/LumoBaseView.h"

namespace lumo {

class HomeTitleView : public LumoBaseView {
public:
    // Design units the title starts above its place.
    static constexpr float kDropHeight = 300;
    static constexpr float kWiggleEvery = 5.0f;  // seconds

    static HomeTitleView* create();
    void onRun() override;

    [[nodiscard]] const char* typeName() const override { return "HomeTitleView"; }

protected:
    HomeTitleView() = default;
};

}  // namespace lumo
