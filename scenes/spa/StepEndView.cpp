/*
 * Launches all balloons at once from onRun, each with its own action that moves it up and then
 * removes it, so the view keeps no list and needs no update. A balloon whose picture fails to load
 * is left out and the rest still rise.
 */
#include "scenes/spa/StepEndView.h"

#include <cstdlib>
#include <string>

#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/spa/StepEndAssets.h"

namespace lumo {

StepEndView* StepEndView::create() {
    return engine::finishCreate(new (std::nothrow) StepEndView());
}

void StepEndView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    const float scale = 2 * LumoScreenManager::getScreenSmallScale();
    for (int i = 0; i < kBalloons; ++i) {
        // Pictures and columns repeat after four: balloons 1 and 5 both get k = 2 and start at two
        // fifths of the width.
        const int k = i % 4 + 1;
        engine::Sprite* balloon = engine::Sprite::create(assets::balloonPicture(k));
        if (!balloon)
            continue;
        addChild(balloon);
        balloon->setScale(scale);
        const float half = balloon->getContentSize().height / 2 * scale;
        const engine::Vec2 start(win.width / 5 * static_cast<float>(k), -half);
        balloon->setPosition(start);
        // The draw of 10 to 29 gives a rise of 1.0 to 2.9 s.
        const float seconds = static_cast<float>(lrand48() % 20 + 10) / 10.f;
        engine::FiniteTimeAction* rise = engine::Sequence::create({
            engine::MoveTo::create(seconds, engine::Vec2(start.x, start.y + win.height + half)),
            engine::RemoveSelf::create(),
        });
        // The wait wraps the finished rise, so a balloon of the second wave is gone at most 0.8 +
        // 2.9 = 3.7 s after the start.
        if (i >= 4)
            rise = engine::Sequence::create({engine::DelayTime::create(kSecondWave), rise});
        balloon->runAction(rise);
    }
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kStepEndCheer));
}

}  // namespace lumo
