/*
 * Declares the girl's spa tools in three groups (hair, face, finish) and carries out what they do
 * to the layers of the parent screen. A tool's definition names its tray node, the picture dragged
 * in its place and the handler called on a move or a drop. The handlers find layers by name and
 * mostly pass the work to the spa helpers. Progress is kept in the layers themselves: the
 * opacities hidden, shown and used tell whether a ribbon, patch or slice is on, and later tools
 * read them. The use numbers run from 0 to 21 in the order of declaration.
 */
#include "scenes/spa/MaskToolView.h"

#include <array>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoEffectManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/spa/MaskView.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/SpaBlemishes.h"
#include "scenes/spa/SpaEffects.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo {

namespace a = assets;

namespace {

std::string str(std::string_view s) {
    return std::string(s);
}

constexpr float kSpotReach = 50.f;   // side of the square the tweezers work in
// A hair 18 wide and a square of side 62 touch while their centres are within 9 + 31 = 40 units on
// an axis, which makes the 80 across.
constexpr float kHairReach = 62.f;   // 18-unit stray hairs take a tip 80 units across
constexpr float kDryerReach = 100.f;
constexpr float kSliceDrop = 100.f;
constexpr float kSnapFrame = 0.1f;

}  // namespace

MaskToolView::MaskToolView() : SpaToolView(kGirlSpaTray) {}

MaskToolView* MaskToolView::create() {
    return finishPagedTray(new (std::nothrow) MaskToolView());
}

// Null when the parent is not a MaskView; the handlers that open or close the eyes then skip that
// step.
MaskView* MaskToolView::scene() const {
    return dynamic_cast<MaskView*>(getParent());
}

void MaskToolView::addTools() {
    addHairTools();
    addFaceTools();
    addFinishTools();
    addTap({});  // any tool: back to rest, a jump
}

void MaskToolView::addHairTools() {
    addTool({.names = {"xifalu"},
             .proxy = str(a::kPouringBottle),
             .staysVisible = true,
             .use = 0,
             .onMove = [this](engine::Touch* t) {
                 // The tag of the lifted bottle picks its foam: tag 2 gives the two prefixes
                 // followed by "2.png" and "2.plist". The node exists here because onToolDropMoved
                 // returns early without one.
                 const std::string tag = std::to_string(getDropNode()->getTag());
                 foam(t, str(a::kShampooFoamPrefix) + tag + ".png",
                      str(a::kShampooFoamParticlePrefix) + tag + ".plist");
             }});
    // The definition is completed before it is moved into addTool; after the move it must not be
    // used again. This first shower also turns the messy hair wet, while the second one, after the
    // conditioner, just bursts foam and adds drops.
    ToolDef first = showerHead("pentou1", 1);
    first.onMove = [this](engine::Touch* t) { rinseHair(t); };
    addTool(std::move(first));
    addTool({.names = {"hufasu"},
             .proxy = str(a::kPouringBottle),
             .staysVisible = true,
             .use = 2,
             .onMove = [this](engine::Touch* t) {
                 foam(t, str(a::kConditionerFoam), str(a::kConditionerFoamParticles));
             }});
    ToolDef second = showerHead("pentou2", 3);
    second.onMove = [this](engine::Touch* t) { shower(t); };
    addTool(std::move(second));
    addTool({.names = {"chuifengji"},
             .proxy = str(a::kDryerCopy),
             .particles = {{str(a::kDryerParticles), {0.1f, 0.73f}, -1, -100.f}},
             .loopSound = str(a::kDryerSound),
             .use = 4,
             .onMove = [this](engine::Touch* t) { blowDry(t); }});
    // The ribbon has no move handler: nothing happens until it is let go over its place.
    addTool({.names = {"sidai"},
             .proxy = str(a::kRibbonCopy),
             .use = 5,
             .onDrop = [this](engine::Touch* t) { tieRibbon(t); }});
}

