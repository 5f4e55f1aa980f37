/*
 * Carries what the coin games have in common: taking over the window, pausing, leaving,
 * restarting, and the panels laid over them. Entering hides the button bar and the main layer, and
 * exiting undoes that. The panels hold a pointer to their game and call back into it: the pause
 * panel resumes it first, the game-over panel leaves or replaces it. The free functions fill clock
 * and number labels and place score pops and centred pictures.
 */
#include "minigames/CoinGameView.h"

#include <cstdio>
#include <utility>

#include "app/LumoButtonLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "state/Coins.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"

namespace lumo {

void CoinGameView::onEnter() {
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->setVisible(false);
    // The game covers the whole window: the screen under it need not be drawn meanwhile.
    if (LumoMainLayer* screen = LumoMainLayer::getInstance()) {
        // Kept so that onExit() returns the screen to the state it was in; a screen already hidden
        // stays hidden.
        screenWasVisible_ = screen->isVisible();
        screen->setVisible(false);
    }
    LumoBaseView::onEnter();
}

void CoinGameView::onExit() {
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->setVisible(true);
    if (LumoMainLayer* screen = LumoMainLayer::getInstance())
        screen->setVisible(screenWasVisible_);
    LumoBaseView::onExit();
}

void CoinGameView::pauseGame() {
    pause();
}

void CoinGameView::resumeGame() {
    resume();
}

void CoinGameView::leaveGame() {
    engine::RefPtr<CoinGameView> keep(this);  // the caller may be one of our children
    LumoUiLayer::getInstance()->removeHideBannerUI(this);
}

void CoinGameView::playAgain() {
    // createAgain() is called on this object after its parent has let go of it.
    engine::RefPtr<CoinGameView> keep(this);
    // A plain add: the banner is still hidden, and the banner-restoring remove of the next
    // game must still know whether it showed before the first one.
    removeFromParent();
    // The old game must be out first: its onExit() restores the screen, and the new onEnter() then
    // saves that value. The other way round it would save false, and the screen would stay hidden
    // after the last game.
    LumoUiLayer::getInstance()->addChild(createAgain());
}

void CoinGameView::addPauseButton(std::string_view picture, int z) {
    const std::string file(picture);
    auto* item = engine::MenuItemImage::create(file, file, file, [this](engine::Ref*) { onPause(); });
    if (!item)
        return;
    item->setName("pause");
    item->setScale(LumoScreenManager::getScreenSmallScale());
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    // Needs the scale set above. A picture 80 wide at scale 0.5 in a window 640 wide gets x = 640
    // - 20 = 620, half its shown width from the right edge.
    item->setPosition(win.width - item->getContentSize().width * 0.5f * item->getScaleX(),
                      win.height - LumoScreenManager::getScreenBigScale() * 160);
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    addChild(menu, z);
}

// `make` runs when the delay is over, so the panel is built from the state of that moment; if it
// returns null, nothing is added.
void CoinGameView::addOverlayLater(float delay, std::function<CoinGameOverlay*()> make) {
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create([this, make = std::move(make)] {
            if (CoinGameOverlay* panel = make())
                addChild(panel, kOverlayZ);
        }),
    }));
}

std::string clockText(int seconds) {
    char text[16];
    // 75 gives 01:15 and 6000 gives 100:00, since two digits is only the least width.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void showClock(engine::Node* label, int seconds) {
    if (auto* text = dynamic_cast<engine::Label*>(label))
        text->setString(clockText(seconds));
}

void addScorePop(engine::Node* layer, std::string_view picture, const engine::Vec2& at) {
    if (!layer)
        return;
    engine::Sprite* plus = engine::Sprite::create(std::string(picture));
    plus->setPosition(at);
    layer->addChild(plus);
    plus->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::MoveBy::create(0.5f, engine::Vec2(0, 100)),
                               engine::FadeOut::create(0.5f)}),
        engine::RemoveSelf::create(),
    }));
}

engine::Sprite* addCentredPicture(engine::Node* view, const std::string& file, float scale) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    const engine::Size size = sprite->getContentSize();
    view->setContentSize(size);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // In the view's own units, before its scale: a 200 x 100 picture sits at (100, 50) and at
    // scale 0.5 shows as 100 x 50.
    sprite->setPosition(size.width / 2, size.height / 2);
    view->addChild(sprite);
    view->setScale(scale);
    return sprite;
}

void showNumber(engine::Node* label, int value) {
    if (auto* text = dynamic_cast<engine::Label*>(label))
        text->setString(std::to_string(value));
}

// ---- overlays --------------------------------------------------------------------------

CoinGameOverlay::CoinGameOverlay(CoinGameView* game, std::string layout,
                                 std::vector<std::string> buttons)
    : game_(game), layout_(std::move(layout)), buttons_(std::move(buttons)) {}

void CoinGameOverlay::onRun() {
    const std::vector<std::string_view> paths(buttons_.begin(), buttons_.end());
    addDialog(layout_, paths);
}

CoinGamePauseView::CoinGamePauseView(CoinGameView* game, std::string layout)
    : CoinGameOverlay(game, std::move(layout), {"back", "goon"}) {}

void CoinGamePauseView::onButton(const std::string& name) {
    CoinGameView* game = getGame();
    // Comes before either branch, since each takes this panel off the stage. Any name but "back"
    // closes the panel.
    game->resumeGame();
    if (name == "back")
        game->leaveGame();
    else
        removeFromParent();
}

CoinGameOverView::CoinGameOverView(CoinGameView* game, std::string layout)
    : CoinGameOverlay(game, std::move(layout), {"back", "again"}) {}

void CoinGameOverView::onChangeScore(int score, int coins) {
    engine::Node* ui = getUINode();
    showNumber(LumoReaderManager::findNode(ui, "score", "game over"), score);
    showNumber(LumoReaderManager::findNode(ui, "coin", "game over"), coins);
    // The labels are refreshed on each call, the payment is not: calls with 5 and then 9 coins
    // show 9 but pay 5.
    if (paid_)
        return;
    paid_ = true;
    LumoData* data = LumoData::getInstance();
    data->setCoinNum(coins::add(data->getCoinNum(), coins));
    LumoLocalManager::getInstance()->onWriteLocal();
}

// Both choices drop the finished game, so it is not resumed first.
void CoinGameOverView::onButton(const std::string& name) {
    if (name == "back")
        getGame()->leaveGame();
    else
        getGame()->playAgain();
}

}  // namespace lumo
