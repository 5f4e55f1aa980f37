/*
 * Declares the tools of the prince's spa tray and what they do to his face when lifted, dragged or
 * dropped. The four shave tools work in a fixed order, kept by the table in stepOf and the
 * shaveEnd_ flags. While one is dragged, shaveMove marks the beard's hit areas as worked; on
 * release, onCheckShave either closes the step and sets the next tool jumping, or keeps the same
 * tool jumping. Progress within a step lives in the opacity of those areas, and turning to the
 * shaving page clears the flags.
 */
#include "scenes/spa/PrinceMaskToolView.h"

#include <array>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoEffectManager.h"
#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/spa/PrinceMaskView.h"
#include "scenes/spa/PrinceMaskViewAssets.h"
#include "scenes/spa/SpaBlemishes.h"
#include "scenes/spa/SpaEffects.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo {

namespace a = assets;

namespace {

std::string str(std::string_view s) {
    return std::string(s);
}

constexpr int kBeardRadius = 50;
constexpr float kBeardHitReach = 16.f;  // the 64-unit shave areas take a razor 80 units across

}  // namespace

// One step of the shave: its tool, what it paints while its step is open, the picture the
// beard shows once it is done, its working point and what it shows on the beard.
struct PrinceMaskToolView::ShaveStep {
    const char* tool;          // the dragged node (and the flag's name in the order)
    std::string_view picture;  // painted during the step and shown once it is done
    DRAWTYPE type;
    float tipA, tipB;          // working point: (x - a w s, y + b h s) of the copy
    std::string_view particles;  // on the copy while on the beard; empty: none
    float parX, parY;
    std::string_view sound;    // on the beard (the shaver's cry is its own)
};

const PrinceMaskToolView::ShaveStep& PrinceMaskToolView::stepOf(Shave step) {
    // Rows stand in the order of the Shave values, because the step itself is the index: Razor
    // must find the third row. The table is static, so the returned reference outlives the call.
    static const std::array<ShaveStep, 4> steps = {{
        {"tixudao", a::kBeardTrimmed, DRAWTYPE::Copy, 0.18f, 0.34f, a::kClippedHairParticles, 0.32f, 0.84f, {}},
        {"tixugao", a::kBeardCream, DRAWTYPE::Copy, 0.36f, 0.2f, a::kShavingFoamParticles, 0.18f, 0.7f, a::kShavingFoamSound},
        {"guahudao", a::kBeardShaved, DRAWTYPE::Copy, 0.3f, 0.32f, a::kShavingFoamParticles, 0.2f, 0.82f, a::kPrinceRubSound},
        {"pentou2", a::kBeardClean, DRAWTYPE::Clear, 0.5f, 0.f, {}, 0, 0, {}},
    }};
    return steps[static_cast<size_t>(step)];
}

PrinceMaskToolView::PrinceMaskToolView() : SpaToolView(kPrinceSpaTray) {}

PrinceMaskToolView* PrinceMaskToolView::create() {
    return finishPagedTray(new (std::nothrow) PrinceMaskToolView());
}

PrinceMaskView* PrinceMaskToolView::scene() const {
    return dynamic_cast<PrinceMaskView*>(getParent());
}

bool PrinceMaskToolView::isTurnOf(Shave step) const {
    // Every earlier step must be done: Razor needs the Shaver and Cream flags, while for Shaver
    // the loop has nothing to check and the answer is true.
    for (int i = 0; i < static_cast<int>(step); ++i)
        if (!shaveEnd_[i])
            return false;
    return true;
}

void PrinceMaskToolView::addTools() {
    addFaceTools();
    addShaveTools();
    addCareTools();
    // Taps on the shave tools do nothing; any other tool: back to rest, a jump.
    addTap({.names = {"tixudao", "tixugaoping", "tixugao", "guahudao", "pentou2"},
            .resetTools = false,
            .feedback = ToolTapFeedback::None});
    addTap({});
}

