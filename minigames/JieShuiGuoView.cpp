/*
 * Drops fruit and bombs from above the screen and tests every 0.1 s whether one has reached the
 * basket the player drags. JieShuiGuoView keeps the falling items in items_: updateShow adds to
 * it, onDecodeHit searches it, and an item takes itself out in onDied, whether it was caught or
 * fell past the bottom. A caught fruit is replaced by a copy of its picture inside the basket and
 * counts a point, while a caught bomb ends the game. Two separate timers drive spawning and
 * catching, and both stop in stopPieces and onExit.
 */
#include "minigames/JieShuiGuoView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "minigames/JieShuiGuoViewAssets.h"

namespace lumo {

namespace {
constexpr const char* kShowKey = "update_show";
constexpr const char* kHitKey = "update_hit";
// Names of a falling fruit (and of one lying in the basket) and of a falling bomb.
constexpr const char* kFruitName = "guo";
constexpr const char* kBombName = "zhadan";

std::string str(std::string_view s) {
    return std::string(s);
}

constexpr ClockedGame kFruitGame{assets::kJieShuiGuoLayout, assets::kFruitTimeNode,
                                  assets::kFruitScoreNode, assets::kFruitTimeUpSound};
}  // namespace

JieShuiGuoView::JieShuiGuoView() : ClockedCoinGameView(kFruitGame) {}

JieShuiGuoView* JieShuiGuoView::create() {
    return engine::finishCreate(new (std::nothrow) JieShuiGuoView());
}

void JieShuiGuoView::onRun() {
    engine::Node* bg = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kJieShuiGuoBgLayout), ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg, kBgZ);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kJieShuiGuoLayout), ALIGNTYPE::Centre, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui, kLayerZ);
    startClock();
    addPauseButton(assets::kFruitPausePicture, kPauseZ);
    // The first item falls at once instead of after the timer's first 2 s.
    updateShow(0);
}

void JieShuiGuoView::onEnter() {
    ClockedCoinGameView::onEnter();
    schedule([this](float dt) { updateShow(dt); }, kShowKey, kShowInterval);
    schedule([this](float dt) { updateHit(dt); }, kHitKey, kHitInterval);
}

void JieShuiGuoView::onExit() {
    unschedule(kShowKey);
    unschedule(kHitKey);
    ClockedCoinGameView::onExit();
}

engine::Sprite* JieShuiGuoView::getBasket() const {
    return dynamic_cast<engine::Sprite*>(
        LumoReaderManager::findNode(getUINode(), assets::kBasketNode, assets::kJieShuiGuoLayout));
}

engine::Node* JieShuiGuoView::getBasketGroup() const {
    return LumoReaderManager::findNode(getUINode(), assets::kBasketGroupNode,
                                       assets::kJieShuiGuoLayout);
}

void JieShuiGuoView::updateShow(float) {
    onAddShuiGuo();
    if (lrand48() % 3 == 0)
        onAddShuiGuo();
}

void JieShuiGuoView::onAddShuiGuo() {
    ShuiGuoView* item = ShuiGuoView::create();
    if (!item)
        return;
    addChild(item, kItemZ);
    items_.push_back(item);
}

void JieShuiGuoView::removeShuiGuo(ShuiGuoView* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end())
        items_.erase(it);
}

bool JieShuiGuoView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // onTouchEnded does nothing, so the group of the last drag is let go here; otherwise a touch
    // beside the basket would go on dragging it.
    setClickNode(nullptr);
    if (!getIsOver() && getIsClickNode(getBasket(), touch->getLocation()))
        setClickNode(getBasketGroup());
    return true;
}

// The finger's x is taken into the parent's space and set directly, so at the first move the
// group's origin jumps to the finger.
void JieShuiGuoView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* group = getClickNode();
    if (getIsOver() || !group || !group->getParent())
        return;
    // Only across; the basket may leave the screen.
    group->setPositionX(group->getParent()->convertToNodeSpace(touch->getLocation()).x);
}

void JieShuiGuoView::updateHit(float) {
    onDecodeHit();
}

// Runs a rough test around the basket first, with the item's height on screen as its margin, then
// an exact one on the item's position. A basket at x 300 and 200 wide takes positions from 200 to
// 400, measured in its parent and compared in world space.
bool JieShuiGuoView::isCaught(ShuiGuoView* item, engine::Sprite* basket) const {
    const engine::Vec2 p = item->getParent()->convertToWorldSpace(item->getPosition());
    const float side = item->getContentSize().height * item->getScaleY();
    if (!getIsClickNodeRect(basket, p, side))
        return false;
    // Inside the basket's width and at or above its origin line.
    engine::Node* parent = basket->getParent();
    const engine::Vec2 at = basket->getPosition();
    const float half = basket->getContentSize().width / 2;
    const engine::Vec2 left = parent->convertToWorldSpace(engine::Vec2(at.x - half, at.y));
    const engine::Vec2 right = parent->convertToWorldSpace(engine::Vec2(at.x + half, at.y));
    const engine::Vec2 centre = parent->convertToWorldSpace(at);
    return centre.y <= p.y && left.x <= p.x && right.x >= p.x;
}

