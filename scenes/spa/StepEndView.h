#pragma once
// The balloons of a finished step: eight balloons rise across the screen in two waves with a
// cheer and remove themselves. A treatment screen adds one on top of itself when its step is
// done; the view stays, empty, where its caller put it.

#include "app/LumoBaseView.h"

namespace lumo {

class StepEndView : public LumoBaseView {
public:
    static constexpr int kBalloons = 8;
    static constexpr float kSecondWave = 0.8f;  // seconds the second four wait

    static StepEndView* create();

    void onRun() override;

    [[nodiscard]] const char* typeName() const override { return "StepEndView"; }

protected:
    StepEndView() = default;
};

}  // namespace lumo