void PrinceMaskToolView::addFaceTools() {
    auto face = [this](std::string_view picture, DRAWTYPE type, bool isAuto, ToolPaint::Tip at,
                       std::string_view sound) {
        return facePaint(picture, type, isAuto, std::move(at), sound);
    };
    // The same point as tip(t, 0.5f, 0.f) below, which subtracts the sideways share and so takes
    // it with the opposite sign. On a copy 200 units wide at scale 1 both painting and wetting
    // happen 100 units left of the touch.
    const ToolPaint::Tip spray = ToolPaint::tipAt(-0.5f, 0.f);
    auto towel = [this](const char* name, int use) {
        return ToolDef{.names = {name},
                       .proxy = str(a::kPrinceTowelCopy),
                       .use = use,
                       .onMove = [this](engine::Touch* t) {
                           spa::dry(layer(a::kPrinceDropsNode), [&](engine::Node* spot) {
                               return getIsClickNode(spot, t->getLocation());
                           });
                           rubSound(t);
                       }};
    };

    addTool({.names = {"ximiannaiping", "ximiannai"},
             .dropPath = "tool1/ximiannai",
             .paint = face(a::kPrinceFaceWash, DRAWTYPE::Copy, true, {}, a::kPrinceRubSound),
             .use = 0});
    ToolDef first = showerHead("pentou1", 1);
    first.paint = face(a::kPrinceFaceClean, DRAWTYPE::Clear, false, spray, {});
    first.onMove = [this](engine::Touch* t) {
        const engine::Vec2 p = tip(t, 0.5f, 0.f);
        wetFace(p);
        fadeBy(a::kPrinceDirtNode, p, kDirtStep);
    };
    addTool(std::move(first));
    addTool(towel("maojin1", 2));
    addTool({.names = {"heitoutie"},
             .proxy = str(a::kNoseStripCopy),
             .use = 7,
             .onLifted = [this](engine::Node*, engine::Sprite*) {
                 if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
                     effects->addClickHead(layer(a::kNoseStripNode), HEADPOSITION::Centre);
             },
             .onDrop = [this](engine::Touch* t) { stickNoseStrip(t); }});
    addTool({.names = {"jiemianruping", "jiemianru"},
             .dropPath = "tool3/jiemianru",
             .paint = face(a::kPrinceFaceScrub, DRAWTYPE::Copy, true, {}, a::kPrinceRubSound),
             .use = 8,
             .onMove = [this](engine::Touch* t) {
                 fadeBy(a::kFlakySkinNode, t->getLocation(), kFlakeStep);
             }});
    ToolDef third = showerHead("pentou3", 9);
    third.paint = face(a::kPrinceFaceClean, DRAWTYPE::Clear, false, spray, {});
    third.onMove = [this](engine::Touch* t) { wetFace(tip(t, 0.5f, 0.f)); };
    addTool(std::move(third));
    addTool(towel("maojin2", 10));
}

void PrinceMaskToolView::addShaveTools() {
    // tipA is stored as a positive share to the left, so it is negated for tipAt, while shaveMove
    // passes it to tip unchanged; the hit areas are thus marked where the paint goes.
    auto beard = [this](Shave step) {
        const ShaveStep& s = stepOf(step);
        return ToolPaint{.canvas = [this, step]() -> engine::Sprite* {
                             // Asked through a callback because the answer changes: a finished
                             // step gets no canvas to paint on, and gets one again once
                             // onPageTurned clears the flags.
                             return getIsShaveEnd(step) ? nullptr : sprite(a::kBeardNode);
                         },
                         .base = str(a::kBeardFull),
                         .picture = ToolPaint::fixed(str(s.picture)),
                         .type = s.type,
                         .radius = kBeardRadius,
                         .isAuto = false,
                         .tip = ToolPaint::tipAt(-s.tipA, s.tipB)};
    };
    auto onMove = [this](Shave step) {
        return [this, step](engine::Touch* t) { shaveMove(step, t); };
    };
    // The first step, so it has no allow check. Each lift clears isNanJiao_, which lets shaveMove
    // play the cry again, but only once per lift.
    addTool({.names = {"tixudao"},
             .proxy = str(a::kShaverCopy),
             .rotation = 57.f,
             .loopSound = str(a::kShaverSound),
             .paint = beard(Shave::Shaver),
             .use = 3,
             .onLifted = [this](engine::Node*, engine::Sprite*) { isNanJiao_ = false; },
             .onMove = onMove(Shave::Shaver)});
    // Of the two names only tixugao, the node at dropPath, stands in the step table, and
    // onReleased compares the dropped node with that name to find the step.
    addTool({.names = {"tixugaoping", "tixugao"},
             .dropPath = "tool2/tixugao",
             .allow = [this](engine::Node*) { return isTurnOf(Shave::Cream); },
             .proxy = str(a::kShavingFoamCopy),
             .rotation = 60.f,
             .paint = beard(Shave::Cream),
             .use = 4,
             .onMove = onMove(Shave::Cream)});
    addTool({.names = {"guahudao"},
             .allow = [this](engine::Node*) { return isTurnOf(Shave::Razor); },
             .proxy = str(a::kRazorCopy),
             .rotation = 63.f,
             .paint = beard(Shave::Razor),
             .use = 5,
             .onMove = onMove(Shave::Razor)});
    ToolDef rinse = showerHead("pentou2", 6);
    rinse.allow = [this](engine::Node*) { return isTurnOf(Shave::Rinse); };
    rinse.paint = beard(Shave::Rinse);
    rinse.onMove = onMove(Shave::Rinse);
    addTool(std::move(rinse));
}

