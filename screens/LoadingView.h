#pragma once
// The picture shown on the effect layer while the screen manager switches screens.

#include "app/LumoBaseView.h"

namespace lumo {

class LoadingView : public LumoBaseView {
public:
    static LoadingView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "LoadingView"; }

protected:
    LoadingView() = default;
};

}  // namespace lumo
