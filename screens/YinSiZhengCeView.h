#pragma once
// The small pulsing privacy-notice button of the home screen. The notice itself is the
// host's page: a tap released on the button asks for it. Touches that miss the button pass
// on to the views below.
//
// The portrait variant sits in the bottom right corner, the landscape one on the right
// edge, vertically centred.

#include <string_view>

#include "app/LumoBaseView.h"

namespace lumo {

class YinSiZhengCeView : public LumoBaseView {
public:
    void onRun() override;
    // Shows only the button variant with tag 1, pulsing.
    void addAction();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    YinSiZhengCeView(std::string_view layout, ALIGNTYPE align) : layout_(layout), align_(align) {}

private:
    std::string_view layout_;
    ALIGNTYPE align_;
    engine::Node* buttons_ = nullptr;  // "yinsizhengce" in the UI node
};

class YinSiZhengCeShuPingView : public YinSiZhengCeView {
public:
    static YinSiZhengCeShuPingView* create();
    [[nodiscard]] const char* typeName() const override { return "YinSiZhengCeShuPingView"; }

protected:
    YinSiZhengCeShuPingView();
};

class YinSiZhengCeHengPingView : public YinSiZhengCeView {
public:
    static YinSiZhengCeHengPingView* create();
    [[nodiscard]] const char* typeName() const override { return "YinSiZhengCeHengPingView"; }

protected:
    YinSiZhengCeHengPingView();
};

}  // namespace lumo
