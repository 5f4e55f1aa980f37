/*
 * Runs the map on which the player chooses a treatment step or the trophy screen. onRun builds the
 * scenery, then onShowHui sets each step's look from its MapManager record and markProgress adds
 * marks and a pulse from the trophies. Last, addNewOpenStep celebrates a step just opened. A touch
 * stores the chosen node as the click node, and onSeleteScene animates it before changing the
 * scene. While the click node is set the map refuses touches, so it is cleared again when no
 * screen exists for the choice.
 */
#include "screens/MapView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "minigames/MiniGameView.h"
#include "screens/MapViewAssets.h"
#include "engine/scene/Sprite.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

const engine::Color3B kGray{128, 128, 128};
const engine::Color3B kWhite{255, 255, 255};

// Steps share one name and differ by tag, which is the step number used for the map and trophy
// records.
bool isStep(const engine::Node* node) {
    return node->getName() == assets::kStepNode;
}

}  // namespace

MapView* MapView::create() {
    return engine::finishCreate(new (std::nothrow) MapView());
}

void MapView::onRun() {
    setName("map_view");
    engine::Node* background = LumoReaderManager::getActionNodeFromStudio(
        std::string(assets::kMapBgLayout), ALIGNTYPE::Centre, SCALETYPE::Big, true);
    setUIBgNode(background);
    addChild(background);
    engine::Node* ui = LumoReaderManager::getActionNodeFromStudio(
        std::string(assets::kMapLayout), ALIGNTYPE::Centre, SCALETYPE::Small, true);
    setUINode(ui);
    addChild(ui);
    addChild(LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(assets::kMapFishSkeleton), std::string(assets::kMapFishAtlas),
        ALIGNTYPE::Centre, SCALETYPE::Small));
    addChild(LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(assets::kMapSeabedSkeleton), std::string(assets::kMapSeabedAtlas),
        ALIGNTYPE::Bottom, SCALETYPE::FullX));
    // Comes before addNewOpenStep, so the steps already have their visibility when the particles
    // are added to one.
    onShowHui();
    addChild(MiniGameView::create());
    addNewOpenStep();
}

void MapView::onShowHui() {
    if (!getUINode())
        return;
    MapManager* maps = MapManager::getInstance();
    for (engine::Node* child : getUINode()->getChildren()) {
        // A step and its kStepHuiNode counterpart are looked up by their own tags, so a pair needs
        // the same tag to switch together.
        const MapRecord step = maps->getMap(child->getTag());
        if (isStep(child)) {
            // Three states result: a closed step is hidden and its counterpart shown, an open
            // unpaid one is grey and pulsing, and an open paid one has its full colours.
            child->setVisible(step.open);
            if (step.open && !step.buyOpen) {
                child->setColor(kGray);
                child->setScale(1.0f);
                child->runAction(engine::RepeatForever::create(engine::Sequence::create({
                    engine::ScaleTo::create(0.5f, 0.9f),
                    engine::ScaleTo::create(0.5f, 1.0f),
                })));
            } else if (step.open) {
                child->setColor(kWhite);
            }
        } else if (child->getName() == assets::kStepHuiNode) {
            child->setVisible(!step.open);
        }
    }
    // Has to follow the loop, because it reads the visibility set there to tell which steps are
    // open.
    markProgress();
}

