/*
 * Guards a screen with a padlock on the view itself and a store panel hung on the UI layer, both
 * moved by timed pop animations. createGate fills the view from the gate table and gives it the
 * action that opens the map step; entering the scene registers it in LumoData, where the closing
 * of a video finds it. Paying with coins and reaching the video count both end in open, which runs
 * that action and removes the view. panel_ steers the rest: it stays set while a panel is shown or
 * still hiding, and showing, hiding and touch handling depend on it.
 */
#include "economy/MiniStoreView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "economy/LumoCoinManager.h"
#include "locks/LumoLockManager.h"
#include "economy/StoreAssets.h"
#include "economy/StoreDialogs.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"
#include "state/MapManager.h"

namespace lumo {

namespace {

// The columns are screen, map step, coins and videos: {8, 5, 100, 6} lets screen 8 open map step 5
// for 100 coins or at 6 videos. The video counts rise because the gates share one counter: three
// videos counted at screen 7 leave three to go at screen 8.
constexpr StepGate kGates[] = {
    {7, 4, 100, 3},
    {8, 5, 100, 6},
    {9, 6, 100, 9},
};

// Builds the scaling used in both directions: growing runs a little past the target and settles,
// shrinking swells a little first. The delay adds to the run time, so 0.9 s of delay ends at 0.9 +
// 0.5 = 1.4 s.
engine::FiniteTimeAction* popTo(float delay, float scale, bool in) {
    engine::ActionInterval* scaling = engine::ScaleTo::create(MiniStoreView::kPopSeconds, scale);
    engine::ActionInterval* eased = in ? static_cast<engine::ActionInterval*>(
                                             engine::EaseBackOut::create(scaling))
                                       : engine::EaseBackIn::create(scaling);
    if (delay <= 0)
        return eased;
    return engine::Sequence::create({engine::DelayTime::create(delay), eased});
}

}  // namespace

const StepGate* MiniStoreView::gateOf(int scene) {
    for (const StepGate& g : kGates) {
        if (g.scene == scene)
            return &g;
    }
    return nullptr;
}

MiniStoreView* MiniStoreView::createGate(int scene, std::function<void()> open) {
    const StepGate* gate = gateOf(scene);
    // The gate is tested first because the map step is read through it.
    if (!gate || MapManager::getInstance()->getMap(gate->mapStep).buyOpen)
        return nullptr;
    MiniStoreView* view = create();
    if (!view)
        return nullptr;
    view->setCoinNum(gate->coinNum);
    view->setVideoNum(gate->videoNum);
    const int step = gate->mapStep;
    // The step number is copied and the callback moved into the action, so nothing in it refers to
    // createGate's locals when it runs later.
    view->setOpenAction([step, open = std::move(open)] {
        MapManager::getInstance()->onOpenBuyMap(step);
        if (open)
            open();
    });
    return view;
}

MiniStoreView* MiniStoreView::create() {
    return engine::finishCreate(new (std::nothrow) MiniStoreView());
}

void MiniStoreView::onRun() {
    setName(kViewName);
    addGrayLayer();
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* padlock = engine::Sprite::create(std::string(assets::kStorePadlock));
    padlock->setName(kPadlockNode);
    padlock->setPosition(win.width / 2, win.height / 2);
    padlock->setScale(0);
    // The padlock is fully grown at 1.5 + 0.5 = 2.0 s, which is 0.3 s before the panel arrives at
    // 1.3 + 1.0 = 2.3 s.
    padlock->runAction(engine::Sequence::create({
        engine::DelayTime::create(kPadlockSeconds),
        engine::EaseBackOut::create(engine::ScaleTo::create(
            kPopSeconds, LumoScreenManager::getScreenSmallScale680_1024())),
    }));
    addChild(padlock);
    setVisible(false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kAppearSeconds),
        engine::Show::create(),
        engine::DelayTime::create(kPanelSeconds),
        engine::CallFunc::create([this] { addView(); }),
    }));
}

void MiniStoreView::onEnter() {
    LumoData::getInstance()->setRewardVideoStepView(this);
    LumoBaseView::onEnter();
}

void MiniStoreView::onExit() {
    LumoData* data = LumoData::getInstance();
    // Cleared only if this view is still the registered one, so a gate that registered itself in
    // the meantime keeps its place.
    if (data->getRewardVideoStepView() == this)
        data->setRewardVideoStepView(nullptr);
    // The delayed removal of a hiding panel is an action of this view and stops with it:
    // the panel must not stay behind on the UI layer.
    if (panel_ && panel_->getParent())
        panel_->removeFromParent();
    panel_.reset();
    setUINode(nullptr);
    LumoBaseView::onExit();
}

// Gives null while there is no panel. The label and bar helpers accept that, because their
// dynamic_cast of a null pointer is null.
engine::Node* MiniStoreView::panelNode(const char* path) const {
    return panel_ ? LumoReaderManager::findNode(panel_.get(), path, assets::kStoreLayout)
                  : nullptr;
}