void PrinceMaskToolView::addCareTools() {
    addTool({.names = {"qudoubi"},
             .proxy = str(a::kPrinceSpotPenCopy),
             .rotation = 57.f,
             .use = 11,
             .onMove = [this](engine::Touch* t) {
                 spa::pressSpots(*this, blemishes(), tip(t, 0.5f, 0.5f), str(a::kPrinceSpotSound),
                                 [this] {
                                     if (PrinceMaskView* s = scene())
                                         s->onPain();
                                 });
             }});
    addTool({.names = {"mianbang"},
             .proxy = str(a::kPrinceSwabCopy),
             .rotation = 65.f,
             .use = 12,
             .onMove = [this](engine::Touch* t) {
                 spa::swabPus(*this, blemishes(), tip(t, 0.5f, 0.5f), str(a::kPrinceRubSound));
             }});
    addTool({.names = {"xiaodushuiping", "xiaodushui"},
             .dropPath = "tool4/xiaodushui",
             .proxy = str(a::kPrinceCottonPadCopy),
             .use = 13,
             .onMove = [this](engine::Touch* t) {
                 spa::disinfectMarks(*this, blemishes(), t->getLocation(), str(a::kPrinceRubSound));
             }});
    addTool({.names = {"zhenglianqi"},
             .particles = {{str(a::kPrinceSteamerParticles), {0.5f, 0.67f}, 0}},
             .loopSound = str(a::kPrinceSteamerSound),
             .use = 14});
    // The three callbacks share the state of the two dabs: lifting points at a bare one, dragging
    // reveals them, and the drop rubs them in, but only if both are showing.
    addTool({.names = {"hufushuangping", "hufushuang"},
             .dropPath = "tool5/hufushuang",
             .proxy = str(a::kSkinCreamCopy),
             .rotation = 60.f,
             .use = 15,
             .onLifted = [this](engine::Node*, engine::Sprite*) { pointAtBareDab(); },
             .onMove = [this](engine::Touch* t) { creamDabs(t); },
             .onDrop = [this](engine::Touch*) { rubCreamIn(); }});
}

// ---- pages --------------------------------------------------------------------------------

void PrinceMaskToolView::onPageTurned(int page) {
    if (page != kShavePage)
        return;
    // Each turn to the shaving page starts the order afresh: the shaver is the tool to take, and
    // the other three stay closed until the steps before them are done again.
    onForeverJumpTool(stepOf(Shave::Shaver).tool);
    for (bool& done : shaveEnd_)
        done = false;
}

// ---- the shave ----------------------------------------------------------------------------

void PrinceMaskToolView::markBeard(engine::Vec2 at) {
    // An area counts once per step: its opacity goes from kSpaShown to kSpaUsed, a change of 255
    // to 254 that can hardly be seen, and onCheckShave later looks for areas still at kSpaShown.
    forEachChild(layer(a::kBeardHitsNode), [&](engine::Node* area) {
        if (area->getOpacity() == kSpaShown && getIsClickNodeRect(area, at, kBeardHitReach))
            area->setOpacity(kSpaUsed);
    });
}