void JieShuiGuoView::onDecodeHit() {
    engine::Sprite* basket = getBasket();
    if (!basket)
        return;
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](ShuiGuoView* item) { return isCaught(item, basket); });
    if (it == items_.end())
        return;
    ShuiGuoView* item = *it;
    if (item->getIsZhaDan()) {
        LumoSoundManager::getInstance()->onPlayEffect(str(assets::kFruitBombSound));
        LumoEffectLayer::getInstance()->addParticle(str(assets::kFruitBombParticle), item);
        // items_ may change from here on; item was copied out of the iterator before, so it can
        // still be used.
        onGameOver();
        item->onDied();
        return;
    }
    catchFruit(item, basket);
}

// Puts a copy of the fruit's picture into the basket and counts the point. onDied must come last,
// since it removes the sprite whose texture is copied here.
void JieShuiGuoView::catchFruit(ShuiGuoView* item, engine::Sprite* basket) {
    LumoSoundManager::getInstance()->onPlayEffect(str(assets::kFruitCatchSound));
    engine::Sprite* fruit = engine::Sprite::createWithTexture(item->getSprite()->getTexture());
    fruit->setName(item->getName());
    const engine::Size bs = basket->getContentSize();
    // The offset runs from -20 to 19, so in a basket 200 wide the fruit drops in at x 80 to 119.
    const float x = bs.width / 2 + static_cast<float>(lrand48() % 40) - 20;
    fruit->setPosition(x, bs.height);
    basket->addChild(fruit, -1);
    const float y = fruit->getContentSize().height + 10 + static_cast<float>(lrand48() % 30);
    // The callback may hold plain pointers: the action runs on the fruit, which is the basket's
    // child, so it does not run without them.
    fruit->runAction(engine::Sequence::create({
        engine::MoveTo::create(0.2f, engine::Vec2(x, y)),
        engine::CallFunc::create([basket, fruit] {
            // About every second fruit stays, and always the first.
            if (basket->getChildrenCount() > 1 && lrand48() % 2 == 1)
                fruit->removeFromParent();
        }),
    }));
    ++score_;
    onChangeScore();
    engine::Node* layer = getUINode();
    // The fruit has not moved yet, so the picture pops up at the basket's top edge. Its position
    // is in the basket's space and reaches the layer's by way of world space.
    addScorePop(layer, assets::kFruitPlusPicture,
                layer->convertToNodeSpace(basket->convertToWorldSpace(fruit->getPosition())));
    item->onDied();
}

// An item's fall runs on the item node itself, so pausing that node leaves it hanging where it is.
void JieShuiGuoView::stopPieces() {
    unschedule(kShowKey);
    unschedule(kHitKey);
    for (ShuiGuoView* item : items_)
        item->pause();
}

void JieShuiGuoView::pausePieces(bool paused) {
    for (ShuiGuoView* item : items_) {
        if (paused)
            item->pause();
        else
            item->resume();
    }
}

CoinGameOverView* JieShuiGuoView::createGameOverPanel() {
    return JieShuiGuoGameOverView::create(this);
}

CoinGameOverlay* JieShuiGuoView::createPausePanel() {
    return JieShuiGuoPauseView::create(this);
}

// ---- one falling item ----------------------------------------------------------------------

ShuiGuoView* ShuiGuoView::create() {
    return engine::finishCreate(new (std::nothrow) ShuiGuoView());
}

void ShuiGuoView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    // n is 1 to 10: 9 and 10 make a bomb, one item in five, and 1 to 8 choose the fruit picture.
    const long n = lrand48() % 10 + 1;
    bomb_ = n > 8;
    setName(bomb_ ? kBombName : kFruitName);
    sprite_ = addCentredPicture(this,
                                bomb_ ? str(assets::kFruitBombPicture)
                                      : str(assets::kFruitPrefix) + std::to_string(n) + ".png",
                                LumoScreenManager::getScreenSmallScale());
    sprite_->setName(str(assets::kFruitSpriteName));
    const engine::Size size = getContentSize();
    const float w = size.width * getScaleX(), h = size.height * getScaleY();
    // Keeps the whole item inside the window: with a width of 640 and an item 80 wide, span is 560
    // and x runs from 40 to 599. The minimum of 1 avoids a modulo by zero when the item is as wide
    // as the window.
    const long span = std::max(1L, static_cast<long>(win.width - w));
    const float x = static_cast<float>(static_cast<long>(lrand48() % span + w * 0.5f));
    setPosition(x, win.height + h * 0.5f);
    // The fall always covers the same way, from just above the top edge to just below the bottom,
    // so fewer seconds mean a faster item.
    fallSeconds_ = static_cast<int>(lrand48() % 4) + 3;
    runAction(engine::Sequence::create({
        engine::MoveTo::create(static_cast<float>(fallSeconds_), engine::Vec2(x, -h * 0.5f)),
        engine::CallFunc::create([this] { onDied(); }),
    }));
}

// Leaves the game's list first, so the next catch test no longer sees the item. A caught item's
// fall may still be running and call this again at its end; removeShuiGuo then finds nothing and
// changes nothing. keep holds the item alive until the function returns.
void ShuiGuoView::onDied() {
    engine::RefPtr<ShuiGuoView> keep(this);
    if (auto* game = dynamic_cast<JieShuiGuoView*>(getParent()))
        game->removeShuiGuo(this);
    removeAllChildren();
    sprite_ = nullptr;
}

}  // namespace lumo