void MiniStoreView::addView() {
    // The timed call from onRun and a touch on the padlock can both get here; the second one must
    // not build another panel.
    if (panel_)
        return;
    engine::Node* panel = LumoReaderManager::getNodeFromStudio680_1024(
        std::string(assets::kStoreLayout), ALIGNTYPE::Centre, SCALETYPE::Small);
    if (!panel)
        return;
    panel_ = panel;
    setUINode(panel);
    LumoUiLayer::getInstance()->addChild(panel);
    // Has to follow the setting of panel_, since onChangeNum returns at once without it.
    onChangeNum();
    struct Part {
        const char* name;
        float delay;
    };
    // The parts come one after another: the background grows from 0 to 0.5 s, the video offer from
    // 0.7 to 1.2 s and the coin offer from 0.9 to 1.4 s.
    for (const Part part : {Part{"bg", 0.f}, Part{"video", 0.7f}, Part{"buy", 0.9f}}) {
        if (engine::Node* n = panelNode(part.name)) {
            n->setScale(0);
            n->runAction(popTo(part.delay, 1.0f, true));
        }
    }
}

void MiniStoreView::removeView() {
    if (!panel_)
        return;
    struct Part {
        const char* name;
        float delay;
    };
    // The order is reversed on the way out, and the background finishes last at 0.9 + 0.5 = 1.4 s.
    // That equals kHideSeconds, so a change to these delays needs a matching change there.
    for (const Part part : {Part{"bg", 0.9f}, Part{"video", 0.2f}, Part{"buy", 0.f}}) {
        if (engine::Node* n = panelNode(part.name)) {
            // A part may still be growing; its action is stopped so that two actions do not set
            // the scale at once.
            n->stopAllActions();
            n->runAction(popTo(part.delay, 0.0f, false));
        }
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kHideSeconds),
        engine::CallFunc::create([this] {
            if (panel_ && panel_->getParent())
                panel_->removeFromParent();
            panel_.reset();
            setUINode(nullptr);
        }),
    }));
}

void MiniStoreView::onChangeNum() {
    if (!panel_)
        return;
    const LumoData* data = LumoData::getInstance();
    const int coins = data->getCoinNum();
    const int videos = data->getRewardVideoStepNum();
    setLabelNumber(panelNode("buy/num"), coins);
    setLabelNumber(panelNode("buy/max"), getCoinNum());
    // With 40 coins against a price of 100 the bar stands at 40 percent.
    setBarPercent(panelNode("buy/progress"), coins, getCoinNum());
    setLabelNumber(panelNode("video/num"), videos);
    setLabelNumber(panelNode("video/max"), getVideoNum());
    setBarPercent(panelNode("video/progress"), videos, getVideoNum());
}

void MiniStoreView::open() {
    // Leaving the parent may release the last other reference, so this one keeps the view alive to
    // the end of the method.
    engine::RefPtr<MiniStoreView> keep(this);
    if (open_)
        open_();
    removeView();
    // Leaving the scene runs onExit, which takes the panel down at once instead of after
    // kHideSeconds.
    if (getParent())
        removeFromParent();
}

void MiniStoreView::onRewardVideoCloseCallBack() {
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kVideoDelay),
        engine::CallFunc::create([this] {
            LumoData* data = LumoData::getInstance();
            data->setRewardVideoStepNum(data->getRewardVideoStepNum() + 1);
            // The new count is stored before the gate can open, so it is already saved when the
            // open action runs.
            LumoLocalManager::getInstance()->onWriteLocal();
            onChangeNum();
            // The shared counter may be past this gate's number, hence "at least" and not "equal":
            // with 7 videos stored, a gate of 3 opens at the next one, when the count is 8.
            if (data->getRewardVideoStepNum() >= getVideoNum())
                open();
        }),
    }));
}

bool MiniStoreView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    if (panel_) {
        for (const char* path : {"video/see", "buy/buy", "buy/minigame"}) {
            engine::Node* n = panelNode(path);
            if (getIsClickNode(n, at)) {
                setClickNode(n);
                return true;
            }
        }
        engine::Node* close = panelNode("bg/close");
        // Opacity serves as a flag here: 255 means the button is live, 254 that it has been
        // pressed. The touch is claimed in both cases.
        if (close && close->getOpacity() == 255 && getIsClickNode(close, at))
            setClickNode(close);
        return true;
    }
    engine::Node* padlock = getChildByName(kPadlockNode);
    if (getIsClickNode(padlock, at))
        setClickNode(padlock);
    return true;
}

void MiniStoreView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    setClickNode(nullptr);
    const std::string& name = clicked->getName();
    if (clicked == getChildByName(kPadlockNode)) {
        addView();
    } else if (name == "close") {
        clicked->setOpacity(254);  // a second touch while it closes is ignored
        removeView();
    } else if (name == "see") {
        // The panel stays up for this choice. When a video closes, the count comes back through
        // onRewardVideoCloseCallBack.
        LumoLockManager::getInstance()->onClickNodeLock(nullptr);
    } else if (name == "buy") {
        // The pending action holds a counted reference, so the view still exists if the action
        // runs after the view has left the screen.
        engine::RefPtr<MiniStoreView> self(this);
        LumoCoinManager::getInstance()->setPendingAction([self] { self->open(); });
        LumoCoinManager::getInstance()->onBuy(getCoinNum());
        removeView();
    } else if (name == "minigame") {
        addSelectGameView();
        removeView();
    }
}

}  // namespace lumo
