/*
 * Captures a made-up face into a texture, shows it on the character of a later screen, and dresses
 * that character from the look record. The wardrobe is driven by the table kItems: addItem finds
 * the row of a kind, reads the chosen number from LumoData and rebuilds the containers below
 * "girl" or "prince". Given an icon, it only starts a flight through addListIcon, whose landing
 * calls addItem again without one. Callers therefore write the number first and then call addItem,
 * and the UI node must be set before either.
 */
#include "scenes/dressup/SaveFaceView.h"

#include <array>
#include <initializer_list>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoEffectManager.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/LumoListIconView.h"
#include "state/LumoData.h"

namespace lumo {

namespace {

// What a container shows for an item number.
enum class Look { None, Picture, Animation };

// True when n equals one of the listed numbers: oneOf<5, 10>(10) is true, oneOf<5, 10>(6) is
// false. As the numbers are template arguments, an instance such as oneOf<1, 4, 5> also fits the
// plain function pointer Item::glitters.
template <int... N>
bool oneOf(int n) {
    return ((n == N) || ...);
}

// One container of an item: its name below the character, and what it shows.
struct Part {
    std::string_view container;
    // Asked only for numbers above 0, since addItem returns earlier for an empty choice.
    Look (*look)(int value);
    std::string_view picture = {};    // numbered picture prefix
    std::string_view animation = {};  // numbered skeleton prefix
};

// One kind of item of the wardrobe. parts[0] is the main container: the flying icon aims
// at it, the sparkle plays on it.
struct Item {
    std::string_view kind;
    std::string_view character;
    int (LumoData::*get)() const;
    void (LumoData::*set)(int);
    // Entries from partCount on have a null look function, so loops must stop at partCount and not
    // at the array's size.
    std::array<Part, 3> parts;
    int partCount = 1;
    // With no item, only the main container is emptied (the other parts stay as they were).
    bool keepOthersWhenNone = false;
    // A layout part shown exactly for one item number.
    std::string_view shownOnlyFor = {};
    // Compared with the chosen number even when that is 0, so taking the item off hides the part
    // too.
    int shownOnlyValue = 0;
    // The glitter on the main picture, for the items it names, at this fraction of it.
    bool (*glitters)(int) = nullptr;
    // A fraction of the picture's width and height, which keeps the glitter on the same spot
    // whatever the size of the picture.
    engine::Vec2 glitterAt = {};
    // The kind that cannot be worn with this one: taken off when this one is put on.
    std::string_view takesOff = {};
};

// These two serve parts that look the same way for every number.
Look picture(int) { return Look::Picture; }
Look animation(int) { return Look::Animation; }

// Each number must have the file its look asks for: a picture at prefix + number, or a skeleton
// folder. A new item number therefore also needs a decision in the look functions, whose fallback
// differs from part to part.
const Item kItems[] = {
    {.kind = "toufa", .character = "girl", .get = &LumoData::getTouFa, .set = &LumoData::setTouFa,
     .parts = {{{"toufa_qian",
                 [](int n) { return oneOf<5, 10>(n) ? Look::Picture : Look::Animation; },
                 "3/1/toufaqian", "dragonbone/dressup_girl/toufaqian"},
                {"toufa_hou",
                 [](int n) {
                     // Front and back hair are chosen separately. Number 5 has a picture in front
                     // and an animation behind, 10 has pictures for both, and 6 has an animation
                     // in front and nothing behind.
                     if (oneOf<2, 3, 4, 5, 8>(n))
                         return Look::Animation;
                     return oneOf<1, 10>(n) ? Look::Picture : Look::None;
                 },
                 "3/1/toufa_hou", "dragonbone/dressup_girl/toufa_hou"}}},
     .partCount = 2,
     .keepOthersWhenNone = true},
    {.kind = "toushi", .character = "girl", .get = &LumoData::getTouShi,
     .set = &LumoData::setTouShi, .parts = {{{"toushi", picture, "3/1/toushi"}}}},
    {.kind = "erhuan", .character = "girl", .get = &LumoData::getErHuan,
     .set = &LumoData::setErHuan, .parts = {{{"erhuan", picture, "3/1/erhuan"}}}},
    {.kind = "xianglian", .character = "girl", .get = &LumoData::getXiangLian,
     .set = &LumoData::setXiangLian, .parts = {{{"xianglian", picture, "3/1/xianglian"}}}},
    {.kind = "lianyiqun", .character = "girl", .get = &LumoData::getLianYiQun,
     .set = &LumoData::setLianYiQun,
     .parts = {{{"lianyiqun",
                 [](int n) { return oneOf<5, 9>(n) ? Look::Picture : Look::Animation; },
                 "3/1/LIANYIQUN", "dragonbone/dressup_girl/LIANYIQUN"}}},
     .shownOnlyFor = "lianyiqun_hou",
     .shownOnlyValue = 5,
     .takesOff = "qunzi"},
    {.kind = "qunzi", .character = "girl", .get = &LumoData::getQunZi, .set = &LumoData::setQunZi,
     .parts = {{{"qunzi",
                 [](int n) {
                     // Leaves pictures for the numbers 3 and 4 of this list.
                     return oneOf<1, 2, 5, 6, 7, 8>(n) ? Look::Animation : Look::Picture;
                 },
                 "3/1/qunzi", "dragonbone/dressup_girl/qunzi"}}},
     .takesOff = "lianyiqun"},
    {.kind = "shouchi", .character = "girl", .get = &LumoData::getShouChi,
     .set = &LumoData::setShouChi, .parts = {{{"shouchi", picture, "3/1/shouchi"}}},
     .glitters = oneOf<1, 2, 3, 4>, .glitterAt = {0.61f, 0.83f}},
    {.kind = "weiba", .character = "girl", .get = &LumoData::getWeiBa, .set = &LumoData::setWeiBa,
     .parts = {{{"weiba", animation, {}, "dragonbone/dressup_girl/yuwei"}}}},
    {.kind = "prince_toufa", .character = "prince", .get = &LumoData::getPrinceTouFa,
     .set = &LumoData::setPrinceTouFa, .parts = {{{"toufa", picture, "6/1/toufa"}}}},
    {.kind = "prince_toushi", .character = "prince", .get = &LumoData::getPrinceTouShi,
     .set = &LumoData::setPrinceTouShi, .parts = {{{"toushi", picture, "6/1/wangguan"}}}},
    {.kind = "prince_yifu", .character = "prince", .get = &LumoData::getPrinceYiFu,
     .set = &LumoData::setPrinceYiFu,
     .parts = {{{"yifu",
                 [](int n) { return oneOf<4, 8>(n) ? Look::Animation : Look::Picture; },
                 "6/1/yifu", "dragonbone/dressup_prince/yifu"},
                {"yifu_hou", [](int n) { return n == 8 ? Look::Animation : Look::Picture; },
                 "6/1/yifu_hou", "dragonbone/dressup_prince/yifu_hou"},
                {"yifu_shang", picture, "6/1/yiofu_shang"}}},
     .partCount = 3},
    {.kind = "prince_shouchi", .character = "prince", .get = &LumoData::getPrinceShouChi,
     .set = &LumoData::setPrinceShouChi, .parts = {{{"shouchi", picture, "6/1/shouchi"}}},
     .glitters = oneOf<1, 4, 5>, .glitterAt = {0.8f, 0.8f}},
    {.kind = "prince_weiba", .character = "prince", .get = &LumoData::getPrinceWeiBa,
     .set = &LumoData::setPrinceWeiBa,
     .parts = {{{"weiba", animation, {}, "dragonbone/dressup_prince/yuwei"}}}},
};

// Kinds are unique in the table, so the first match is the only one. addItem also passes takesOff
// here, and a row that excludes nothing gets null back.
const Item* itemOf(std::string_view kind) {
    for (const Item& item : kItems) {
        if (item.kind == kind)
            return &item;
    }
    return nullptr;
}

// Layout paths use a slash between levels: "girl" and "face" give "girl/face".
std::string joined(std::string_view a, std::string_view b) {
    std::string path(a);
    path += '/';
    path += b;
    return path;
}

// In the node's own coordinates, which is what a child's position needs: a node of 40 by 60 gives
// (20, 30).
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

// A node's position is given in its parent's space, so the parent does the conversion; without a
// parent the position is taken as it is.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Builds the look of one part for item `n` at the centre of the container; the picture, or
// null when the part shows an animation or nothing.
engine::Sprite* fill(engine::Node* container, const Part& part, int n) {
    engine::Node* shown = nullptr;
    // Set only for a picture, so that the caller can attach the glitter to it; an animation is
    // added to the container but returned as null.
    engine::Sprite* sprite = nullptr;
    switch (part.look(n)) {
        case Look::None:
            return nullptr;
        case Look::Picture:
            shown = sprite = engine::Sprite::create(SaveFaceView::numberedPicture(part.picture, n));
            break;
        case Look::Animation:
            shown = LumoDragonBonesManager::getActionNodeFromDragonBones(
                SaveFaceView::numberedSkeleton(part.animation, n),
                SaveFaceView::numberedAtlas(part.animation, n), ALIGNTYPE::Origin,
                SCALETYPE::AsLoaded);
            break;
    }
    // If nothing could be loaded, the container simply stays empty.
    if (!shown)
        return nullptr;
    shown->setPosition(centreOf(container));
    container->addChild(shown);
    return sprite;
}

}  // namespace

std::string SaveFaceView::numberedPicture(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n) + ".png";
}

