/*
 * Builds a screen of named sprites and one icon list, and turns taps on the sprites into store,
 * lock and screen-change calls. onRun lays everything out. onTouchBegan finds the sprite under the
 * finger and keeps it as the click node; onTouchEnded takes it back and picks the action by the
 * node's name, so a name given in onRun has to match the strings in both handlers.
 * installStoreFixture registers this screen for Logo and for Home, so it has to run before the
 * game asks for its first screen.
 */
#include "StoreFixtureView.h"

#include <string>

#include "app/GameViews.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "locks/LumoLockManager.h"
#include "economy/MiniStoreView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/LumoListView.h"
#include "state/MapManager.h"

namespace lumo::fixture {

namespace {

// The path comes from a compile-time macro, so the program needs that source tree in place when it
// runs.
const std::string kListLayout = std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/layouts/item_list.csb";
// Item pictures: any of the package's round pictures will do for the list's own tests.
constexpr const char* kItemPictures[] = {
    "clear.png",           "mainbtn_common.png", "mainbtn_music_on.png", "mainbtn_collect.png",
    "mainbtn_save.png",    "mainbtn_more.png",   "mainbtn_map.png",
};

class FixtureList : public LumoListView {
public:
    static FixtureList* create() { return engine::finishCreate(new (std::nothrow) FixtureList()); }
    void onRun() override {
        engine::Node* ui =
            LumoReaderManager::getNodeFromStudio(kListLayout, ALIGNTYPE::BottomRight, SCALETYPE::Small);
        // A layout that fails to load leaves no UI node set. StoreFixtureView::onRun tests
        // getUINode() and then leaves the list out.
        if (!ui)
            return;
        setUINode(ui);
        addChild(ui);
    }

protected:
    FixtureList() = default;
};

// The name is the key the touch handlers look for, and the position is in the parent's
// coordinates. The sprite is returned so the caller can tag or tint it.
engine::Sprite* addButton(engine::Node* parent, const char* name, const char* picture,
                          engine::Vec2 at) {
    engine::Sprite* b = engine::Sprite::create(picture);
    b->setName(name);
    b->setPosition(at);
    b->setScale(LumoScreenManager::getScreenSmallScale());
    parent->addChild(b);
    return b;
}

}  // namespace

StoreFixtureView* StoreFixtureView::create() {
    return engine::finishCreate(new (std::nothrow) StoreFixtureView());
}

void StoreFixtureView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* bg = engine::Sprite::create("ditu/bj.png");
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setScale(LumoScreenManager::getScreenBigScale());
    addChild(bg);

    // Two lipsticks: tag 3 is free, tag 4 is locked.
    for (int tag : {3, 4}) {
        // Positions are fractions of the frame: in a 768 x 1024 window the free lipstick is
        // centred near (92, 563) and the locked one near (92, 430).
        engine::Sprite* tool = addButton(this, "kouhong", "ministore/minigame.png",
                                         engine::Vec2(win.width * 0.12f, win.height * (tag == 3 ? 0.55f : 0.42f)));
        tool->setTag(tag);
        // The lock is looked up by name and tag together, so both have to be set before this call.
        LumoLockManager::getInstance()->addNodeLock(tool);
    }
    addButton(this, "games", "minigame/btn.png", engine::Vec2(win.width * 0.14f, win.height * 0.85f));
    addButton(this, "leave", "mainbtn_home.png", engine::Vec2(win.width * 0.12f, win.height * 0.25f));
    addButton(this, "map", "mainbtn_map.png", engine::Vec2(win.width * 0.36f, win.height * 0.12f));
    addButton(this, "leave_later", "mainbtn_next.png", engine::Vec2(win.width * 0.12f, win.height * 0.12f));
    // The tint tells this sprite from the two lipsticks, which use the same picture.
    addButton(this, "gate", "ministore/minigame.png", engine::Vec2(win.width * 0.12f, win.height * 0.68f))
        ->setColor({255, 200, 120});

    FixtureList* list = FixtureList::create();
    // Without its layout the list is dropped, but the sprites added above stay usable.
    if (!list || !list->getUINode())
        return;
    list->setName("list");
    LumoListView::Icons icons;
    // n also indexes kItemPictures, which has seven entries; more icons need more pictures.
    for (int n = 0; n <= 6; ++n) {
        LumoListIconView* icon = LumoListIconView::create();
        icon->setName("item");
        icon->setTag(n);
        icon->setIconName(n == 0 ? "" : "icon_toufa");
        icon->setIconNum(n);
        icon->setListView(list);
        icon->addFile(kItemPictures[n]);
        icons.emplace_back(icon);
    }
    addChild(list);
    list->addIconView(std::move(icons), LIST_DIRECTION::Vertical);
}

bool StoreFixtureView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Cleared first, so a touch that misses leaves no node from an earlier one.
    setClickNode(nullptr);
    // The names are the outer loop, so where sprites overlap the earlier name wins, whatever the
    // child order.
    for (const char* name : {"games", "leave", "leave_later", "gate", "map", "kouhong"}) {
        for (engine::Node* c : getChildren()) {
            if (c->getName() == name && getIsClickNode(c, touch->getLocation())) {
                setClickNode(c);
                return true;
            }
        }
    }
    return false;
}

void StoreFixtureView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* c = getClickNode();
    // Cleared before the action runs, because the action may replace this screen. Where the finger
    // lifts is not looked at.
    setClickNode(nullptr);
    if (!c)
        return;
    const std::string& name = c->getName();
    if (name == "games") {
        if (engine::Node* game = engine::ViewRegistry::make(views::kMiniGame, 1))
            LumoUiLayer::getInstance()->addHideBannerUI(game);
    } else if (name == "map") {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, true);
    } else if (name == "leave") {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true);
    } else if (name == "leave_later") {
        // The callback captures nothing, so it does not depend on this view when the wait ends.
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kLaterSeconds),
            engine::CallFunc::create(
                [] { LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true); }),
        }));
    } else if (name == "gate") {
        // The prince's make-up gate, as if its step had never been bought.
        for (auto& step : MapManager::getInstance()->records())
            step.buyOpen = step.id < 4 || step.id > 6 ? step.buyOpen : false;
        // 8 is the make-up step's scene number. Steps 4 to 6 have just been marked as not bought;
        // the others keep their value.
        if (MiniStoreView* gate = MiniStoreView::createGate(8, [] {
                LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true);
            }))
            addChild(gate);
    } else if (name == "kouhong") {
        LumoLockManager* locks = LumoLockManager::getInstance();
        // A free lipstick does nothing; a locked one starts the unlock.
        if (locks->getNodeIsLock(c))
            locks->onClickNodeLock(c);
    }
}

void installStoreFixture() {
    LumoScreenManager* screens = LumoScreenManager::getInstance();
    screens->setScreenFactory(static_cast<int>(CURRENTSCENE::Logo),
                              [] { return StoreFixtureView::create(); });
    screens->setScreenFactory(static_cast<int>(CURRENTSCENE::Home),
                              [] { return StoreFixtureView::create(); });
}

}  // namespace lumo::fixture
