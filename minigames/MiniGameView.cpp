/*
 * Shows the coin count and a button that leads to the game selection panel. onRun finds both nodes
 * in the loaded layout and keeps plain pointers to them; a schedule that lives from onEnter to
 * onExit then copies the count from LumoData into the label. If the layout fails to load, both
 * pointers stay null and update does nothing.
 */
#include "minigames/MiniGameView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "app/LumoUiLayer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "minigames/MiniGameViewAssets.h"
#include "minigames/SelectGameView.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
constexpr const char* kRefreshSchedule = "coin_count";
}

MiniGameView* MiniGameView::create() {
    return engine::finishCreate(new (std::nothrow) MiniGameView());
}

void MiniGameView::onRun() {
    setName("coin_widget");
    const std::string file(assets::kMiniGameLayout);
    engine::Node* ui =
        LumoReaderManager::getNodeFromStudio680_1024(file, ALIGNTYPE::Bottom, SCALETYPE::Small);
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
    button_ = LumoReaderManager::findNode(ui, assets::kMiniGameButtonNode, file);
    count_ = dynamic_cast<engine::Label*>(LumoReaderManager::findNode(ui, assets::kCoinCountNode, file));
    if (button_) {
        // The pulse is relative to the scale set in the layout: a button at 0.5 swings between 0.6
        // and 0.4.
        const float s = button_->getScale();
        button_->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::ScaleTo::create(0.5f, 1.2f * s),
            engine::ScaleTo::create(0.5f, 0.8f * s),
        })));
    }
    update(0);
}

void MiniGameView::onEnter() {
    schedule([this](float dt) { update(dt); }, kRefreshSchedule, kRefreshEvery);
    LumoBaseView::onEnter();
}

void MiniGameView::onExit() {
    unschedule(kRefreshSchedule);
    LumoBaseView::onExit();
}

void MiniGameView::update(float) {
    if (!count_)
        return;
    const std::string coins = std::to_string(LumoData::getInstance()->getCoinNum());
    // Runs ten times a second, so the label is touched only when the number has changed.
    if (count_->getString() != coins)
        count_->setString(coins);
}

bool MiniGameView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!getIsClickNode(button_, touch->getLocation()))
        return false;
    setClickNode(button_);
    return true;
}

void MiniGameView::onTouchEnded(engine::Touch*, engine::Event*) {
    // The place of release is not tested: a press that began on the button opens the panel
    // wherever the finger lifts.
    if (getClickNode() != button_)
        return;
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        ui->addChild(SelectGameView::create());
}

}  // namespace lumo