// The last path segment names both the folder and the file: "dragonbone/dressup_girl/yuwei" with 3
// gives "dragonbone/dressup_girl/yuwei3/yuwei3.json". A prefix without a slash is used whole for
// both.
std::string SaveFaceView::numberedSkeleton(std::string_view prefix, int n) {
    const size_t slash = prefix.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? prefix : prefix.substr(slash + 1);
    const std::string num = std::to_string(n);
    return std::string(prefix) + num + "/" + std::string(last) + num + ".json";
}

// Lies in the same numbered folder as the skeleton but has a fixed file name.
std::string SaveFaceView::numberedAtlas(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n) + "/texture.json";
}

engine::Node* SaveFaceView::findUINode(std::string_view path) const {
    engine::Node* ui = getUINode();
    if (!ui) {
        return nullptr;
    }
    return LumoReaderManager::findNode(ui, path, layoutFile());
}

// ---- The saved face ----

void SaveFaceView::onSaveFace() {
    // The accessor pair selects which record is replaced, so the girl's and the prince's captures
    // do not overwrite each other.
    saveFace(&LumoData::getSaveFace, &LumoData::setSaveFace);
}

void SaveFaceView::onSavePrinceFace() {
    saveFace(&LumoData::getSavePrinceFace, &LumoData::setSavePrinceFace);
}

