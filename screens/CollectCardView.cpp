/*
 * Runs the pop-up from one timed sequence started in onRun, which calls fly and then finish. The
 * card and its trail are put in separately by addCollectCard, which needs the layout that onRun
 * loads. A flag remembers whether the flight loop is playing, so that the sound ends with the view
 * whichever way it leaves.
 */
#include "screens/CollectCardView.h"

#include <optional>
#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "screens/CollectionViewAssets.h"
#include "screens/KeepsakeActions.h"

namespace lumo {

namespace {

const std::string kLayout(assets::kCardPopupLayout);

engine::Node* holderOf(engine::Node* ui) {
    return ui ? LumoReaderManager::findNode(ui, assets::kCardHolderNode, kLayout) : nullptr;
}

// Where the album button of the button bar is, in window space; none without the bar.
std::optional<engine::Vec2> albumButtonInWindow() {
    LumoButtonLayer* bar = LumoButtonLayer::getInstance();
    engine::Node* button = bar ? bar->getCollectButton() : nullptr;
    if (!button || !button->getParent())
        return std::nullopt;
    // A node's position is given in its parent's space, so the parent does the conversion.
    return button->getParent()->convertToWorldSpace(button->getPosition());
}

}  // namespace

CollectCardView* CollectCardView::create() {
    return engine::finishCreate(new (std::nothrow) CollectCardView());
}

CollectCardView* CollectCardView::create(int id) {
    CollectCardView* view = create();
    // The card goes in after creation because addCollectCard looks for its holder in the loaded
    // layout and does nothing without it.
    if (view)
        view->addCollectCard(id);
    return view;
}

void CollectCardView::onRun() {
    addGrayLayer();
    engine::Node* ui =
        LumoReaderManager::getNodeFromStudio680_1024(kLayout, ALIGNTYPE::Centre, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kCheerSound));
    if (ui) {
        if (engine::Node* rays = LumoReaderManager::findNode(ui, assets::kRaysNode, kLayout))
            rays->runAction(spinForever(1.0f));
    }
    // The second wait equals the length of the flight, so finish comes as the card arrives, 4 + 1
    // = 5 s after the start. It comes even when fly finds no holder.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kFlySeconds),
        engine::CallFunc::create([this] { fly(); }),
        engine::DelayTime::create(kFlightSeconds),
        engine::CallFunc::create([this] { finish(); }),
    }));
}

void CollectCardView::addCollectCard(int id) {
    engine::Node* core = holderOf(getUINode());
    if (!core)
        return;
    core->removeAllChildren();
    core->addChild(engine::Sprite::create(cardPicture(id)));
    // The pulse is relative to the scale set in the layout: a holder at 0.8 swings between 0.88
    // and 0.72.
    const float s = core->getScale();
    core->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, 1.1f * s),
        engine::ScaleTo::create(0.5f, 0.9f * s),
    })));
    engine::ParticleSystem* trail = engine::ParticleSystem::create(std::string(assets::kCardTrail));
    if (trail && core->getParent()) {
        trail->setName(kTrailName);
        trail->setPosition(core->getPosition());
        // The trail is a sibling of the holder and not its child, so it does not pulse or spin
        // with the card, and a target in the parent's space suits both.
        core->getParent()->addChild(trail);
    }
}

void CollectCardView::fly() {
    engine::Node* ui = getUINode();
    engine::Node* core = holderOf(ui);
    if (!core)
        return;
    if (engine::Node* rays = LumoReaderManager::findNode(ui, assets::kRaysNode, kLayout))
        rays->setVisible(false);
    LumoSoundManager* sound = LumoSoundManager::getInstance();
    sound->onPlayLoopEffect(std::string(assets::kCardFlightLoop));
    flightSoundOn_ = sound->isSoundOn();  // with sound off no loop is started

    // The endless pulse must end here, or it would keep setting the scale against the shrinking
    // flight.
    core->stopAllActions();
    core->runAction(spinForever(0.25f));
    // Without the bar the card shrinks where it is.
    const std::optional<engine::Vec2> button = albumButtonInWindow();
    const engine::Vec2 target =
        button ? core->getParent()->convertToNodeSpace(*button) : core->getPosition();
    core->runAction(moveAndScale(kFlightSeconds, target, kFlownScale));
    // The lookup covers direct children of the layout, so the trail flies along only if the holder
    // sits directly under it.
    if (engine::Node* trail = ui->getChildByName(kTrailName))
        trail->runAction(moveAndScale(kFlightSeconds, target, kFlownScale));
}

void CollectCardView::finish() {
    LumoSoundManager::getInstance()->onStopLoopEffect(std::string(assets::kCardFlightLoop));
    // Cleared before the removal, so that onExit does not stop the loop a second time.
    flightSoundOn_ = false;
    removeFromParent();
}

void CollectCardView::onExit() {
    // Before the flight and after finish the flag is false, and there is nothing to stop.
    if (flightSoundOn_) {
        LumoSoundManager::getInstance()->onStopLoopEffect(std::string(assets::kCardFlightLoop));
        flightSoundOn_ = false;
    }
    LumoBaseView::onExit();
}

}  // namespace lumo
