/*
 * Shows the newest cup over a grey layer with rays and confetti, then leads on to the trophy
 * screen. onJiangBei picks the cup by the number TrophyManager holds as newest, so it has to run
 * before onRun sets that number to 0. The rays wait hidden until the cup's own action shows them.
 * A timer on the view ends in leadToTrophies, which puts itself off for as long as a drag is under
 * way.
 */
#include "screens/TrophyOpenView.h"

#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "screens/KeepsakeActions.h"
#include "screens/TrophyViewAssets.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

const std::string kLayout(assets::kTrophyPopupLayout);

// EaseBackOut shoots a little past its target before settling, so a bounce to 2.0 is briefly
// larger than 2.0.
engine::FiniteTimeAction* bounceTo(float scale) {
    return engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, scale));
}

}  // namespace

TrophyOpenView* TrophyOpenView::create() {
    return engine::finishCreate(new (std::nothrow) TrophyOpenView());
}

void TrophyOpenView::onRun() {
    addGrayLayer();
    engine::Node* ui =
        LumoReaderManager::getNodeFromStudio(kLayout, ALIGNTYPE::Centre, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    onJiangBei();
    TrophyManager::getInstance()->setNewOpenTrophy(0);  // read: the pop-up has it now
    if (ui) {
        if (engine::Node* rays =
                LumoReaderManager::findNode(ui, assets::kTrophyRaysNode, kLayout)) {
            // Hidden but already turning: when the cup has grown after 0.5 s, the rays appear at
            // about 90 degrees.
            rays->setVisible(false);
            rays->runAction(spinForever(1.0f));
        }
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create([this] { leadToTrophies(); }),
    }));
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kTrophyCheerSound));
}

void TrophyOpenView::onJiangBei() {
    engine::Node* ui = getUINode();
    const int newest = TrophyManager::getInstance()->getNewOpenTrophy();
    forEachChildNamed(ui, assets::kTrophyCupNode, [&](engine::Node* trophy) {
        // If no cup carries the number, all of them are hidden and neither the confetti nor its
        // sound starts.
        if (trophy->getTag() != newest) {
            trophy->setVisible(false);
            return;
        }
        trophy->setVisible(true);
        LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kTrophyConfettiSound));
        if (engine::ParticleSystem* confetti =
                engine::ParticleSystem::create(std::string(assets::kTrophyConfetti))) {
            confetti->setPosition(trophy->getPosition());
            ui->addChild(confetti);
        }
        // The cup grows from 0 to 2.0, then swings between 2.2 and 1.8 for good, 0.5 s each way.
        trophy->setScale(0);
        trophy->runAction(engine::Sequence::create({
            bounceTo(2.0f),
            engine::CallFuncN::create([ui](engine::Node* t) {
                if (engine::Node* rays = ui->getChildByName(std::string(assets::kTrophyRaysNode)))
                    rays->setVisible(true);
                t->runAction(engine::RepeatForever::create(
                    engine::Sequence::create({bounceTo(2.2f), bounceTo(1.8f)})));
            }),
        }));
    });
}

void TrophyOpenView::leadToTrophies() {
    // A screen change would clear the effect layer under a finger dragging a tool: wait for
    // the drag to end.
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    // The named child marks a drag in progress. Each check that finds it schedules one more, so
    // the wait has no upper limit.
    if (effects && effects->getChildByName(LumoEffectLayer::kDropViewName)) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kDragRecheckSeconds),
            engine::CallFunc::create([this] { leadToTrophies(); }),
        }));
        return;
    }
    // The change empties the effect layer, this pop-up with it: go first, kept alive by
    // `self` until the change has been asked for, and do nothing afterwards.
    engine::RefPtr<TrophyOpenView> self(this);
    removeFromParent();
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Trophy, true);
}

}  // namespace lumo
