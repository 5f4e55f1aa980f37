/*
 * Shows short-lived effects and looping hint hands, and claims touches while a dragged copy is
 * present. Callers give window points or nodes; a node is first turned into a window point through
 * its parent, and what is made becomes a child of this layer. Each kind of hand has one pointer,
 * cleared by its remove method before a new hand is made. Between onEnter and onExit a 0.1 s tick
 * checks the star flag and a touch listener checks for the dragged copy.
 */
#include "app/LumoEffectLayer.h"

#include <cmath>
#include <cstdlib>

#include "app/EffectLayerAssets.h"
#include "app/LayerSingleton.h"
#include "app/LumoScreenManager.h"
#include "app/RequiredAssets.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace lumo {

namespace {
LayerSingleton<LumoEffectLayer> gEffects("LumoEffectLayer");
constexpr const char* kStarSchedule = "screen_star";
}  // namespace

LumoEffectLayer* LumoEffectLayer::getInstance() {
    // The constructor is protected, so the helper cannot call it; a lambda written inside a member
    // function can.
    return gEffects.get([] { return new (std::nothrow) LumoEffectLayer(); });
}

void LumoEffectLayer::destroyInstance() {
    gEffects.reset();
}

engine::Vec2 LumoEffectLayer::windowPositionOf(engine::Node* node) {
    if (!node)
        return {};
    engine::Node* parent = node->getParent();
    // A node's position is counted in its parent's space, so the parent converts it; a node
    // without a parent gives its position as it stands.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void LumoEffectLayer::addParticle(const std::string& file, const engine::Vec2& point) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle)
        return;  // the system has logged the file
    particle->setPosition(convertToNodeSpace(point));
    particle->setScale(LumoScreenManager::getScreenSmallScale());
    addChild(particle);
}

void LumoEffectLayer::addParticle(const std::string& file, engine::Node* node) {
    if (!node)
        return;
    addParticle(file, windowPositionOf(node));
}

void LumoEffectLayer::addClickHead(engine::Node* target, HEADPOSITION position) {
    // Comes before the null check, so a null target simply takes the current hand away.
    removeClickHead();
    if (!target)
        return;
    const std::string up(assets::kClickHandUp), down(assets::kClickHandDown);
    clickHand_ = requireSprite(up);
    if (!clickHand_)
        return;
    addChild(clickHand_, kHandZ);
    clickHand_->setScale(LumoScreenManager::getScreenSmallScale());
    clickHand_->setAnchorPoint(engine::Vec2(0.25f, 0.7f));

    engine::Vec2 p = convertToNodeSpace(windowPositionOf(target));
    const engine::Size size = target->getContentSize();
    const engine::Vec2 anchor = target->getAnchorPoint();
    // Content size and anchor offsets are unscaled, so they are multiplied by the target's screen
    // scale. For a target 200 wide with anchor 0.5 and scale 1.5, Right adds (200 - 100) * 1.5 =
    // 150 and Centre adds 0; with anchor 0, Centre adds 150.
    const float sx = LumoScreenManager::getScreenNodeScaleX(target);
    const float sy = LumoScreenManager::getScreenNodeScaleY(target);
    if (position == HEADPOSITION::Right) {
        p.x += (size.width - size.width * anchor.x) * sx;
    } else if (position == HEADPOSITION::Centre) {
        p.x += (size.width / 2 - size.width * anchor.x) * sx;
        p.y += (size.height / 2 - size.height * anchor.y) * sy;
    }
    clickHand_->setPosition(p);

    engine::FrameAnimation tap;
    tap.frames = {up, down};
    tap.delayPerFrame = 0.3f;
    tap.loops = 1;
    tap.restoreOriginalFrame = true;
    clickHand_->runAction(engine::RepeatForever::create(engine::Animate::create(tap)));
}

void LumoEffectLayer::addMoveHead(const engine::Vec2& from, const engine::Vec2& to) {
    removeMoveHead();
    moveHand_ = requireSprite(assets::kMoveHand);
    if (!moveHand_)
        return;
    moveHand_->setAnchorPoint(engine::Vec2(0.35f, 0.0f));
    // Turns about the anchor on the picture's lower edge, so the picture hangs below the point it
    // marks.
    moveHand_->setRotation(180);
    moveHand_->setScale(LumoScreenManager::getScreenSmallScale());
    moveHand_->setPosition(from);
    moveHand_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(1.0f, to), engine::MoveTo::create(0.01f, from)})));
    addChild(moveHand_, kHandZ);
}

void LumoEffectLayer::addMoveHead(engine::Node* from, const engine::Vec2& to) {
    addMoveHead(windowPositionOf(from), to);
}

void LumoEffectLayer::addMoveHead(engine::Node* from, engine::Node* to) {
    addMoveHead(windowPositionOf(from), windowPositionOf(to));
}

void LumoEffectLayer::addMoveHead(engine::Node* from) {
    const engine::Vec2 start = windowPositionOf(from);
    const float third = engine::Director::getInstance()->getFrameSize().width / 3;
    addMoveHead(start, engine::Vec2(start.x + third, start.y));
}

void LumoEffectLayer::removeClickHead() {
    if (!clickHand_)
        return;
    // Detaches the hand only while it is still on this layer; the pointer is dropped either way,
    // so a second call does nothing.
    if (clickHand_->getParent() == this)
        removeChild(clickHand_, true);
    clickHand_ = nullptr;
}

void LumoEffectLayer::removeMoveHead() {
    if (!moveHand_)
        return;
    if (moveHand_->getParent() == this)
        removeChild(moveHand_, true);
    moveHand_ = nullptr;
}

void LumoEffectLayer::removeInstructHead() {
    if (!instructHand_)
        return;
    if (instructHand_->getParent() == this)
        removeChild(instructHand_, true);
    instructHand_ = nullptr;
}

void LumoEffectLayer::addScreenStar() {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    // At least 1, because the remainder taken below must not divide by zero when the window has no
    // size.
    const long w = std::max(1L, static_cast<long>(std::floor(frame.width)));
    const long h = std::max(1L, static_cast<long>(std::floor(frame.height)));
    const float big = LumoScreenManager::getScreenBigScale();
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* star = requireSprite(assets::kScreenStar);
        if (!star)
            return;
        star->setScale(0);
        const long x = lrand48() % w;
        const long y = lrand48() % h;
        star->setPosition(static_cast<float>(x), static_cast<float>(y));
        // A draw of 0 to 9 gives 0 to 0.9 of the big scale: 7 with a big scale of 1.5 gives 1.05.
        const float size = static_cast<float>(lrand48() % 10) / 10.0f * big;
        addChild(star);
        // Each star lives 0.3 + 0.5 + 0.3 = 1.1 s and then removes itself, so five every 0.1 s
        // keep about 55 on the layer.
        star->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.3f, size),
            engine::RotateTo::create(0.5f, 20),
            engine::FadeTo::create(0.3f, 0),
            engine::RemoveSelf::create(),
        }));
    }
}

void LumoEffectLayer::update(float) {
    if (getIsScreenStar())
        addScreenStar();
}

void LumoEffectLayer::onEnter() {
    schedule([this](float dt) { update(dt); }, kStarSchedule, 0.1f);
    listenForTouches(kTouchPriority);
    Layer::onEnter();
}

void LumoEffectLayer::onExit() {
    stopTouches();
    unschedule(kStarSchedule);
    Layer::onExit();
}

bool LumoEffectLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Looked up afresh at each touch, so taking the copy off the layer is enough to let new
    // touches through again.
    return getChildByName(kDropViewName) != nullptr;
}

}  // namespace lumo
