/*
 * Turns a tray's table into behaviour: entering loads the layout and the pages before the tools
 * are declared, a page turn resets the canvases and then applies the table's layer states, and a
 * release may end the step before the tool's own release runs. Character layers are looked up
 * through the parent scene at each use and not stored, so the lookups give null when the parent is
 * no spa scene. Subclasses join in through addTools, onPageTurned and onReleased.
 */
#include "scenes/spa/SpaToolView.h"

#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/spa/SpaEffects.h"
#include "scenes/spa/SpaView.h"
#include "scenes/spa/StepEndView.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

// Also null while the tray has no parent yet, so callers have to test the result.
SpaView* SpaToolView::spaScene() const {
    return dynamic_cast<SpaView*>(getParent());
}

engine::Node* SpaToolView::layer(std::string_view name) const {
    SpaView* s = spaScene();
    return s ? s->getLayer(name) : nullptr;
}

engine::Sprite* SpaToolView::sprite(std::string_view name) const {
    return dynamic_cast<engine::Sprite*>(layer(name));
}

engine::Sprite* SpaToolView::faceCanvas() const {
    return sprite(tray_.faceCanvas);
}

// Without a scene the result has a null container and empty names.
spa::Blemishes SpaToolView::blemishes() const {
    SpaView* s = spaScene();
    if (!s)
        return {};
    const SpaCharacter& c = s->getCharacter();
    return {.container = layer(c.blemishes),
            .spot = std::string(c.blemishes),
            .pus = std::string(c.pus),
            .mark = std::string(c.marks)};
}

// For a dragged copy 200 wide and 100 high after scaling, (0.5, 0.2) moves the finger's point by
// (-100, 20).
engine::Vec2 SpaToolView::tip(engine::Touch* touch, float ta, float tb) const {
    return spa::toolTip(getDropingView(), touch->getLocation(), ta, tb);
}

ToolDef SpaToolView::showerHead(const char* name, int use) const {
    return {.names = {name},
            .proxy = std::string(tray_.showerCopy),
            .rotation = tray_.showerTilt,
            .particles = {{std::string(tray_.showerParticles), {0.26f, 0.73f}}},
            .loopSound = std::string(tray_.showerSound),
            .use = use};
}

ToolPaint SpaToolView::facePaint(std::string_view picture, DRAWTYPE type, bool isAuto,
                                 ToolPaint::Tip at, std::string_view sound) const {
    // The canvas is given as a function, so the face sprite is looked up when it is needed and not
    // when the row is declared. It captures this tray, so the row must not outlive it.
    return ToolPaint{.canvas = [this] { return faceCanvas(); },
                     .base = std::string(tray_.faceClean),
                     .picture = ToolPaint::fixed(std::string(picture)),
                     .type = type,
                     .radius = 50,
                     .isAuto = isAuto,
                     .tip = std::move(at),
                     .sound = std::string(sound)};
}

void SpaToolView::wet(std::string_view container, engine::Vec2 point) {
    spa::wet(*this, layer(container), point, std::string(tray_.drippingSpot),
             std::string(tray_.fallingDrop));
}

// Tests the finger's own position, not the tool's working point.
void SpaToolView::rubSound(engine::Touch* touch) {
    if (getIsClickNode(faceCanvas(), touch->getLocation()))
        onPlayEffect(std::string(tray_.rubSound));
}

// The order matters: the page count has to be known before the pages are set up, and the tools are
// declared on a layout that is already loaded.
void SpaToolView::onRun() {
    loadToolLayout(std::string(tray_.layout), ALIGNTYPE::Bottom, SCALETYPE::FullX);
    setMaxPage(tray_.pages);
    onInitPage(false);
    addTools();
}

// Works from the general to the special: the resets common to all pages, then the table's states,
// then the subclass. A page's row can therefore override a reset, and onPageTurned sees the
// finished page.
void SpaToolView::onDecodePage() {
    if (engine::Sprite* canvas = faceCanvas())
        canvas->setTexture(std::string(tray_.faceClean));
    if (LumoDrawManager* paint = LumoDrawManager::getInstance()) {
        for (std::string_view file : tray_.canvases)
            paint->onClearDrawImage(std::string(file));
    }
    onClearLianShi();
    const int page = getCurrentPage();
    // Does not stop at the first match, so every state whose range holds the page applies in table
    // order. On the prince's page 4 none matches and the layers stay as they are.
    for (const SpaPageState& state : tray_.pageStates) {
        if (page < state.first || page > state.last)
            continue;
        for (const SpaLayerState& s : state.layers) {
            engine::Node* node = layer(s.layer);
            if (!node)
                continue;
            // A fade still running would overwrite the new opacity on its next step, so the node's
            // actions stop first. Only negative values mean "leave it"; 0 would be set.
            if (s.opacity >= 0) {
                node->stopAllActions();
                node->setOpacity(static_cast<uint8_t>(s.opacity));
            }
            if (s.visible >= 0)
                node->setVisible(s.visible != 0);
            // A texture on a layer that is not a sprite is ignored.
            if (!s.texture.empty()) {
                if (auto* picture = dynamic_cast<engine::Sprite*>(node))
                    picture->setTexture(std::string(s.texture));
            }
            if (s.dry)
                spa::clearWet(node);
        }
    }
    onPageTurned(page);
}

void SpaToolView::onClearLianShi() {
    spa::clearWet(layer(tray_.faceDrops));
}

void SpaToolView::onToolDropEnded(engine::Touch* touch) {
    // A release with no lifted tool ends nothing: neither the step's end nor the subclass hook
    // runs.
    if (!getDropNode())
        return;
    if (tray_.hintGoesAtRelease) {
        if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
            effects->removeClickHead();
    }
    // The tool just released was counted when it was lifted.
    if (getIsEveryToolUsed() && !isStepEnd_)
        endStep();
    // Comes before the base release, so the subclass acts while the lifted tool has not yet been
    // sent back.
    onReleased(touch);
    MoveToolView::onToolDropEnded(touch);  // the row's release, paint end, loop stop, fly back
}

void SpaToolView::onExit() {
    if (LumoDrawManager* paint = LumoDrawManager::getInstance()) {
        for (std::string_view file : tray_.canvases)
            paint->onClearDrawImage(std::string(file));
    }
    MoveToolView::onExit();
}

// Sets the flag before anything else, so further releases during the delay cannot start a second
// end.
void SpaToolView::endStep() {
    isStepEnd_ = true;
    // The prince's 2 seconds take the delayed branch; the girl's 0 shows the end directly.
    if (tray_.stepEndDelay > 0) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(tray_.stepEndDelay),
            engine::CallFunc::create([this] { showStepEnd(); }),
        }));
    } else {
        showStepEnd();
    }
    // Not part of the delayed sequence, so the trophy is won even if the tray goes before the
    // delay is over.
    TrophyManager::getInstance()->onOpenTrophy(tray_.trophy);
    if (tray_.nextMapStep > 0)
        MapManager::getInstance()->onOpenMap(tray_.nextMapStep);
}

// The end view is a child of the tray; without a button bar it still appears, just with no next
// button.
void SpaToolView::showStepEnd() {
    addChild(StepEndView::create());
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->onNextVisible(true);
}

}  // namespace lumo