void MaskToolView::addFaceTools() {
    auto paint = [this](std::string_view picture, DRAWTYPE type, bool isAuto,
                        ToolPaint::Tip at, std::string_view sound) {
        return facePaint(picture, type, isAuto, std::move(at), sound);
    };
    const ToolPaint::Tip spray = ToolPaint::tipAt(-0.5f, 0.f);
    const ToolPaint::Tip corner = ToolPaint::tipAt(-0.5f, 0.5f);
    // Captures the local tips and the paint helper by reference, so it may be called only within
    // this function. The definition it returns holds finished values and can outlive it. The three
    // face showers differ in name, use number and the move handler added afterwards.
    auto faceShower = [&](const char* name, int use) {
        ToolDef row = showerHead(name, use);
        row.paint = paint(a::kFaceClean, DRAWTYPE::Clear, false, spray, {});
        return row;
    };

    addTool({.names = {"ximiannaiping", "ximiannai"},
             .dropPath = "tool4/ximiannai",
             .proxy = str(a::kSpongeCopy),
             .paint = paint(a::kFaceWash, DRAWTYPE::Copy, true, {}, a::kRubSound),
             .use = 6});
    ToolDef washFace = faceShower("pentou3", 7);
    // The painting declared in faceShower goes on beside this handler, which leaves drops and
    // fades the dirt at the same point. The second face shower, "pentou4", leaves drops but has no
    // dirt to fade.
    washFace.onMove = [this](engine::Touch* t) {
        const engine::Vec2 p = tip(t, 0.5f, 0.f);
        wet(a::kFaceDropsNode, p);
        spa::fadeOutStep(*this, layer(a::kDirtNode), p);
    };
    addTool(std::move(washFace));
    addTool({.names = {"maojin"},
             .proxy = str(a::kTowelCopy),
             .use = 8,
             .onMove = [this](engine::Touch* t) {
                 // A drop is dried when the finger itself is on it, not a point offset to the
                 // towel's tip. The inner lambda borrows the touch by reference, for the length of
                 // this call.
                 spa::dry(layer(a::kFaceDropsNode), [&](engine::Node* spot) {
                     return getIsClickNode(spot, t->getLocation());
                 });
                 rubSound(t);
             }});
    // This pen, the swab and the cotton pad below work one after another on the same set of
    // blemishes, so a change to how one of them marks a spot affects the others.
    addTool({.names = {"qudoubi"},
             .proxy = str(a::kSpotPenCopy),
             .rotation = 57.f,
             .use = 9,
             .onMove = [this](engine::Touch* t) { pressSpots(t); }});
    addTool({.names = {"mianbang"},
             .proxy = str(a::kSwabCopy),
             .rotation = 65.f,
             .use = 10,
             .onMove = [this](engine::Touch* t) { swabPus(t); }});
    addTool({.names = {"xiaodushuiping", "xiaodushui"},
             .dropPath = "tool5/xiaodushui",
             .proxy = str(a::kCottonPadCopy),
             .use = 11,
             .onMove = [this](engine::Touch* t) { disinfectMarks(t); }});
    addTool({.names = {"yantie"},
             .proxy = str(a::kEyePatchCopy),
             .use = 12,
             .onDrop = [this](engine::Touch* t) { stickPatches(t); }});
    addTool({.names = {"hulishuangping", "hulishuang"},
             .dropPath = "tool6/hulishuang",
             .proxy = str(a::kSpongeCopy),
             .paint = paint(a::kFaceCream, DRAWTYPE::Copy, true, {}, a::kRubSound),
             .use = 13});
    ToolDef rinseFace = faceShower("pentou4", 14);
    rinseFace.onMove = [this](engine::Touch* t) {
        wet(a::kFaceDropsNode, tip(t, 0.5f, 0.f));
    };
    addTool(std::move(rinseFace));
    // The steamer has no handler and paints nothing: dragging it gives steam and sound alone.
    addTool({.names = {"zhenglianqi"},
             .particles = {{str(a::kSteamerParticles), {0.5f, 0.67f}, 0}},
             .loopSound = str(a::kSteamerSound),
             .use = 15});
    addTool({.names = {"mianmoping", "mianmo"},
             .dropPath = "tool7/mianmo",
             .proxy = str(a::kMaskBrushCopy),
             .rotation = 32.f,
             // The cover rule: full mask along the stroke's middle, fading to the face at
             // its rim, so a stroke looks brushed on and leaves no hard straight edge.
             .paint = paint(a::kFaceMask, DRAWTYPE::Cover, true, corner, {}),
             .use = 16,
             .onMove = [this](engine::Touch* t) { rubSound(t); }});
    // Laying a slice closes the girl's eyes, and the shower declared next opens them again once no
    // slice is left on.
    addTool({.names = {"shuiguopian"},
             .proxy = str(a::kFruitSliceCopy),
             .use = 17,
             .onDrop = [this](engine::Touch* t) { putSlices(t); }});
    ToolDef washMaskOff = faceShower("pentou5", 18);
    washMaskOff.onMove = [this](engine::Touch* t) { washSlicesOff(t); };
    addTool(std::move(washMaskOff));
}

