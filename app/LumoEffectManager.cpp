/*
 * Runs short scale animations on a given node and pairs a particle burst with a sound. Both
 * bounces read the node's scale when called and end at that value, so the node should be at its
 * resting scale when they start.
 */
#include "app/LumoEffectManager.h"

#include <cstdlib>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "app/ShellAssets.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"

namespace lumo {

LumoEffectManager* LumoEffectManager::getInstance() {
    static LumoEffectManager* instance = new LumoEffectManager();  // never destroyed
    return instance;
}

void LumoEffectManager::playFineToWide(engine::Node* node) {
    if (!node)
        return;
    const float s = node->getScale();
    node->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 0.8f * s, s)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, s, s)),
    }));
}

engine::Action* LumoEffectManager::playBigToSmall(engine::Node* node,
                                                  std::function<void()> callback) {
    if (!node)
        return nullptr;
    const float s = node->getScale();
    engine::Action* bounce = node->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.2f * s)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, s)),
    }));
    // A separate action on the same node, so stopping the returned bounce does not cancel the
    // callback. Its 0.4 s is the bounce's 0.2 + 0.2 and has to change along with it.
    if (callback) {
        node->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.4f),
            engine::CallFunc::create(std::move(callback)),
        }));
    }
    return bounce;
}

void LumoEffectManager::addDressUpPar(engine::Node* node) {
    const long n = lrand48() % 3 + 1;
    const std::string file =
        std::string(assets::kDressUpParticlePrefix) + std::to_string(n) + ".plist";
    // A null node or a missing effects layer skips the burst, but the sound plays all the same.
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->addParticle(file, node);
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kDressUpSound));
}

}  // namespace lumo
