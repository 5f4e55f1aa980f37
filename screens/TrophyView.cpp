/*
 * Builds the trophy shelf from the stored trophy records and lets won cups be dragged; a node's
 * tag is the id of its record. onRun loads the background and the shelf, then sets what is
 * visible, then where the won cups stand, so both later steps need the shelf to be set as the UI
 * node. A touch picks one won cup, each move shifts it by the finger's step, and the end of the
 * touch stores its place. The click node and previousTouch_ carry the drag from one touch handler
 * to the next.
 */
#include "screens/TrophyView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "engine/scene/Director.h"
#include "screens/KeepsakeActions.h"
#include "screens/TrophyViewAssets.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

bool isWon(const engine::Node* trophy) {
    return TrophyManager::getInstance()->getTrophy(trophy->getTag()).open;
}

// Stored places are whole units, cut toward zero.
void storePlace(const engine::Node* trophy) {
    // For example 120.7 is stored as 120 and -3.9 as -3, so a cup can come back less than one unit
    // off on each axis.
    TrophyManager::getInstance()->changeTrophyPosition(trophy->getTag(),
                                                       static_cast<int>(trophy->getPositionX()),
                                                       static_cast<int>(trophy->getPositionY()));
}

}  // namespace

TrophyView* TrophyView::create() {
    return engine::finishCreate(new (std::nothrow) TrophyView());
}

void TrophyView::onRun() {
    DragonBonesView* bg = LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(assets::kTrophyBgSkeleton), std::string(assets::kTrophyBgAtlas),
        ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    addChild(LumoReaderManager::getNodeFromStudio(std::string(assets::kTrophyBgLayout),
                                                  ALIGNTYPE::Centre, SCALETYPE::Big));
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(assets::kTrophyShelfLayout),
                                                            ALIGNTYPE::Centre, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    showOpenTrophy();
    placeTrophies();
}

void TrophyView::showOpenTrophy() {
    engine::Node* ui = getUINode();
    if (!ui)
        return;
    TrophyManager* trophies = TrophyManager::getInstance();
    const int newest = trophies->getNewOpenTrophy();
    for (engine::Node* child : ui->getChildren()) {
        const bool won = trophies->getTrophy(child->getTag()).open;
        // A cup and its silhouette carry the same tag and get opposite visibility, so a trophy
        // shows as one or the other. Children with other names are left as they are.
        if (child->getName() == assets::kTrophyCupNode) {
            child->setVisible(won);
            // When the newest id matches no cup's tag, there is neither sparkle nor sound.
            if (child->getTag() == newest) {
                if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                    effects->addParticle(std::string(assets::kNewTrophySparkle), child);
                LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kNewTrophySound));
            }
        } else if (child->getName() == assets::kTrophyGreyNode) {
            child->setVisible(!won);
        }
    }
}

void TrophyView::placeTrophies() {
    TrophyManager* trophies = TrophyManager::getInstance();
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    forEachChildNamed(getUINode(), assets::kTrophyCupNode, [&](engine::Node* trophy) {
        const TrophyRecord record = trophies->getTrophy(trophy->getTag());
        if (!record.open)
            return;
        // Zero in both coordinates means that no place is stored. One coordinate other than zero
        // is enough: (0, 240) is restored.
        if (record.x != 0 || record.y != 0) {
            trophy->setPosition(static_cast<float>(record.x), static_cast<float>(record.y));
            return;
        }
        // Never placed: it keeps its shelf place, which is stored now; the first trophy
        // shows the player that trophies can be dragged.
        if (trophy->getTag() == 1) {
            if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                effects->addMoveHead(trophy, engine::Vec2(win.width / 2, win.height / 2));
        }
        storePlace(trophy);
    });
}

bool TrophyView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    previousTouch_ = touch->getLocation();
    // Cleared first, so a touch that misses leaves no cup from an earlier drag behind.
    setClickNode(nullptr);
    engine::Node* trophy = firstChildNamed(
        getUINode(), assets::kTrophyCupNode,
        [&](engine::Node* t) { return getIsClickNode(t, previousTouch_) && isWon(t); });
    if (!trophy)
        return false;
    // Grabbing any won cup ends the dragging hint, not just the first trophy.
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->removeMoveHead();
    setClickNode(trophy);
    return true;
}

void TrophyView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* trophy = getClickNode();
    if (!trophy || !trophy->getParent())
        return;
    const engine::Node* shelf = trophy->getParent();
    const engine::Vec2 now = touch->getLocation();
    // Both points are converted to the shelf's space before subtracting, because the cup's
    // position is in that space while touches are in window pixels. On a shelf scaled by 0.5, a
    // finger step of 10 pixels moves the cup by 20 units.
    const engine::Vec2 delta =
        shelf->convertToNodeSpace(now) - shelf->convertToNodeSpace(previousTouch_);
    trophy->setPosition(trophy->getPosition() + delta);
    // The next step is measured from here; without this, every move would add the whole way since
    // the touch began once more.
    previousTouch_ = now;
}

void TrophyView::onTouchEnded(engine::Touch*, engine::Event*) {
    if (engine::Node* trophy = getClickNode())
        storePlace(trophy);
}

}  // namespace lumo
