/*
 * Loads the title layout, lifts its title node above its place and starts two independent actions
 * on it, a one-off drop and an endless wiggle.
 */
#include "screens/HomeTitleView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "screens/HomeViewAssets.h"

namespace lumo {

HomeTitleView* HomeTitleView::create() {
    return engine::finishCreate(new (std::nothrow) HomeTitleView());
}

void HomeTitleView::onRun() {
    setName("home_title");
    const std::string file(assets::kHomeTitleLayout);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(file, ALIGNTYPE::Top, SCALETYPE::Small);
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
    engine::Node* title = LumoReaderManager::findNode(ui, assets::kTitleNode, file);
    if (!title)
        return;
    // The lift here and the relative MoveBy of -kDropHeight cancel out: a title loaded at y 500
    // starts at 800 and lands on 500 again.
    title->setPositionY(title->getPositionY() + kDropHeight);
    title->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::EaseBackOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -kDropHeight))),
        engine::ScaleTo::create(0.1f, 1.1f, 0.8f),
        engine::ScaleTo::create(0.1f, 0.9f, 1.1f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
    // Runs beside the drop without a clash: the drop is over after 0.5 + 0.5 + 0.3 = 1.3 s, the
    // first wiggle begins at 5 s.
    title->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(kWiggleEvery),
        engine::RotateTo::create(0.1f, -20),
        engine::RotateTo::create(0.2f, 20),
        engine::RotateTo::create(0.1f, 0),
    })));
}

}  // namespace lumo