void PrinceMaskToolView::shaveParticles(bool onBeard, const std::string& file, engine::Vec2 at) {
    engine::Sprite* copy = getDropingView();
    if (!copy)
        return;
    // Runs on every move of an open step, so the child's name tells whether the particles are
    // already there; without that test each move on the beard would add another system.
    engine::Node* par = copy->getChildByName(kShaveParticlesName);
    if (!onBeard) {
        if (par)
            par->removeFromParent();
        return;
    }
    if (par || file.empty())
        return;
    if (engine::ParticleSystem* p = engine::ParticleSystem::create(file)) {
        const engine::Size size = copy->getContentSize();
        p->setName(kShaveParticlesName);
        // The shares are of the copy's unscaled size, since the particles are its child: the
        // shaver's 0.32 and 0.84 on a copy of 100 by 200 give (32, 168).
        p->setPosition(at.x * size.width, at.y * size.height);
        copy->addChild(p);
    }
}

void PrinceMaskToolView::shaveMove(Shave step, engine::Touch* touch) {
    const ShaveStep& s = stepOf(step);
    const engine::Vec2 p = tip(touch, s.tipA, s.tipB);
    // Comes before the done check, so that the shower goes on wetting the face after the beard is
    // clean.
    if (step == Shave::Rinse)
        wetFace(p);
    if (getIsShaveEnd(step))
        return;
    if (step != Shave::Rinse) {
        const bool onBeard = getIsClickNode(layer(a::kBeardNode), p);
        PrinceMaskView* sc = scene();
        // The pain lasts only while the shaver is on the beard and ends on the first move that
        // leaves it. The shaver's row has no sound, so without a scene the branch below plays
        // nothing for it.
        if (step == Shave::Shaver && sc) {
            if (onBeard) {
                if (!isNanJiao_)
                    LumoSoundManager::getInstance()->onPlayEffect(str(a::kPrinceCrySound));
                isNanJiao_ = true;
                sc->addForeverPain();
            } else {
                sc->removeForeverPain();
            }
        } else if (onBeard && !s.sound.empty()) {
            onPlayEffect(str(s.sound));
        }
        shaveParticles(onBeard, str(s.particles), {s.parX, s.parY});
    }
    markBeard(p);
}

void PrinceMaskToolView::onCheckShave(Shave step) {
    if (getIsShaveEnd(step))
        return;
    engine::Node* hits = layer(a::kBeardHitsNode);
    bool complete = true;
    forEachChild(hits, [&](engine::Node* area) { complete = complete && area->getOpacity() != kSpaShown; });
    const ShaveStep& s = stepOf(step);
    if (!complete) {
        onForeverJumpTool(s.tool);  // it keeps jumping until its step is done
        return;
    }
    // Put back for the next step, which counts on the same areas; left as used, they would let it
    // finish on its first release without a stroke.
    forEachChild(hits, [](engine::Node* area) { area->setOpacity(kSpaShown); });
    // From here the step's canvas is null and its moves stop marking, and the next tool's allow
    // check can pass.
    shaveEnd_[static_cast<int>(step)] = true;
    if (engine::Sprite* beard = sprite(a::kBeardNode))
        beard->setTexture(str(s.picture));
    if (LumoDrawManager* paint = LumoDrawManager::getInstance())
        paint->onDrawImageAll(str(a::kBeardFull), str(s.picture));
    // Razor, 2, leads to Rinse, 3; the rinse has no successor, and 4 would read past the four rows
    // of the table.
    if (step != Shave::Rinse)
        onForeverJumpTool(stepOf(static_cast<Shave>(static_cast<int>(step) + 1)).tool);
}

// ---- face care ----------------------------------------------------------------------------

void PrinceMaskToolView::wetFace(engine::Vec2 point) {
    wet(a::kPrinceDropsNode, point);
}

