#pragma once
// The first screen: the logo for half a second, then the home screen.

#include "app/LumoBaseView.h"

namespace lumo {

class LogoView : public LumoBaseView {
public:
    static constexpr float kShowSeconds = 0.5f;

    static LogoView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "LogoView"; }

protected:
    LogoView() = default;
};

}  // namespace lumo