void MaskToolView::addFinishTools() {
    addTool({.names = {"zameijia"},
             .proxy = str(a::kTweezersOpen),
             .rotation = 58.f,
             .use = 19,
             .onMove = [this](engine::Touch* t) { pluckHairs(t); }});
    // The primer and the foundation below change no layer; they sparkle and chime while dragged.
    addTool({.names = {"gelishaungping", "gelishaung"},
             .dropPath = "tool8/gelishaung",
             .proxy = str(a::kPrimerBrushCopy),
             .rotation = 67.f,
             .particles = {{str(a::kPrimerParticles), {0.11f, 0.67f}}},
             .loopSound = str(a::kSparkleSound),
             .use = 20});
    addTool({.names = {"fendiping", "fendi"},
             .dropPath = "tool8/fendi",
             .proxy = str(a::kPuffCopy),
             .rotation = 42.f,
             .particles = {{str(a::kFoundationParticles), {0.2f, 0.79f}}},
             .loopSound = str(a::kSparkleSound),
             .use = 21});
}

// ---- pages --------------------------------------------------------------------------------

void MaskToolView::onPageTurned(int) {
    // Foam is cleared on a page turn, but the drops in the hair stay until the dryer or the ribbon
    // removes them.
    onClearPaoPao();
}

void MaskToolView::onClearFaShi() {
    spa::clearWet(layer(a::kHairDropsNode));
}

void MaskToolView::onClearPaoPao() {
    spa::clearFoam(layer(a::kFoamNode), str(a::kFoamNode));
}

// ---- dragging -----------------------------------------------------------------------------

void MaskToolView::onToolDropMoved(engine::Touch* touch) {
    if (!getDropNode())
        return;
    // Counted before the base class handles the move, so that a foam handler called from there
    // sees a count that includes the current move.
    ++moveCount_;
    MoveToolView::onToolDropMoved(touch);
}

void MaskToolView::foam(engine::Touch* touch, const std::string& picture,
                        const std::string& particles) {
    // Limits the foam to one bubble per kMovesPerBubble moves. If that were 4, moves 1 to 3 would
    // return here and move 4 would add a bubble and start the count again from 0. Without the
    // limit a slow drag would fill the hair with nodes.
    if (moveCount_ < spa::kMovesPerBubble)
        return;
    moveCount_ = 0;
    spa::addFoam(*this, layer(a::kFoamNode), touch->getLocation(), str(a::kFoamNode), picture,
                 particles, str(a::kFoamSound));
}

void MaskToolView::shower(engine::Touch* touch) {
    // The water leaves the shower head and not the finger, so foam bursts and drops land at the
    // offset tip.
    const engine::Vec2 p = tip(touch, 0.5f, 0.f);
    spa::burstFoam(*this, layer(a::kFoamNode), p, str(a::kFoamNode));
    wet(a::kHairDropsNode, p);
}

