/*
 * Changes layers step by step as a tool is dragged over them, using opacity and action tags as the
 * only memory between moves. Wet layers go from opacity 1 through 2 to 255, and drying sends them
 * back through 254 to 1. Foam bubbles are sprites added under a foam node and removed by their own
 * shrinking action. An action tag marks a node that is already leaving, so repeated moves over it
 * do not start the same exit twice.
 */
#include "scenes/spa/SpaEffects.h"

#include <cstdlib>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo::spa {

namespace {

constexpr int kBurstingTag = 0x5053;   // a bubble on its way out
constexpr int kTakingAwayTag = 0x5054;  // a layer fading out for good

// Children copied first: the callers remove children while walking.
std::vector<engine::Node*> childrenOf(engine::Node* parent) {
    return parent ? parent->getChildren() : std::vector<engine::Node*>{};
}

// Sparkles go at once, while the bubble itself leaves the tree only when RemoveSelf runs after the
// shrink. Until then the tag on the sequence lets burstFoam and clearFoam skip it.
void shrinkAndGo(engine::Node* bubble) {
    bubble->removeAllChildren();
    engine::Action* go = engine::Sequence::create({
        engine::ScaleTo::create(kFadeTime, 0),
        engine::RemoveSelf::create(),
    });
    go->setTag(kBurstingTag);
    bubble->runAction(go);
}

}  // namespace

engine::Vec2 toolTip(const engine::Sprite* copy, engine::Vec2 finger, float a, float b) {
    if (!copy)
        return finger;
    const engine::Size size = copy->getContentSize();
    const float s = copy->getScale();
    // A copy 200 wide at scale 0.5 with a = 0.5 puts the tip 0.5 * 200 * 0.5 = 50 left of the
    // finger.
    return {finger.x - a * size.width * s, finger.y + b * size.height * s};
}

void fadeInStep(const LumoBaseView& view, engine::Node* node, engine::Vec2 point) {
    if (!view.getIsClickNode(node, point))
        return;
    // Held as int so the sum cannot wrap round a byte. 244 becomes 254, and 245 or more lands
    // exactly on 255, the value that counts as shown.
    const int o = node->getOpacity();
    if (o != 255)
        node->setOpacity(static_cast<uint8_t>(o > 255 - kFadeStep - 1 ? 255 : o + kFadeStep));
}

void fadeOutStep(const LumoBaseView& view, engine::Node* node, engine::Vec2 point) {
    if (!view.getIsClickNode(node, point))
        return;
    const int o = node->getOpacity();
    // The comparison comes before the subtraction, so 11 gives 1 and 10 gives 0, never a wrapped
    // byte.
    if (o != 0)
        node->setOpacity(static_cast<uint8_t>(o > kFadeStep ? o - kFadeStep : 0));
}

void wet(const LumoBaseView& view, engine::Node* container, engine::Vec2 point,
         const std::string& drippingName, const std::string& dropPicture) {
    for (engine::Node* spot : childrenOf(container)) {
        if (spot->getOpacity() > kSpaHidden || !view.getIsClickNode(spot, point))
            continue;
        spot->setScale(static_cast<float>(lrand48() % 3 + 5) / 10.f);
        // At 2 the child fails the opacity test above, so the next move leaves its scale and its
        // running fade alone.
        spot->setOpacity(kSpaRevealed);
        spot->runAction(engine::FadeTo::create(kFadeTime, kSpaShown));
        if (spot->getName() != drippingName)
            continue;
        engine::Sprite* drop = engine::Sprite::create(dropPicture);
        // Without the picture the spot still gets wet, only without a drop.
        if (!drop)
            continue;
        const engine::Size size = spot->getContentSize();
        const engine::Vec2 at(size.width / 2, size.height / 2);
        drop->setPosition(at);
        spot->addChild(drop);
        drop->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::Spawn::create({
                engine::MoveTo::create(kDropFallTime, at - engine::Vec2(0, kDropFall)),
                engine::FadeTo::create(kDropFallTime, 0),
            }),
            engine::CallFuncN::create([at](engine::Node* n) {
                // MoveTo ends at a fixed place, so each round must put the drop back at the centre
                // with full opacity, or the following rounds would show nothing. `at` is captured
                // by value because the action outlives this call.
                n->setPosition(at);
                n->setOpacity(kSpaShown);
            }),
        })));
    }
}

void dryChild(engine::Node* child) {
    // 254 takes the child out of the 255 test in dry, so one pass dries it once. The fade stops at
    // 1 and not 0, which lets wet find it again.
    child->setOpacity(kSpaUsed);
    child->runAction(engine::FadeTo::create(kFadeTime, kSpaHidden));
    child->removeAllChildren();
}

void clearWet(engine::Node* container) {
    for (engine::Node* spot : childrenOf(container)) {
        // Actions are stopped first, or a fade still running would raise the opacity again after
        // it is set.
        spot->stopAllActions();
        spot->setOpacity(kSpaHidden);
        spot->removeAllChildren();
    }
}

void burstFoam(const LumoBaseView& view, engine::Node* foam, engine::Vec2 point,
               const std::string& areaName) {
    for (engine::Node* bubble : childrenOf(foam)) {
        if (bubble->getName() == areaName || bubble->getActionByTag(kBurstingTag))
            continue;
        if (view.getIsClickNodeRect(bubble, point, kFoamReach))
            shrinkAndGo(bubble);
    }
}

bool addFoam(LumoBaseView& view, engine::Node* foam, engine::Vec2 point,
             const std::string& areaName, const std::string& picture,
             const std::string& particles, const std::string& sound) {
    engine::Node* area = nullptr;
    for (engine::Node* child : childrenOf(foam)) {
        if (child->getName() == areaName && view.getIsClickNode(child, point)) {
            area = child;
            break;
        }
    }
    if (!area)
        return false;
    engine::Sprite* bubble = engine::Sprite::create(picture);
    // The result tells whether foam was hit, not whether a bubble appeared, so a missing picture
    // still gives true.
    if (!bubble)
        return true;
    foam->addChild(bubble);
    bubble->setPosition(foam->convertToNodeSpace(point));
    bubble->setScale(0);
    // The draw gives 1 to 5, so the final scale runs from 0.1 + 0.6 = 0.7 to 0.5 + 0.6 = 1.1.
    bubble->runAction(engine::ScaleTo::create(
        kFadeTime, static_cast<float>(lrand48() % 5 + 1) / 10.f + 0.6f));
    view.onPlayEffect(sound);
    if (lrand48() % 3 == 0) {
        if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(particles)) {
            const engine::Size size = bubble->getContentSize();
            sparkle->setPosition(size.width / 2, size.height / 2);
            bubble->addChild(sparkle);
        }
    }
    return true;
}

void clearFoam(engine::Node* foam, const std::string& areaName) {
    for (engine::Node* bubble : childrenOf(foam)) {
        if (bubble->getName() != areaName && !bubble->getActionByTag(kBurstingTag))
            shrinkAndGo(bubble);
    }
}

// The node must not be null and stays in the tree, hidden at opacity 0. The tag is found only
// while the sequence runs, so callers rely on their hit test to pass over nodes that are already
// hidden.
bool takeAway(engine::Node* node) {
    if (node->getActionByTag(kTakingAwayTag))
        return false;
    engine::Action* go = engine::Sequence::create({
        engine::FadeTo::create(kFadeTime, 0),
        engine::Hide::create(),
    });
    go->setTag(kTakingAwayTag);
    node->runAction(go);
    return true;
}

}  // namespace lumo::spa