void SaveFaceView::saveFace(engine::RenderTexture* (LumoData::*get)() const,
                            void (LumoData::*set)(engine::RenderTexture*)) {
    // Looked up directly below the UI node here, while addSavedFace looks below the character.
    // Without a face the earlier capture is kept, as this check comes before the record is
    // cleared.
    engine::Node* face = findUINode("face");
    if (!face)
        return;
    LumoData* data = LumoData::getInstance();
    // The capture before is let go of; one this screen still holds (a change of screen
    // that a trophy pop-up put off, then asked again) goes with it.
    if (engine::RenderTexture* old = (data->*get)(); old && old->getParent() == this)
        old->removeFromParent();
    (data->*set)(nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int w = static_cast<int>(win.width);
    const int h = static_cast<int>(win.height);
    // The target is as large as the window because the face is drawn where it stands on the
    // screen. If it cannot be made, the record stays empty and addSavedFace leaves the layout's
    // face alone.
    engine::RenderTexture* target = engine::RenderTexture::create(w, h);
    if (!target)
        return;
    (data->*set)(target);  // the record's reference

    // Clearing to transparent leaves only the face in the texture, with nothing around it.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(face);
    target->end();

    const engine::Vec2 at = worldPositionOf(face);
    // Anchors the window-sized picture at the point where the face stood, so that placing the
    // target later places the face and not the window's centre. In a window of 960 by 640, a face
    // at (240, 480) gives the anchor (0.25, 0.75).
    target->getSprite()->setAnchorPoint({at.x / win.width, at.y / win.height});
    const engine::Size& size = face->getContentSize();
    // Records the size of the face as it appears on the screen, not that of the window;
    // addSavedFace divides by it to fit the next face node.
    target->setContentSize({size.width * LumoScreenManager::getScreenNodeScaleX(face),
                            size.height * LumoScreenManager::getScreenNodeScaleY(face)});
    // A parking place half a window left and below this screen's origin; addSavedFace sets the
    // real position.
    target->setPosition({-win.width / 2, -win.height / 2});
    addChild(target);
}

void SaveFaceView::onAddSaveFace() {
    addSavedFace("girl", LumoData::getInstance()->getSaveFace());
}

void SaveFaceView::onAddSavePrinceFace() {
    addSavedFace("prince", LumoData::getInstance()->getSavePrinceFace());
}

void SaveFaceView::addSavedFace(std::string_view character, engine::RenderTexture* saved) {
    if (!saved)
        return;
    engine::Node* face = findUINode(joined(character, "face"));
    if (!face)
        return;
    engine::RefPtr<engine::RenderTexture> keep(saved);  // while it moves between parents
    // The old contents go first, and this may include the saved target itself when the face is
    // added twice; the reference above keeps it alive.
    face->removeAllChildren();
    saved->removeFromParent();
    face->addChild(saved);
    saved->setPosition(centreOf(face));
    // An axis the capture had no size on keeps its scale rather than dividing by zero.
    const engine::Size& to = face->getContentSize();
    const engine::Size& from = saved->getContentSize();
    // The axes are scaled separately, so the face fills the node even if the proportions differ. A
    // capture 300 wide on a node 240 wide gets the scale 0.8.
    saved->setScaleX(from.width > 0 ? to.width / from.width : 1.f);
    saved->setScaleY(from.height > 0 ? to.height / from.height : 1.f);
}

// ---- The flying icon ----

void SaveFaceView::addListIcon(engine::Node* target, engine::Node* icon, const engine::Vec2& from,
                               std::string_view kind) {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    auto* listIcon = dynamic_cast<LumoListIconView*>(icon);
    if (!target || !listIcon || !effects)
        return;
    // The flier is a fresh sprite from the icon's file, so the icon itself stays in the list.
    engine::Sprite* flier = engine::Sprite::create(listIcon->getFileName());
    if (!flier)
        return;
    // Start and target are both world positions, used directly as positions in the effect layer.
    flier->setPosition(from);
    flier->setScale(LumoScreenManager::getScreenSmallScale());
    effects->addChild(flier);

    // Resetting the angle to 0 after a full turn lets the second repeat start like the first. Two
    // repeats of two half turns take four times kHalfTurnTime.
    auto turn = [] {
        return engine::Sequence::create({
            engine::RotateTo::create(kHalfTurnTime, 180.f),
            engine::RotateTo::create(kHalfTurnTime, 360.f),
            engine::CallFuncN::create([](engine::Node* n) { n->setRotation(0.f); }),
        });
    };
    // The flight keeps the screen alive until it lands, so a screen leaving in the middle of
    // it is never called after it has gone.
    engine::RefPtr<SaveFaceView> screen(this);
    // The kind is only a view, and the landing callback runs long after this call, so it needs its
    // own copy.
    const std::string what(kind);
    flier->runAction(engine::Repeat::create(turn(), 2));
    // Runs alongside the spinning. On landing addItem gets no icon and takes the branch that
    // rebuilds the item, reading the record at that moment; if another number was chosen during
    // the flight, the newer one appears. The flier removes itself last.
    flier->runAction(engine::Sequence::create({
        engine::MoveTo::create(kFlyTime, worldPositionOf(target)),
        engine::CallFunc::create([screen, what] { screen->addItem(what, true, nullptr, {}); }),
        engine::RemoveSelf::create(),
    }));
}

// ---- The wardrobe ----

bool SaveFaceView::addItem(std::string_view kind, bool effect, engine::Node* icon,
                           const engine::Vec2& from) {
    const Item* item = itemOf(kind);
    // False means only that the kind is unknown; a layout without the container still gives true.
    if (!item)
        return false;
    engine::Node* main = findUINode(joined(item->character, item->parts[0].container));
    if (!main)
        return true;
    // Nothing on the character changes yet, and the effect argument is not used here, as the
    // landing call asks for the sparkle itself.
    if (icon) {
        addListIcon(main, icon, from, kind);
        return true;
    }
    LumoData* data = LumoData::getInstance();
    // The number comes from the record and not from the caller, so the same code serves entry,
    // choice and removal.
    const int value = (data->*item->get)();
    main->removeAllChildren();
    // Stands before the return for an empty choice, so that number 5 shows "lianyiqun_hou" and 0,
    // like any other number, hides it.
    if (!item->shownOnlyFor.empty()) {
        if (engine::Node* only = findUINode(joined(item->character, item->shownOnlyFor)))
            only->setVisible(value == item->shownOnlyValue);
    }
    std::array<engine::Node*, 3> containers{main, nullptr, nullptr};
    for (int i = 1; i < item->partCount; ++i) {
        // With number 0, "toufa" empties only "toufa_qian" and leaves "toufa_hou" as it is, while
        // "prince_yifu" empties all three of its containers.
        if (value <= 0 && item->keepOthersWhenNone)
            break;
        // A container the layout lacks stays null, and the fill loop passes over it without
        // stopping the other parts.
        containers[i] = findUINode(joined(item->character, item->parts[i].container));
        if (containers[i])
            containers[i]->removeAllChildren();
    }
    if (value <= 0)
        return true;
    for (int i = 0; i < item->partCount; ++i) {
        if (!containers[i])
            continue;
        engine::Sprite* shown = fill(containers[i], item->parts[i], value);
        // The glitter is a child of the main picture, so it goes away with the picture at the next
        // rebuild. It needs a picture: fill returns null for an animation.
        if (i == 0 && shown && item->glitters && item->glitters(value)) {
            if (auto* glitter = engine::ParticleSystem::create(std::string(kGlitterParticles))) {
                const engine::Size& s = shown->getContentSize();
                // For the girl's "shouchi" on a picture of 100 by 200, the fractions 0.61 and 0.83
                // give the point (61, 166).
                glitter->setPosition({item->glitterAt.x * s.width, item->glitterAt.y * s.height});
                shown->addChild(glitter);
            }
        }
    }
    // Putting this item on takes off the one it cannot be worn with; that call ends, since
    // the item taken off now has the value 0.
    if (const Item* other = itemOf(item->takesOff); other && (data->*other->get)() > 0) {
        (data->*other->set)(0);
        // The setter before this must have written 0 already: the inner call then empties the
        // containers and returns before its own exclusion check and sparkle. Otherwise the two
        // kinds would keep calling each other.
        addItem(other->kind, true, nullptr, {});
    }
    // Reached only with a number above 0, so taking an item off shows no sparkle even when one is
    // asked for.
    if (effect)
        LumoEffectManager::getInstance()->addDressUpPar(main);
    return true;
}

// Follows the table's order, in which "lianyiqun" precedes "qunzi". Should the record hold both,
// the first is kept and the second is set to 0 before its turn comes.
void SaveFaceView::addGirlWardrobe() {
    for (const Item& item : kItems) {
        if (item.character == "girl")
            addItem(item.kind, false, nullptr, {});
    }
}

// The prince's rows exclude nothing, so their order does not affect the result.
void SaveFaceView::addPrinceWardrobe() {
    for (const Item& item : kItems) {
        if (item.character == "prince")
            addItem(item.kind, false, nullptr, {});
    }
}

// Each generated method only fixes the kind and drops addItem's result, so a misspelt kind here
// would do nothing and give no error.
#define LUMO_WARDROBE_METHOD(Method, kind)                                                   \
    void SaveFaceView::Method(bool effect, engine::Node* icon, const engine::Vec2& from) {   \
        addItem(kind, effect, icon, from);                                                  \
    }
// The strings must match the kind column of kItems exactly.
LUMO_WARDROBE_METHOD(addTouFa, "toufa")
LUMO_WARDROBE_METHOD(addTouShi, "toushi")
LUMO_WARDROBE_METHOD(addErHuan, "erhuan")
LUMO_WARDROBE_METHOD(addXiangLian, "xianglian")
LUMO_WARDROBE_METHOD(addLianYiQun, "lianyiqun")
LUMO_WARDROBE_METHOD(addQunZi, "qunzi")
LUMO_WARDROBE_METHOD(addShouChi, "shouchi")
LUMO_WARDROBE_METHOD(addWeiBa, "weiba")
LUMO_WARDROBE_METHOD(addPrinceTouFa, "prince_toufa")
LUMO_WARDROBE_METHOD(addPrinceTouShi, "prince_toushi")
LUMO_WARDROBE_METHOD(addPrinceYiFu, "prince_yifu")
LUMO_WARDROBE_METHOD(addPrinceShouChi, "prince_shouchi")
LUMO_WARDROBE_METHOD(addPrinceWeiBa, "prince_weiba")
#undef LUMO_WARDROBE_METHOD

}  // namespace lumo