// Progress on the map: a step whose trophy is won carries a small mark at its upper right;
// the first open step not done yet pulses gently (an unpaid step already pulses grey).
void MapView::markProgress() {
    TrophyManager* trophies = TrophyManager::getInstance();
    MapManager* maps = MapManager::getInstance();
    bool nextFound = false;
    // Goes by step number and not by child order, so the first unfinished step is the one with the
    // lowest number.
    for (int n = 1; n <= assets::kStepCount; ++n) {
        engine::Node* node = nullptr;
        for (engine::Node* child : getUINode()->getChildren()) {
            if (isStep(child) && child->getTag() == n)
                node = child;
        }
        // A closed step is passed over without using up nextFound, so the search goes on to later
        // open steps.
        if (!node || !node->isVisible())
            continue;
        if (trophies->getTrophy(n).open) {
            engine::Sprite* mark = engine::Sprite::create(std::string(kDoneMarkPicture));
            if (!mark)
                continue;
            mark->setName(kDoneMarkNode);
            const engine::Size s = node->getContentSize();
            // The place is in the step's own space: a step of 200 by 100 carries the mark at (170,
            // 85). As a child, the mark also moves and scales with the step.
            mark->setPosition(s.width * 0.85f, s.height * 0.85f);
            mark->setScale(kDoneMarkScale);
            node->addChild(mark);
        } else if (!nextFound) {
            // Set even when the step is unpaid. If step 3 is open but unpaid and step 4 is paid,
            // both without a trophy, step 4 gets no pulse from here.
            nextFound = true;
            if (maps->getMap(n).buyOpen) {
                engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create({
                    engine::ScaleTo::create(0.6f, 1.08f),
                    engine::ScaleTo::create(0.6f, 1.0f),
                }));
                pulse->setTag(kNextStepPulseTag);
                node->runAction(pulse);
            }
        }
    }
}

void MapView::addNewOpenStep() {
    MapManager* maps = MapManager::getInstance();
    // A number below 1 means no step is waiting to be celebrated.
    const int n = maps->getNewOpenMap();
    if (n < 1)
        return;
    if (getUINode()) {
        for (engine::Node* child : getUINode()->getChildren()) {
            if (isStep(child) && child->getTag() == n) {
                if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                    effects->addParticle(std::string(assets::kNewStepParticle), child);
                break;
            }
        }
    }
    // Cleared even if no node matched, so the same opening is not celebrated again on the next
    // visit.
    maps->setNewOpenMap(0);
}

// Turns a node into a scene number, with 0 for a node that leads nowhere. Steps are offset by 3,
// so step 1 gives scene 4 and step 2 gives scene 5; this ties the order of the scene numbers to
// the step tags.
int MapView::sceneOf(const engine::Node* node) {
    if (!node)
        return 0;
    if (isStep(node) && node->getTag() >= 1 && node->getTag() <= assets::kStepCount)
        return node->getTag() + 3;
    if (node->getName() == assets::kTrophyNode)
        return static_cast<int>(CURRENTSCENE::Trophy);
    return 0;
}

bool MapView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A selection is under way.
    if (getClickNode() || !getUINode())
        return false;
    const engine::Vec2 at = touch->getLocation();
    MapManager* maps = MapManager::getInstance();
    for (engine::Node* child : getUINode()->getChildren()) {
        // The record is asked as well as the position, so a closed step never becomes the choice
        // and the search goes on, in the end to the trophy.
        if (isStep(child) && getIsClickNode(child, at) && maps->getMap(child->getTag()).open) {
            setClickNode(child);
            return true;
        }
    }
    engine::Node* trophy =
        LumoReaderManager::findNode(getUINode(), assets::kTrophyNode, assets::kMapLayout);
    if (getIsClickNode(trophy, at)) {
        setClickNode(trophy);
        return true;
    }
    return false;
}

void MapView::onTouchEnded(engine::Touch*, engine::Event*) {
    onSeleteScene();
}

void MapView::onSeleteScene() {
    engine::Node* chosen = getClickNode();
    if (!chosen)
        return;
    // The bounce is relative to the scale at this moment: from 0.9 it goes up to 0.99 and back to
    // 0.9.
    const float s = chosen->getScale();
    const int scene = sceneOf(chosen);
    // The scene changes after 0.1 + 0.1 + 0.5 = 0.7 s, which leaves time for the bounce, the sound
    // and the particles to be noticed.
    chosen->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, 1.1f * s)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.1f, s)),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this, scene] {
            LumoScreenManager* screens = LumoScreenManager::getInstance();
            if (screens->hasScreen(scene)) {
                // A prince's step not paid yet opens too: its screen shows the step gate.
                screens->changeScene(scene, true);
            } else {
                // Not in the game yet: the map takes touches again.
                setClickNode(nullptr);
            }
        }),
    }));
    // Runs right after the sequence is started, so the sound and the particles go with the bounce
    // and do not wait for the scene change.
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kMapClickSound));
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->addParticle(std::string(assets::kNewStepParticle), chosen);
}

}  // namespace lumo