void PrinceMaskToolView::fadeBy(std::string_view name, engine::Vec2 point, int step) {
    engine::Node* node = layer(name);
    if (!node || !getIsClickNode(node, point))
        return;
    // Held in an int and stopped at 0, as an 8-bit opacity would wrap round: with a step of 40,
    // 200 becomes 160 and 30 becomes 0, not 246.
    const int o = node->getOpacity();
    if (o != 0)
        node->setOpacity(static_cast<uint8_t>(o > step ? o - step : 0));
}


void PrinceMaskToolView::pointAtBareDab() {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!effects)
        return;
    for (std::string_view name : {a::kCreamDab1Node, a::kCreamDab2Node}) {
        engine::Node* dab = layer(name);
        // Only the first bare dab gets the hint, so the player is led from one to the other; with
        // none bare, no hint is added.
        if (dab && dab->getOpacity() == kSpaHidden) {
            effects->addClickHead(dab, HEADPOSITION::Centre);
            return;
        }
    }
}

void PrinceMaskToolView::creamDabs(engine::Touch* touch) {
    const engine::Vec2 p = tip(touch, 0.5f, 0.5f);
    bool touched = false;
    for (std::string_view name : {a::kCreamDab1Node, a::kCreamDab2Node}) {
        engine::Node* dab = layer(name);
        if (!dab || dab->getOpacity() > kSpaHidden || !getIsClickNode(dab, p))
            continue;
        // Leaves the hidden value at once, without waiting for the fade, so that the next move
        // does not start the fade again and pointAtBareDab below passes on to the other dab.
        dab->setOpacity(kSpaRevealed);
        dab->runAction(engine::FadeTo::create(spa::kFadeTime, kSpaShown));
        touched = true;
    }
    if (!touched)
        return;
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->removeClickHead();
    pointAtBareDab();
}

void PrinceMaskToolView::stickNoseStrip(engine::Touch* touch) {
    engine::Node* strip = layer(a::kNoseStripNode);
    if (!strip || !getIsClickNode(strip, touch->getLocation()))
        return;
    LumoEffectManager::getInstance()->playBigToSmall(strip);
    strip->setOpacity(kSpaShown);
    if (engine::Sprite* copy = getDropingView())
        copy->setVisible(false);
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->addClickHead(strip, HEADPOSITION::Centre);
}

void PrinceMaskToolView::rubCreamIn() {
    engine::Node* dabs[] = {layer(a::kCreamDab1Node), layer(a::kCreamDab2Node)};
    // One dab alone is not rubbed in; it stays until a later drop finds both showing.
    if (!dabs[0] || !dabs[1] || dabs[0]->getOpacity() <= kSpaHidden ||
        dabs[1]->getOpacity() <= kSpaHidden)
        return;
    for (engine::Node* dab : dabs) {
        // The reveal from creamDabs may still be running towards kSpaShown and would pull against
        // this fade. The new fade ends at kSpaHidden, the exact value pointAtBareDab looks for, so
        // the cream can be put on again.
        dab->stopAllActions();
        dab->runAction(engine::FadeTo::create(kCreamRubTime, kSpaHidden));
    }
    engine::Node* ui = scene() ? scene()->getUINode() : nullptr;
    engine::Node* sparkles = LumoReaderManager::getActionNodeFromStudio(
        str(a::kPrinceMaskAnimateLayout), ALIGNTYPE::Origin, SCALETYPE::AsLoaded, true);
    if (!ui || !sparkles)
        return;
    ui->addChild(sparkles);
    sparkles->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCreamSparkleTime),
        engine::RemoveSelf::create(),
    }));
}

// ---- the release --------------------------------------------------------------------------

void PrinceMaskToolView::onReleased(engine::Touch*) {
    endDraggedStroke();
    engine::Node* drop = getDropNode();
    if (drop->getName() == stepOf(Shave::Shaver).tool) {
        // shaveMove takes the pain off only when a move leaves the beard, and letting go while
        // still on it brings no such move, so the pain has to end here too.
        if (PrinceMaskView* s = scene())
            s->removeForeverPain();
    }
    for (Shave step : {Shave::Shaver, Shave::Cream, Shave::Razor, Shave::Rinse}) {
        if (drop->getName() == stepOf(step).tool)
            onCheckShave(step);
    }
}

}  // namespace lumo
