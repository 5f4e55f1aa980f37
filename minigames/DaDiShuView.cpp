/*
 * Runs a round in which moles and bombs come up in numbered holes on a timer that keeps getting
 * faster, and a tap scores or ends the game. DaDiShuView holds the pieces still in play in moles_
 * and uses that list to pick free holes, find the tapped piece and pause or stop them. Each
 * DiShuView plays its own course, the rise on its sprite and the hit sequence on itself, then
 * calls removeDiShu, which frees its hole.
 */
#include "minigames/DaDiShuView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "minigames/DaDiShuViewAssets.h"

namespace lumo {

namespace {
constexpr const char* kShowKey = "update_show";
// Names of a mole view: what is in the hole, and one that was hit.
constexpr const char* kMoleName = "mole";
constexpr const char* kBombName = "bomb";
constexpr const char* kHitName = "hit";

std::string str(std::string_view s) {
    return std::string(s);
}

constexpr ClockedGame kMoleGame{assets::kDaDiShuLayout, assets::kMoleTimeNode,
                                 assets::kMoleScoreNode, assets::kMoleTimeUpSound};

}  // namespace

DaDiShuView::DaDiShuView() : ClockedCoinGameView(kMoleGame) {}

DaDiShuView* DaDiShuView::create() {
    return engine::finishCreate(new (std::nothrow) DaDiShuView());
}

void DaDiShuView::onRun() {
    engine::Node* bg = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kDaDiShuBgLayout), ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    engine::Node* ui = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kDaDiShuLayout), ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    startClock();
    addPauseButton(assets::kMolePausePicture, 1);
    // The holes start empty, whatever the layout put in them. hole() searches below the UI node,
    // so setUINode has to come first.
    for (int n = 1; n <= kHoles; ++n) {
        if (engine::Node* h = hole(n))
            h->removeAllChildren();
    }
    updateShow(0);
}

// Starts the spawn timer at the slow pace. updateShow(0) in onRun leaves showInterval_ at max(0 -
// 0.05, 0.8) = 0.8 s, so the 2 s of the first cycle have to be set here.
void DaDiShuView::onEnter() {
    ClockedCoinGameView::onEnter();
    showInterval_ = kShowInterval;
    schedule([this](float dt) { updateShow(dt); }, kShowKey, kShowInterval);
}

void DaDiShuView::onExit() {
    unschedule(kShowKey);
    ClockedCoinGameView::onExit();
}

engine::Node* DaDiShuView::hole(int number) const {
    return LumoReaderManager::findNode(
        getUINode(), str(assets::kMoleSpriteName) + std::to_string(number), assets::kDaDiShuLayout);
}

// Spawns one piece, and one time in three a second, then schedules itself again under the same key
// with a shorter wait. A dt of 2.0 s gives 1.95 s for the next cycle; 0.8 s is the floor.
void DaDiShuView::updateShow(float dt) {
    onAddDiShu();
    if (lrand48() % 3 == 0)
        onAddDiShu();
    showInterval_ = std::max(dt - kShowShrink, kShowMinimum);
    schedule([this](float d) { updateShow(d); }, kShowKey, showInterval_);
}

void DaDiShuView::onAddDiShu() {
    // With all ten holes taken, the search below would find no free number and loop for ever.
    if (moles_.size() >= static_cast<size_t>(kHoles))
        return;
    int number = 0;
    // A tapped mole stays in moles_ until it vanishes, so its hole counts as taken while the hit
    // sequence runs.
    auto taken = [this](int n) {
        return std::any_of(moles_.begin(), moles_.end(),
                           [n](const DiShuView* m) { return m->getDiShuPos() == n; });
    };
    do {
        number = static_cast<int>(lrand48() % kHoles) + 1;
    } while (taken(number));
    engine::Node* h = hole(number);
    DiShuView* mole = DiShuView::create();
    if (!h || !mole)
        return;
    mole->setDiShuPos(number);
    mole->setGameView(this);
    // A vanished mole has dropped only its picture; its empty node is still in the hole and is
    // cleared here.
    h->removeAllChildren();
    mole->setPosition(0, 0);
    h->addChild(mole);
    moles_.push_back(mole);
}

void DaDiShuView::removeDiShu(DiShuView* mole) {
    auto it = std::find(moles_.begin(), moles_.end(), mole);
    if (it != moles_.end())
        moles_.erase(it);
}

// Hits at most one piece a touch. Died ones are passed over, so a second tap during the hit
// sequence cannot score again.
bool DaDiShuView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (getIsOver())
        return true;
    const engine::Vec2 point = touch->getLocation();
    auto it = std::find_if(moles_.begin(), moles_.end(), [&](DiShuView* m) {
        return !m->getIsDied() && getIsClickNode(m->getSprite(), point);
    });
    if (it == moles_.end())
        return true;
    DiShuView* mole = *it;
    engine::Sprite* sprite = mole->getSprite();
    engine::Node* layer = getUINode();
    const engine::Vec2 at =
        layer->convertToNodeSpace(sprite->getParent()->convertToWorldSpace(sprite->getPosition()));
    mole->onDied(true);
    if (!mole->getIsZhaDan())
        addScorePop(layer, assets::kMolePlusPicture, at);
    engine::Sprite* hammer = engine::Sprite::create(str(assets::kHammerPicture));
    hammer->setAnchorPoint(engine::Vec2(1, 0));
    // The anchor is the lower right corner, so the shift by one width puts the unrotated hammer's
    // left edge on the mole.
    hammer->setPosition(at + engine::Vec2(hammer->getContentSize().width, 0));
    hammer->setRotation(60);
    layer->addChild(hammer);
    hammer->runAction(engine::Sequence::create(
        {engine::RotateTo::create(0.3f, -35), engine::RemoveSelf::create()}));
    if (mole->getIsZhaDan()) {
        layer->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kBombDelay),
             engine::CallFunc::create([this] { onGameOver(); })}));
    }
    return true;
}

