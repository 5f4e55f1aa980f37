/*
 * Provides a common base for modal dialogs, the dialogs built on it and small helpers that the
 * step gate's store uses too. A dialog passes its layout and button paths to addDialog from onRun;
 * the base then matches touches to that list and calls onButton with the button's short name,
 * where the dialog acts and closes itself. Purchases are not carried out here: BuyView hands its
 * action and price to LumoCoinManager. The video loading view differs in having no buttons, just a
 * spinner on a grey layer.
 */
#include "economy/StoreDialogs.h"

#include <string>

#include "app/GameViews.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "economy/LumoCoinManager.h"
#include "economy/StoreAssets.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "state/LumoData.h"

namespace lumo {

// ---- the modal base -------------------------------------------------------------------

void LumoModalView::onEnter() {
    listenWithPress(touches_, kTouchPriority);
    // Not the base view's scene-graph listener: the dialog is asked before everything.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): its own listener replaces the base view's
    engine::Node::onEnter();
}

void LumoModalView::onExit() {
    // Pairs with the listening started in onEnter, so a closed dialog no longer claims touches.
    touches_.stop();
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): its own listener replaces the base view's
    engine::Node::onExit();
}

void LumoModalView::addDialog(std::string_view file, std::span<const std::string_view> paths) {
    // Added before the layout so that the grey lies beneath the dialog.
    addGrayLayer();
    engine::Node* ui = LumoReaderManager::getNodeFromStudio680_1024(
        std::string(file), ALIGNTYPE::Centre, SCALETYPE::Small);
    // The UI node stays unset in this case, which is what addCoinNum checks for.
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
    for (std::string_view path : paths) {
        engine::Node* button = LumoReaderManager::findNode(ui, path, file);
        // The part after the last slash becomes the button's name: "buy/close" is stored as
        // "close", and "ok" stays as it is. Two paths with the same last part would share a name,
        // and getButton would find the first. The name is copied, so the caller's list may be
        // temporary.
        const auto slash = path.rfind('/');
        buttons_.emplace_back(std::string(slash == std::string_view::npos ? path
                                                                          : path.substr(slash + 1)),
                              button);
    }
}

engine::Node* LumoModalView::getButton(std::string_view name) const {
    for (const auto& [n, node] : buttons_) {
        if (n == name)
            return node;
    }
    return nullptr;
}

bool LumoModalView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    // Where buttons overlap, the one listed first in addDialog wins.
    for (const auto& [name, node] : buttons_) {
        if (getIsClickNode(node, touch->getLocation())) {
            setClickNode(node);
            break;
        }
    }
    return true;  // nothing under a dialog gets the touch
}

void LumoModalView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    if (!clicked)
        return;
    // Cleared before the handler runs, so one press is handled once.
    setClickNode(nullptr);
    // Finds the name that belongs to the pressed node. It refers into buttons_, so it stays valid
    // during the handler as long as the dialog is held.
    for (const auto& [name, node] : buttons_) {
        if (node == clicked) {
            // The handler may close the dialog; it stays alive until the handler returns.
            engine::RefPtr<LumoModalView> keep(this);
            onButton(name);
            return;
        }
    }
}

void LumoModalView::close() {
    // A dialog already taken off its parent is left alone, so a second call does nothing.
    if (getParent())
        removeFromParent();
}

// ---- shared helpers ---------------------------------------------------------------------

void addSelectGameView() {
    // The view is made by its registry key, so this code needs no knowledge of its class. A null
    // result adds nothing.
    if (engine::Node* view = engine::ViewRegistry::make(views::kSelectGameView))
        LumoUiLayer::getInstance()->addChild(view);
}

void setLabelNumber(engine::Node* label, int value) {
    // A null node or one of another type fails the cast and is skipped, so callers can pass a
    // lookup result unchecked.
    if (auto* l = dynamic_cast<engine::Label*>(label))
        l->setString(std::to_string(value));
}

void setBarPercent(engine::Node* bar, int value, int whole) {
    // 30 of 120 gives 25 percent. A whole of zero or less counts as full, which also avoids
    // dividing by zero. No upper limit is applied here: 150 of 100 passes on 150.
    if (auto* b = dynamic_cast<engine::LoadingBar*>(bar))
        b->setPercent(whole > 0 ? 100.f * static_cast<float>(value) / static_cast<float>(whole)
                                : 100.f);
}

