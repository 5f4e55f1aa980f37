/*
 * Runs the prince's screen on top of the shared spa scene: the base class takes the tray from
 * createTray, entering sets up the character and then the map gate, and touches peel the nose
 * strip. The pained and happy faces are two separate layers, and both timed and held pain switch
 * them through showFace. A press and its release are linked by the click node, which the release
 * always clears.
 */
#include "scenes/spa/PrinceMaskView.h"

#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "economy/MiniStoreView.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "scenes/spa/PrinceMaskToolView.h"
#include "scenes/spa/PrinceMaskViewAssets.h"
#include "scenes/spa/SpaLayers.h"
#include "state/MapManager.h"

namespace lumo {

namespace a = assets;

PrinceMaskView::PrinceMaskView() : SpaView(kPrinceSpa) {}

PrinceMaskView* PrinceMaskView::create() {
    return engine::finishCreate(new (std::nothrow) PrinceMaskView());
}

// Keeps a typed pointer to the tray it hands to the base class; getPrinceMaskToolView returns null
// until this has run.
SpaToolView* PrinceMaskView::createTray() {
    princeMaskToolView_ = PrinceMaskToolView::create();
    return princeMaskToolView_;
}

void PrinceMaskView::onRun() {
    SpaView::onRun();
    onOpenLock();
}

void PrinceMaskView::showFace(bool pained) {
    if (engine::Node* face = getLayer(a::kPainedFaceNode))
        face->setVisible(pained);
    if (engine::Node* face = getLayer(a::kHappyFaceNode))
        face->setVisible(!pained);
}

void PrinceMaskView::onPain() {
    LumoSoundManager::getInstance()->onPlayEffect(std::string(a::kPrinceCrySound));
    showFace(true);
    engine::Node* pained = getLayer(a::kPainedFaceNode);
    if (!pained)
        return;
    // Every cry has its own half second: a second cry within it does not put off the first
    // one's end, which brings the happy face back.
    pained->runAction(engine::Sequence::create({
        engine::DelayTime::create(kPainTime),
        engine::CallFunc::create([this] { showFace(false); }),
    }));
}

// Tests what is visible rather than a flag, so a call made after a short cry's timer brought the
// happy face back pulls the pained one again.
void PrinceMaskView::addForeverPain() {
    engine::Node* pained = getLayer(a::kPainedFaceNode);
    if (pained && !pained->isVisible())
        showFace(true);
}

// Timers of short cries are not stopped here; one that fires later just calls showFace(false)
// again.
void PrinceMaskView::removeForeverPain() {
    showFace(false);
}

void PrinceMaskView::onOpenStep() {
    MapManager::getInstance()->onOpenMap(kNextStep);
}

void PrinceMaskView::onOpenLock() {
    if (MapManager::getInstance()->getMap(kMapStep).buyOpen) {
        onOpenStep();
        return;
    }
    MiniStoreView* gate = MiniStoreView::createGate(
        static_cast<int>(CURRENTSCENE::PrinceMask), [this] {
            runAction(engine::Sequence::create({
                engine::DelayTime::create(kGateCheerDelay),
                engine::CallFunc::create([] {
                    const engine::Size win = engine::Director::getInstance()->getFrameSize();
                    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                        effects->addParticle(std::string(a::kGateOpenParticles),
                                             engine::Vec2(win.width / 2, win.height / 2));
                    LumoSoundManager::getInstance()->onPlayEffect(std::string(a::kGateOpenSound));
                }),
            }));
            // Stands outside the delayed sequence, so the next map step opens at once and does not
            // depend on the second of waiting for the sparkles.
            onOpenStep();
        });
    if (gate)
        addChild(gate);
    else
        onOpenStep();  // no gate for this screen: nothing to pay
}

bool PrinceMaskView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    return claimPutOnLayer({a::kNoseStripNode}, touch);
}

void PrinceMaskView::onTouchEnded(engine::Touch*, engine::Event*) {
    // Read first and cleared before the name test, so an early return leaves no old node behind
    // for the next release.
    engine::Node* strip = getClickNode();
    setClickNode(nullptr);
    if (!strip || strip->getName() != a::kNoseStripNode)
        return;
    // The release point is not tested: once the strip was claimed, lifting the finger anywhere
    // peels it.
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->removeClickHead();
    // Opacity 1 and not setVisible(false): hit tests skip hidden layers, and the strip has to be
    // found again when a new one is stuck on.
    strip->setOpacity(kSpaHidden);
    if (engine::Node* blackheads = getLayer(a::kBlackheadsNode))
        blackheads->setVisible(false);
}

}  // namespace lumo