// Ends the spawning and freezes each picture where it is. A mole that has not started to rise is
// held back by the getIsOver check in rise().
void DaDiShuView::stopPieces() {
    unschedule(kShowKey);
    for (DiShuView* mole : moles_) {
        if (engine::Sprite* sprite = mole->getSprite())
            sprite->stopAllActions();
    }
}

// The rise runs on the sprite and the hit sequence on the mole, so both nodes have to be paused
// and resumed.
void DaDiShuView::pausePieces(bool paused) {
    for (DiShuView* mole : moles_) {
        engine::Sprite* sprite = mole->getSprite();
        if (paused) {
            mole->pause();
            if (sprite)
                sprite->pause();
        } else {
            mole->resume();
            if (sprite)
                sprite->resume();
        }
    }
}

CoinGameOverView* DaDiShuView::createGameOverPanel() {
    return DaDiShuGameOverView::create(this);
}

CoinGameOverlay* DaDiShuView::createPausePanel() {
    return DaDiShuPauseView::create(this);
}

// ---- one mole ----------------------------------------------------------------------------

DiShuView* DiShuView::create() {
    return engine::finishCreate(new (std::nothrow) DiShuView());
}

void DiShuView::onRun() {
    bomb_ = lrand48() % 4 == 0;
    setName(bomb_ ? kBombName : kMoleName);
    sprite_ = engine::Sprite::create(str(bomb_ ? assets::kMoleBombPicture : assets::kMolePicture));
    sprite_->setName(str(assets::kMoleSpriteName));
    sprite_->setPosition(0, 0);
    addChild(sprite_);
    // The rise starts with the next frame's clock. The game's spawn cycles run on the clock,
    // which comes before the frame's actions: started at once, a mole of a cycle would take
    // that frame's step too and sink one frame before its 1.6 s are up.
    scheduleOnce([this](float) { rise(); }, 0, kRiseKey);
}

// Plays the visit on the sprite: 0.2 s up, 1.2 s out and 0.2 s down, then onDied(false). A tap or
// the game's end may come between onRun and this call, hence the checks.
void DiShuView::rise() {
    const DaDiShuView* g = game();
    if (died_ || !sprite_ || (g && g->getIsOver()))
        return;
    sprite_->runAction(engine::Sequence::create({
        engine::MoveTo::create(kRiseSeconds, engine::Vec2(0, kRise)),
        engine::DelayTime::create(kStaySeconds),
        engine::MoveTo::create(kRiseSeconds, engine::Vec2(0, 0)),
        engine::CallFunc::create([this] { onDied(false); }),
    }));
}

DaDiShuView* DiShuView::game() const {
    return dynamic_cast<DaDiShuView*>(game_);
}

// Clears sprite_ together with the child it points to, because callbacks and touches still ask for
// it, then frees the hole through the game's list.
void DiShuView::vanish() {
    removeAllChildren();
    sprite_ = nullptr;
    if (DaDiShuView* g = game())
        g->removeDiShu(this);
}

// died_ is set first, so that touches and a late rise() leave the mole alone. An unhit mole goes
// at once; a hit one stops moving and plays its effects kHitDelay later, when the hammer has come
// down.
void DiShuView::onDied(bool hit) {
    died_ = true;
    if (hit)
        setName(kHitName);
    if (!hit) {
        vanish();
        return;
    }
    if (sprite_)
        sprite_->stopAllActions();
    LumoSoundManager* sound = LumoSoundManager::getInstance();
    if (bomb_) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kHitDelay),
            engine::CallFunc::create([this, sound] {
                sound->onPlayEffect(str(assets::kMoleBombSound));
                if (sprite_)
                    LumoEffectLayer::getInstance()->addParticle(str(assets::kMoleBombParticle), sprite_);
                vanish();
            }),
        }));
        return;
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kHitDelay),
        engine::CallFunc::create([this, sound] {
            sound->onPlayEffect(str(assets::kMoleHitSound));
            if (sprite_)
                LumoEffectLayer::getInstance()->addParticle(str(assets::kMoleHitParticle), sprite_);
            if (DaDiShuView* g = game()) {
                g->setScore(g->getScore() + 1);
                g->onChangeScore();
            }
            // The hop lasts as long as the 0.2 s delay after it, so the mole vanishes as it lands.
            if (sprite_)
                sprite_->runAction(engine::JumpTo::create(0.2f, engine::Vec2(0, 0), 10, 1));
        }),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this] { vanish(); }),
    }));
}

}  // namespace lumo
