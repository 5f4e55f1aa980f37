/*
 * Opens a screen's step at once or puts a paid gate in front of it. The result of createGate
 * decides: on null there is nothing to show and openStep runs before this function returns,
 * otherwise the callback given to the gate runs it later.
 */
#include "economy/GatedStep.h"

#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "economy/MiniStoreView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"

namespace lumo {

void openStepOrGate(engine::Node* screen, CURRENTSCENE scene, std::string_view particles,
                    const std::function<void()>& openStep) {
    // Copied because the callback outlives this call, and the viewed text may not.
    std::string cheer(particles);
    MiniStoreView* gate = MiniStoreView::createGate(
        static_cast<int>(scene), [screen, cheer, openStep] {
            // Only queued here: openStep below runs first and the cheer follows 1 s later.
            screen->runAction(engine::Sequence::create({
                engine::DelayTime::create(kGateCheerDelay),
                engine::CallFunc::create([cheer] {
                    const engine::Size win = engine::Director::getInstance()->getFrameSize();
                    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                        effects->addParticle(cheer, engine::Vec2(win.width / 2, win.height / 2));
                    LumoSoundManager::getInstance()->onPlayEffect(std::string(kGateCheerSound));
                }),
            }));
            openStep();
        });
    if (gate)
        screen->addChild(gate);
    else
        openStep();
}

}  // namespace lumo