void MaskToolView::rinseHair(engine::Touch* touch) {
    const engine::Vec2 p = tip(touch, 0.5f, 0.f);
    // One step per move at the same point: the wet hair comes in as the messy hair goes out, so
    // the change follows the rubbing instead of happening at once.
    spa::fadeInStep(*this, layer(a::kWetHairNode), p);
    spa::fadeOutStep(*this, layer(a::kMessyHairNode), p);
    shower(touch);
}

void MaskToolView::blowDry(engine::Touch* touch) {
    // Tying the ribbon hides the loose hair layers. Without this check the dryer would fade the
    // dried hair back in over the tied hair. Any opacity above hidden counts as tied.
    engine::Node* ribbon = layer(a::kRibbonNode);
    if (ribbon && ribbon->getOpacity() > kSpaHidden)
        return;  // the hair is tied up
    const engine::Vec2 p = tip(touch, 0.5f, 0.1f);
    spa::fadeInStep(*this, layer(a::kDriedHairNode), p);
    spa::fadeOutStep(*this, layer(a::kWetHairNode), p);
    // Drops are tested against a square around the nozzle, 100 units being the reach, so the
    // player need not hit each one exactly.
    spa::dry(layer(a::kHairDropsNode),
             [&](engine::Node* spot) { return getIsClickNodeRect(spot, p, kDryerReach); });
}

void MaskToolView::pressSpots(engine::Touch* touch) {
    spa::pressSpots(*this, blemishes(), tip(touch, 0.5f, 0.5f), str(a::kSpotSound));
}

void MaskToolView::swabPus(engine::Touch* touch) {
    spa::swabPus(*this, blemishes(), tip(touch, 0.5f, 0.5f), str(a::kRubSound));
}

void MaskToolView::disinfectMarks(engine::Touch* touch) {
    // The cotton pad is tested at the finger, unlike the pen and the swab, which work at the tip
    // of their picture.
    spa::disinfectMarks(*this, blemishes(), touch->getLocation(), str(a::kRubSound));
}

// A slice goes from shown to used to hidden. It is washed off only when fully shown and under the
// water, and the eyes open when neither slice is shown.
void MaskToolView::washSlicesOff(engine::Touch* touch) {
    const engine::Vec2 p = tip(touch, 0.5f, 0.f);
    bool anyOn = false;
    for (std::string_view name : {a::kFruitSlice1Node, a::kFruitSlice2Node}) {
        engine::Node* slice = layer(name);
        if (!slice)
            continue;
        if (slice->getOpacity() == kSpaShown && getIsClickNode(slice, p)) {
            const engine::Vec2 at = slice->getPosition();
            // Leaving the shown value at once keeps the next moves from starting a second fall on
            // the same slice. It isn't hidden yet either, so putSlices can't lay it again until
            // the fade ends.
            slice->setOpacity(kSpaUsed);
            // The slice falls 100 units while it fades, then goes back to its place unseen: from y
            // 300 it sinks to 200 and returns to 300. Without the return, the next slice laid
            // would appear, and be tested, too low.
            slice->runAction(engine::Sequence::create({
                engine::Spawn::create({
                    engine::MoveTo::create(spa::kFadeTime, at - engine::Vec2(0, kSliceDrop)),
                    engine::FadeTo::create(spa::kFadeTime, kSpaHidden),
                }),
                engine::MoveTo::create(0.01f, at),
            }));
        }
        // Read after the opacity may have changed above, so a slice washed off in this very move
        // no longer counts as on.
        anyOn = anyOn || slice->getOpacity() == kSpaShown;
    }
    // Holds on every move while no slice is on, even if none was laid, so onCloseEye(false) is
    // called repeatedly during a drag.
    if (!anyOn) {
        if (MaskView* s = scene())
            s->onCloseEye(false);
    }
}

