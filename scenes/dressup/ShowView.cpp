/*
 * Sets the show stage once in onRun and then lets it run by itself. The backdrop, decor and UI
 * layer are added in that order, the saved faces and recorded items go into the two characters,
 * and repeating actions take over the floating, blinking and sparkles. The UI node has to be set
 * before any wardrobe or face call, because those find their containers below it. Touches work as
 * a pair: onTouchBegan remembers the character and start point, and onTouchEnded judges the tap
 * from them.
 */
#include "scenes/dressup/ShowView.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "scenes/dressup/DressUpAssets.h"
#include "scenes/dressup/DressUpView.h"

namespace lumo {

ShowView* ShowView::create() {
    return engine::finishCreate(new (std::nothrow) ShowView());
}

std::string_view ShowView::layoutFile() const {
    return assets::kShowLayout;
}

void ShowView::onRun() {
    if (engine::Node* stage = LumoDragonBonesManager::getActionNodeFromDragonBones(
            std::string(assets::kShowSkeleton), std::string(assets::kShowAtlas), ALIGNTYPE::Centre,
            SCALETYPE::Big)) {
        setUIBgNode(stage);
        addChild(stage);
    }
    if (engine::Node* decor = LumoReaderManager::getNodeFromStudio(
            std::string(assets::kShowDecorLayout), ALIGNTYPE::Centre, SCALETYPE::Big))
        addChild(decor);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(assets::kShowLayout),
                                                            ALIGNTYPE::Centre, SCALETYPE::Small);
    if (ui) {
        setUINode(ui);
        addChild(ui);
    }
    // Only fills the parameter: with a null icon nothing flies, so the start point plays no part
    // and each item is built at once. The false leaves out the dress-up sparkle.
    const engine::Vec2 none;
    onAddSaveFace();
    addShouChi(false, nullptr, none);
    addTouShi(false, nullptr, none);
    addErHuan(false, nullptr, none);
    addXiangLian(false, nullptr, none);
    addLianYiQun(false, nullptr, none);
    addQunZi(false, nullptr, none);
    addWeiBa(false, nullptr, none);
    addTouFa(false, nullptr, none);
    onAddSavePrinceFace();
    addPrinceYiFu(false, nullptr, none);
    addPrinceWeiBa(false, nullptr, none);
    addPrinceTouShi(false, nullptr, none);
    addPrinceTouFa(false, nullptr, none);
    addPrinceShouChi(false, nullptr, none);

    // The callback stands before the delay, so the first sparkle comes as soon as the action runs
    // and not 3 s later.
    runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::CallFunc::create([this] { addSparkle(); }),
        engine::DelayTime::create(kSparkleSeconds),
    })));
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kShowCheer));
    onEye();
    // Both move by the same height, but 2.0 s against 1.6 s keeps them out of step: four of the
    // girl's spans equal five of the prince's, 8 s.
    bobForever(findUINode("girl"), DressUpView::kBobHeight, kGirlBobSeconds);
    bobForever(findUINode("prince"), DressUpView::kBobHeight, kPrinceBobSeconds);
}

void ShowView::addSparkle() {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!effects)
        return;
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    const int which = lrand48() % 2 + 1;
    // The lower bound of 1 keeps the remainder below from dividing by zero when the frame has no
    // size. A width of 1136 gives x from 0 to 1135.
    const long w = std::max(1L, static_cast<long>(win.width));
    const long h = std::max(1L, static_cast<long>(win.height));
    const engine::Vec2 at(static_cast<float>(lrand48() % w), static_cast<float>(lrand48() % h));
    effects->addParticle("zhanshi" + std::to_string(which) + ".plist", at);
}

void ShowView::onEye() {
    engine::Node* lid = findUINode("prince/yanpi");
    if (!lid)
        return;
    // The cycle begins with the open-eye delay, so the lid must be hidden beforehand or it could
    // stay shut for the first 1.5 s. One full blink cycle takes 1.6 s.
    lid->setVisible(false);
    lid->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(kBlinkOpenSeconds),
        engine::Show::create(),
        engine::DelayTime::create(kBlinkShutSeconds),
        engine::Hide::create(),
    })));
}

bool ShowView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->getLocation();
    touchLast_ = touchStart_;
    setClickNode(nullptr);
    for (const char* who : {"girl", "prince"}) {
        engine::Node* character = findUINode(who);
        if (getIsClickNode(character, touchStart_)) {
            setClickNode(character);
            return true;
        }
    }
    return false;
}

void ShowView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* character = getClickNode();
    setClickNode(nullptr);
    if (!character)
        return;
    // The casts drop the fraction before the comparison, so a shift of 10.9 still counts as a tap
    // and 11.0 does not. Each axis is tested alone, so 10 across and 10 up together also pass.
    // Negating the scale keeps its size, and a second tap turns the character back.
    const engine::Vec2 end = touch->getLocation();
    if (std::abs(static_cast<int>(end.x - touchStart_.x)) <= kTapSlop &&
        std::abs(static_cast<int>(end.y - touchStart_.y)) <= kTapSlop)
        character->setScaleX(-character->getScaleX());
}

}  // namespace lumo
