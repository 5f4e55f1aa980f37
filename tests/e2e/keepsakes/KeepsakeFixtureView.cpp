/*
 * Puts two picture buttons over the real spa screen and turns a tap on them into the progress
 * calls of a finished or used tool. installKeepsakeFixture() replaces the factory of the Mask
 * screen, so the overlay is created whenever that screen is built. A touch is resolved in two
 * halves: the began handler stores the button hit as the click node, and the ended handler takes
 * it back and acts on its name.
 */
#include "KeepsakeFixtureView.h"

#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/spa/MaskView.h"
#include "state/CollectionManager.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo::fixture {

namespace {

// The name is what onTouchEnded() compares to choose the action, so the two must stay in step.
struct Button {
    const char* name;
    const char* picture;
};
// Package pictures, each at least 80 units high at the small scale.
constexpr Button kButtons[] = {
    {"win_trophy", "jiangbei/jiangbei_1.png"},
    {"try_card", "collect/card_0.png"},
};

}  // namespace

KeepsakeFixtureView* KeepsakeFixtureView::create() {
    return engine::finishCreate(new (std::nothrow) KeepsakeFixtureView());
}

void KeepsakeFixtureView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    const float s = LumoScreenManager::getScreenSmallScale();
    // Spaces the buttons: 0 gives 0.3 of the width, 1 gives 0.7.
    int i = 0;
    for (const Button& b : kButtons) {
        engine::Sprite* button = engine::Sprite::create(b.picture);
        button->setName(b.name);
        const float h = button->getContentSize().height;
        // With a small scale of 1, a picture 80 high is scaled by 1.5. A height of zero falls back
        // to the plain small scale instead of dividing by it.
        button->setScale(h > 0 ? 120 * s / h : s);  // 120 units high
        // Along the bottom, where the tray will be.
        button->setPosition(win.width * (0.3f + 0.4f * static_cast<float>(i)), win.height * 0.1f);
        addChild(button);
        ++i;
    }
}

bool KeepsakeFixtureView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Cleared first, so that a touch that misses can't leave an earlier button to be acted on.
    setClickNode(nullptr);
    for (engine::Node* c : getChildren()) {
        if (getIsClickNode(c, touch->getLocation())) {
            setClickNode(c);
            return true;
        }
    }
    return false;
}

void KeepsakeFixtureView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* c = getClickNode();
    // Cleared before the action runs, so one touch triggers it once.
    setClickNode(nullptr);
    if (!c)
        return;
    const std::string& name = c->getName();
    if (name == "win_trophy") {
        MapManager::getInstance()->onOpenMap(2);
        TrophyManager::getInstance()->onOpenTrophy(1);
        if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
            bar->onNextVisible(true);
    } else if (name == "try_card") {
        CollectionManager::getInstance()->onOpenCollect();
    }
}

void installKeepsakeFixture() {
    LumoScreenManager* screens = LumoScreenManager::getInstance();
    screens->setScreenFactory(static_cast<int>(CURRENTSCENE::Mask), []() -> LumoBaseView* {
        MaskView* spa = MaskView::create();
        // A failed spa screen is passed on as null, without an overlay.
        if (spa)
            spa->addChild(KeepsakeFixtureView::create(), 10);
        return spa;
    });
}

}  // namespace lumo::fixture