// ---- BuyView ----------------------------------------------------------------------------

BuyView* BuyView::create() {
    return engine::finishCreate(new (std::nothrow) BuyView());
}

void BuyView::onRun() {
    addDialog(assets::kBuyLayout, {"buy/buy", "buy/minigame", "buy/close"});
}

void BuyView::addCoinNum(int price) {
    // The price is kept even when there is no layout to show it, because the "buy" button later
    // reads it back as the amount to pay.
    setCoinNum(price);
    engine::Node* ui = getUINode();
    if (!ui)
        return;
    const int coins = LumoData::getInstance()->getCoinNum();
    setLabelNumber(LumoReaderManager::findNode(ui, "buy/num", assets::kBuyLayout), coins);
    setLabelNumber(LumoReaderManager::findNode(ui, "buy/max", assets::kBuyLayout), price);
    setBarPercent(LumoReaderManager::findNode(ui, "buy/progress", assets::kBuyLayout), coins,
                  price);
}

void BuyView::onButton(const std::string& name) {
    if (name == "buy") {
        LumoCoinManager* coins = LumoCoinManager::getInstance();
        // The action is handed over before the purchase starts, so it is already in place if the
        // purchase succeeds at once.
        coins->setPendingAction(purchase_);
        coins->onBuy(getCoinNum());
    } else if (name == "minigame") {
        addSelectGameView();
    }
    // Reached for all three buttons; "close" needs no branch of its own.
    close();
}

// ---- BuyConfimView ----------------------------------------------------------------------

BuyConfimView* BuyConfimView::create() {
    return engine::finishCreate(new (std::nothrow) BuyConfimView());
}

void BuyConfimView::onRun() {
    addDialog(assets::kBuyConfirmLayout, {"yes", "no"});
}

void BuyConfimView::onButton(const std::string& name) {
    if (name == "yes" && confirm_) {
        // The callback is moved out and the member emptied before the call, so it cannot run a
        // second time even if it leads back here. The explicit null matters because a moved-from
        // std::function has an unspecified state. The dialog is still open while the callback
        // runs.
        const auto confirm = std::move(confirm_);
        confirm_ = nullptr;
        confirm();
    }
    close();
}

// ---- BuyFailView ------------------------------------------------------------------------

BuyFailView* BuyFailView::create() {
    return engine::finishCreate(new (std::nothrow) BuyFailView());
}

void BuyFailView::onRun() {
    addDialog(assets::kBuyFailLayout, {"close", "minigame"});
}

void BuyFailView::onButton(const std::string& name) {
    if (name == "minigame")
        addSelectGameView();
    // Both buttons close the dialog; "minigame" adds the game picker first.
    close();
}

// ---- VideoFailView ----------------------------------------------------------------------

VideoFailView* VideoFailView::create() {
    return engine::finishCreate(new (std::nothrow) VideoFailView());
}

void VideoFailView::onRun() {
    addDialog(assets::kVideoFailLayout, {"ok"});
}

// The name is ignored because "ok" is the sole button.
void VideoFailView::onButton(const std::string&) {
    close();
}

// ---- VideoLoadingView -------------------------------------------------------------------

VideoLoadingView* VideoLoadingView::create() {
    return engine::finishCreate(new (std::nothrow) VideoLoadingView());
}

void VideoLoadingView::onRun() {
    addGrayLayer();
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* spinner = engine::Sprite::create(std::string(assets::kVideoSpinner));
    spinner->setName("spinner");
    spinner->setPosition(win.width / 2, win.height / 2);
    spinner->setScale(LumoScreenManager::getScreenBigScale680_1024());
    // One round goes from 0 to 180 and on to 360 degrees, and then the angle is set back to 0.
    // Without that reset the next round would start from 360 and its first target of 180 would lie
    // behind it.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(kHalfTurnSeconds, 180),
        engine::RotateTo::create(kHalfTurnSeconds, 360),
        engine::CallFuncN::create([](engine::Node* n) { n->setRotation(0); }),
    })));
    addChild(spinner);
}

}  // namespace lumo
