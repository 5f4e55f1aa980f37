/*
 * Loads a button from a studio layout, keeps it pulsing and turns a tap on it into a call to the
 * host SDK. The two subclasses differ only in the layout and alignment they pass to the base.
 * onRun finds the button node that addAction and onTouchBegan depend on; without it nothing pulses
 * and touches are declined.
 */
#include "screens/YinSiZhengCeView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "screens/YinSiZhengCeAssets.h"

namespace lumo {

// The base stores the path as a string_view, so it must outlive the view, as this constant does.
YinSiZhengCeShuPingView::YinSiZhengCeShuPingView()
    : YinSiZhengCeView(assets::kPrivacyPortraitLayout, ALIGNTYPE::BottomRight) {}
YinSiZhengCeHengPingView::YinSiZhengCeHengPingView()
    : YinSiZhengCeView(assets::kPrivacyLandscapeLayout, ALIGNTYPE::Right) {}

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create() {
    return engine::finishCreate(new (std::nothrow) YinSiZhengCeShuPingView());
}
YinSiZhengCeHengPingView* YinSiZhengCeHengPingView::create() {
    return engine::finishCreate(new (std::nothrow) YinSiZhengCeHengPingView());
}

void YinSiZhengCeView::onRun() {
    setName("privacy_button");
    const std::string file(layout_);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(file, align_, SCALETYPE::Small);
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
    buttons_ = LumoReaderManager::findNode(ui, assets::kPrivacyNode, file);
    addAction();
}

void YinSiZhengCeView::addAction() {
    if (!buttons_)
        return;
    // Hiding all variants first means that none shows if the tagged child is missing.
    for (engine::Node* variant : buttons_->getChildren())
        variant->setVisible(false);
    engine::Node* shown = buttons_->getChildByTag(assets::kPrivacyShownTag);
    if (!shown)
        return;
    shown->setVisible(true);
    // ScaleTo takes absolute scales, so the pulse is built on the layout's own: 0.5 swings between
    // 0.55 and 0.5.
    const float s = shown->getScale();
    shown->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.1f * s)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, s)),
    })));
}

bool YinSiZhengCeView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Drops the previous touch's variant, so onTouchEnded cannot act on a stale one.
    setClickNode(nullptr);
    if (!buttons_)
        return false;
    for (engine::Node* variant : buttons_->getChildren()) {
        if (getIsClickNode(variant, touch->getLocation())) {
            setClickNode(variant);
            return true;
        }
    }
    return false;
}

// Only a finger lifted on the button opens the notice.
void YinSiZhengCeView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (getClickNode() && getIsClickNode(getClickNode(), touch->getLocation()))
        LumoSDKManager::onYinSiZhengCe();
}

}  // namespace lumo
