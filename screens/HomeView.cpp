/*
 * Runs the title screen: it stacks the backgrounds, characters, layout and banner, and then keeps
 * jellyfish coming with a repeating action. onRun looks up the layout's nodes once and keeps them
 * in members, which the animations and the touch handlers share. A touch picks the start or the
 * common button in onTouchBegan, and onTouchEnded carries it out. The click node also serves as a
 * lock: once it is the start button, further touches are refused.
 */
#include "screens/HomeView.h"

#include <cstdlib>
#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectManager.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "screens/HomeTitleView.h"
#include "screens/HomeViewAssets.h"
#include "screens/YinSiZhengCeView.h"

namespace lumo {

namespace {

// The characters start this far left of the window (design units).
constexpr float kCharactersStartX = -384;

DragonBonesView* animation(std::string_view skeleton, std::string_view atlas, ALIGNTYPE align,
                           SCALETYPE scale) {
    return LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(skeleton), std::string(atlas), align, scale);
}

}  // namespace

HomeView* HomeView::create() {
    return engine::finishCreate(new (std::nothrow) HomeView());
}

void HomeView::onRun() {
    setName("home_view");
    DragonBonesView* background = animation(assets::kHomeBgSkeleton, assets::kHomeBgAtlas,
                                            ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(background);
    // The negative orders keep the backdrop behind: -2 for the animation, -1 for the layout over
    // it and for the jellyfish added straight to this view, 0 for the rest.
    addChild(background, -2);
    addChild(LumoReaderManager::getNodeFromStudio(std::string(assets::kHomeBgLayout),
                                                  ALIGNTYPE::Centre, SCALETYPE::Big),
             -1);
    addRenWu();

    const std::string file(assets::kHomeLayout);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(file, ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    // Without a layout the three node members stay null, and onAnimate then returns at once.
    if (ui) {
        start_ = LumoReaderManager::findNode(ui, assets::kStartNode, file);
        common_ = LumoReaderManager::findNode(ui, assets::kCommonNode, file);
        jellyfish_ = LumoReaderManager::findNode(ui, assets::kJellyfishNode, file);
    }
    addChild(HomeTitleView::create());
    // Must be read before onAnimate, which sets the scale to 0; onAnimate and onStart both return
    // to this value.
    if (start_)
        startScale_ = start_->getScale();
    onAnimate();
    addChild(YinSiZhengCeShuPingView::create());

    // The call stands before the delay, so the first jellyfish comes at the start and not after 3
    // s.
    runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::CallFunc::create([this] { addShuiMu(); }),
        engine::DelayTime::create(kJellyfishEvery),
    })));
}

void HomeView::addRenWu() {
    DragonBonesView* characters = animation(assets::kHomeCharactersSkeleton,
                                            assets::kHomeCharactersAtlas, ALIGNTYPE::Bottom,
                                            SCALETYPE::Small);
    addChild(characters);
    // The aligned place is read before the node is moved out of the window, as it is the goal of
    // the slide. The back-out easing runs a little past it and settles.
    const engine::Vec2 place = characters->getPosition();
    characters->setPositionX(kCharactersStartX);
    characters->runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, place)));
}

void HomeView::addShuiMu() {
    // Whole units are needed for the remainder below: a width of 1080 gives x from 0 to 1079. The
    // floor of 1 there prevents a division by zero.
    const long width = static_cast<long>(engine::Director::getInstance()->getFrameSize().width);
    DragonBonesView* jelly = nullptr;
    // An even draw puts the jellyfish into the layout's own node, an odd one behind the layout as
    // a child of this view.
    if (lrand48() % 2 == 0) {
        // Inside the layout, in its design units.
        jelly = animation(assets::kJellyfishSkeleton, assets::kJellyfishAtlas, ALIGNTYPE::Origin,
                          SCALETYPE::AsLoaded);
        if (!jellyfish_)
            return;
        jellyfish_->addChild(jelly);
        jelly->setPosition(static_cast<float>(lrand48() % std::max(width, 1L)), kJellyfishStartY);
    } else {
        jelly = animation(assets::kJellyfishSkeleton, assets::kJellyfishAtlas, ALIGNTYPE::Origin,
                          SCALETYPE::Small);
        addChild(jelly, -1);
        // Outside the layout nothing scales the start height, so it is done here: at a small scale
        // of 0.5 the jellyfish starts at -90.
        jelly->setPosition(static_cast<float>(lrand48() % std::max(width, 1L)),
                           kJellyfishStartY * LumoScreenManager::getScreenSmallScale());
    }
    // Each jellyfish removes itself. With a new one every 3 s and a life of 10 s, about four exist
    // at a time at most.
    jelly->runAction(engine::Sequence::create({
        engine::DelayTime::create(kJellyfishLifetime),
        engine::RemoveSelf::create(),
    }));
}

void HomeView::onAnimate() {
    if (!start_)
        return;
    start_->setScale(0);
    engine::Node* start = start_;
    start_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kStartAppearsAfter),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, startScale_)),
        engine::CallFunc::create([start] {
            // The endless pulse is started from a callback because a repeat without end has no
            // duration and cannot be a step of a sequence.
            start->runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
                engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
            })));
        }),
    }));
}

void HomeView::onStart() {
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kHomeClickSound));
    // Ends the growing or pulsing first, so that it does not work against the press effect; the
    // scale is then reset because the stop may come in mid-pulse.
    start_->stopAllActions();
    start_->setScale(startScale_);
    // The change to the map is handed over as the effect's callback, not made here.
    LumoEffectManager::getInstance()->playBigToSmall(start_, [] {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, true);
    });
}

bool HomeView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Once start is pressed the screen is on its way to the map.
    if (getClickNode() && getClickNode() == start_)
        return false;
    // A press of the common button is forgotten here, so that button can be used again and again,
    // unlike start.
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    if (getIsClickNode(start_, at)) {
        setClickNode(start_);
    } else if (getIsClickNode(common_, at)) {
        setClickNode(common_);
    }
    // A touch that hits neither button is not claimed.
    return getClickNode() != nullptr;
}

void HomeView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!getClickNode())
        return;
    if (getClickNode() == start_) {
        onStart();
    } else if (getClickNode() == common_) {
        // This leaves the screen as it is; no scene change follows from here.
        LumoSDKManager::onCommon();
    }
}

}  // namespace lumo