void MaskToolView::pluckHairs(engine::Touch* touch) {
    engine::Node* hairs = layer(a::kStrayHairsNode);
    if (!hairs)
        return;
    const engine::Vec2 p = tip(touch, 0.5f, 0.28f);
    for (engine::Node* hair : hairs->getChildren()) {
        // There is no break after a hit: one move can pluck several hairs that lie close together.
        if (!getIsClickNodeRect(hair, p, kHairReach))
            continue;
        // Hiding the hair leaves the list of children unchanged while the loop walks it; removing
        // the hair here would disturb the loop.
        hair->setVisible(false);
        onPlayEffect(str(a::kSnipSound));
        if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
            effects->addParticle(str(a::kPluckParticles), hair);
        if (engine::Sprite* copy = getDropingView()) {
            engine::FrameAnimation snap{{str(a::kTweezersOpen), str(a::kTweezersShut)}, kSnapFrame};
            if (engine::Animate* animate = engine::Animate::create(snap))
                copy->runAction(animate);
        }
    }
}

// ---- dropping -----------------------------------------------------------------------------

void MaskToolView::hideCopy() {
    // Used when a drop has landed, so that the dragged picture vanishes as the layer on the face
    // takes its place. A drop that misses leaves the copy visible.
    if (engine::Sprite* copy = getDropingView())
        copy->setVisible(false);
}

void MaskToolView::tieRibbon(engine::Touch* touch) {
    engine::Node* ribbon = layer(a::kRibbonNode);
    // The ribbon's own layer is the target, though its opacity is still hidden before the first
    // tie.
    if (!getIsClickNode(ribbon, touch->getLocation()))
        return;
    for (std::string_view name : {a::kWetHairNode, a::kDriedHairNode, a::kMessyHairNode}) {
        if (engine::Node* hair = layer(name)) {
            // A fade still running from the shower or the dryer would go on changing the opacity
            // and bring the hair back, so actions are stopped before it is set.
            hair->stopAllActions();
            hair->setOpacity(kSpaHidden);
        }
    }
    if (engine::Node* back = layer(a::kBackHairNode))
        back->setVisible(false);
    // This opacity is also what blowDry reads to know that the hair is tied up.
    ribbon->setOpacity(kSpaShown);
    onClearFaShi();
    hideCopy();
}

void MaskToolView::stickPatches(engine::Touch* touch) {
    engine::Node* patches[] = {layer(a::kEyePatch1Node), layer(a::kEyePatch2Node)};
    for (engine::Node* patch : patches) {
        // Hidden means not yet stuck. A patch already on is skipped, so dropping another on it
        // neither replays the effect nor uses up the copy.
        if (!patch || patch->getOpacity() != kSpaHidden ||
            !getIsClickNode(patch, touch->getLocation()))
            continue;
        LumoEffectManager::getInstance()->playBigToSmall(patch);
        patch->setOpacity(kSpaShown);
        hideCopy();
    }
    // Tested after the loop, so the drop that completes the pair counts. The effect is given the
    // first patch as its node.
    if (patches[0] && patches[1] && patches[0]->getOpacity() == kSpaShown &&
        patches[1]->getOpacity() == kSpaShown) {
        if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
            effects->addClickHead(patches[0], HEADPOSITION::Centre);
    }
}

void MaskToolView::putSlices(engine::Touch* touch) {
    for (std::string_view name : {a::kFruitSlice1Node, a::kFruitSlice2Node}) {
        engine::Node* slice = layer(name);
        // Besides a slice already on, this refuses one still falling after the wash, whose opacity
        // is no longer shown but not yet hidden.
        if (!slice || slice->getOpacity() != kSpaHidden ||
            !getIsClickNode(slice, touch->getLocation()))
            continue;
        hideCopy();
        // Called for either slice, so the eyes close with the first one and are asked to close
        // again with the second.
        if (MaskView* s = scene())
            s->onCloseEye(true);
        slice->setOpacity(kSpaShown);
        LumoEffectManager::getInstance()->playBigToSmall(slice);
    }
}

}  // namespace lumo
