/*
 * Runs the card album as a modal panel that swallows the touches it receives. onRun loads the
 * layout, and showCards gives each card its picture and lets some found ones sparkle. A tap is
 * chosen in onTouchBegan and acted on in onTouchEnded, which zooms a card in or out or closes the
 * album. The click node remembers which card is zoomed, and the layout's child kSelectViewName
 * tells whether a zoom is on, so both must stay in step until zoomOut has finished.
 */
#include "screens/CollectionView.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "app/ShellAssets.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/CollectionViewAssets.h"
#include "screens/KeepsakeActions.h"
#include "state/CollectionManager.h"

namespace lumo {

namespace {

// The node's tag is the card number, so a card's tag in the layout decides which record it shows.
bool isFound(const engine::Node* card) {
    return CollectionManager::getInstance()->getCollect(card->getTag()).open;
}

bool isCard(const engine::Node* node) {
    return node && node->getName() == assets::kCardNode;
}

}  // namespace

CollectionView* CollectionView::create() {
    return engine::finishCreate(new (std::nothrow) CollectionView());
}

void CollectionView::onRun() {
    addGrayLayer();
    engine::Node* ui = LumoReaderManager::getNodeFromStudio680_1024(
        std::string(assets::kAlbumLayout), ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    showCards();
}

void CollectionView::showCards() {
    std::vector<engine::Node*> found;
    forEachChildNamed(getUINode(), assets::kCardNode, [&](engine::Node* card) {
        auto* sprite = dynamic_cast<engine::Sprite*>(card);
        const bool open = isFound(card);
        // Number 0 selects the back picture. A card node that is no sprite keeps its look but
        // still counts as found.
        if (sprite)
            sprite->setTexture(cardPicture(open ? card->getTag() : 0));
        if (open)
            found.push_back(card);
    });

    // One or two found cards sparkle each; with more, two draws pick the sparkling ones,
    // and both may pick the same card.
    std::array<engine::Node*, 2> picks{};
    size_t pickCount = 0;
    // This bound keeps pickCount within the two places of picks; with no card found the loop below
    // does nothing.
    if (found.size() <= 2) {
        for (engine::Node* card : found)
            picks[pickCount++] = card;
    } else {
        // With 5 cards found, draws of 7 and 12 both give index 2, and that card then gets two
        // sparkles.
        for (int i = 0; i < 2; ++i)
            picks[pickCount++] = found[static_cast<size_t>(lrand48()) % found.size()];
    }
    for (engine::Node* card : std::span(picks.data(), pickCount)) {
        engine::ParticleSystem* sparkle =
            engine::ParticleSystem::create(std::string(assets::kAlbumSparkle));
        if (!sparkle)
            continue;
        const engine::Size size = card->getContentSize();
        // Half the content size is the middle of the card in its own space, so the sparkle follows
        // the card's position and scale.
        sparkle->setPosition(size.width / 2, size.height / 2);
        card->addChild(sparkle);
    }
}

void CollectionView::onEnter() {
    touches_.listen(this, kTouchPriority);
    // The album needs no sound tick: the node's own on-enter work only.
    engine::Node::onEnter();  // NOLINT(bugprone-parent-virtual-call)
}

void CollectionView::onExit() {
    // Pairs with listen in onEnter, so the album takes touches only while it is in the running
    // scene.
    touches_.stop();
    engine::Node::onExit();  // NOLINT(bugprone-parent-virtual-call)
}

bool CollectionView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* ui = getUINode();
    if (!ui)
        return true;
    // While a card is zoomed every tap belongs to it.
    if (isCard(getClickNode()) && ui->getChildByName(kSelectViewName))
        return true;
    // Forgets the last choice, so a tap on empty space leaves onTouchEnded nothing to act on.
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    engine::Node* close = ui->getChildByName(std::string(assets::kAlbumCloseNode));
    if (getIsClickNode(close, at)) {
        setClickNode(close);
        return true;
    }
    // The found test is part of the search, so a card not found yet is passed over and makes no
    // click sound.
    engine::Node* card = firstChildNamed(ui, assets::kCardNode, [&](engine::Node* c) {
        return getIsClickNode(c, at) && isFound(c);
    });
    if (card) {
        setClickNode(card);
        LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kAlbumClickSound));
    }
    return true;
}

void CollectionView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    engine::Node* ui = getUINode();
    if (!clicked || !ui)
        return;
    if (isCard(clicked)) {
        // The same tap handler serves both directions: an existing zoomed copy means the way back,
        // none means the way out.
        if (engine::Node* selectView = ui->getChildByName(kSelectViewName)) {
            zoomOut(clicked, selectView);
        } else if (auto* card = dynamic_cast<engine::Sprite*>(clicked)) {
            zoomIn(card);
        }
        return;
    }
    if (clicked->getName() == assets::kAlbumCloseNode)
        removeFromParent();
}

void CollectionView::zoomIn(engine::Sprite* card) {
    engine::Node* ui = getUINode();
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* dim = engine::Sprite::create(std::string(assets::kGrayLayerPicture));
    const engine::Size pic = dim->getContentSize();
    // Twice the window in window pixels: the layout's own scale is taken out again, so the
    // whole page is dimmed at every window size, small windows too.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    // The sizes are divisors here, so zero must be kept out. For a window 640 wide, a picture 64
    // wide and a layout scale of 0.5, the x scale is 2 * 640 / 64 / 0.5 = 40, which shows as 1280
    // pixels, twice the window.
    if (pic.width > 0 && pic.height > 0 && sx > 0 && sy > 0)
        dim->setScale(2 * win.width / pic.width / sx, 2 * win.height / pic.height / sy);
    dim->setPosition(kDimPlace);
    ui->addChild(dim, 0, kDimName);

    // The card itself only hides and keeps its place and scale; a copy flies instead, and zoomOut
    // reads the way home from the card.
    card->setVisible(false);
    engine::Sprite* zoomed = engine::Sprite::create(card->getTextureName());
    zoomed->setPosition(card->getPosition());
    zoomed->setScale(card->getScaleX(), card->getScaleY());
    ui->addChild(zoomed, 0, kSelectViewName);
    zoomed->runAction(moveAndScale(kZoomSeconds, kZoomedPlace, kZoomedScale));
}

void CollectionView::zoomOut(engine::Node* card, engine::Node* selectView) {
    if (selectView->getOpacity() != 255)
        return;  // already on its way back
    selectView->setOpacity(kReturningOpacity);
    // A tap during the zoom-in would otherwise leave two moves pulling at the same copy.
    selectView->stopAllActions();
    selectView->runAction(
        moveAndScale(kZoomSeconds, card->getPosition(), card->getScaleX(), card->getScaleY()));
    // Runs beside the flight and waits just as long, so the clean-up comes when the copy is home.
    // The click node stays set until then, so taps in between reach zoomOut and end at its opacity
    // test.
    selectView->runAction(engine::Sequence::create({
        engine::DelayTime::create(kZoomSeconds),
        engine::CallFunc::create([this, card, selectView] {
            card->setVisible(true);
            setClickNode(nullptr);
            selectView->removeFromParent();
            if (engine::Node* ui = getUINode())
                ui->removeChildByName(kDimName);
        }),
    }));
}

}  // namespace lumo
