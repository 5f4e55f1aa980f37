/*
 * Turns a make-up screen's table into a working tray: it loads the layout, puts tips on the
 * painting tools, then declares drags and taps from the same rows. The tools' callbacks keep
 * pointers into the table and look up the face layer and the colour when they are called, so a
 * choice made later in the list still counts. Requests for a list go up to the parent screen, and
 * a choice comes back down as a refreshed tip. Leaving resets the blank pictures that the tools
 * painted over.
 */
#include "scenes/makeup/MakeUpToolView.h"

#include <set>
#include <string>

#include "locks/LumoLockManager.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpBaseView.h"

namespace lumo {

namespace {

std::string str(std::string_view s) {
    return std::string(s);
}

// The closed half of a box opens the list; its open half (base + "_kai") closes it.
constexpr std::string_view kBoxClosed = "_guan";
constexpr std::string_view kBoxOpen = "_kai";

}  // namespace

MakeUpToolView* MakeUpToolView::create(const MakeUpTray& tray) {
    return finishPagedTray(new (std::nothrow) MakeUpToolView(tray));
}

// Null while the tray has no parent or its parent is another kind of node, so callers check before
// using it.
MakeUpBaseView* MakeUpToolView::screen() const {
    return dynamic_cast<MakeUpBaseView*>(getParent());
}

engine::Sprite* MakeUpToolView::getLayerSprite(std::string_view name) const {
    MakeUpBaseView* s = screen();
    return s ? dynamic_cast<engine::Sprite*>(s->getFaceLayer(name)) : nullptr;
}

void MakeUpToolView::askList(int list) const {
    if (MakeUpBaseView* s = screen())
        s->onAddList(list);
}

// The layout has to be loaded first, because the tips and padlocks are placed on nodes found under
// the tool root. The screen's own tools come before the taps, whose last entry is the catch-all.
void MakeUpToolView::onRun() {
    loadToolLayout(str(tray_.layout), ALIGNTYPE::Bottom, SCALETYPE::FullX);
    setMaxPage(tray_.pages);
    onInitPage(false);
    onDecodeHeZiState(nullptr);
    for (const MakeUpRow& row : tray_.rows) {
        if (row.paints())
            onAddTip(row.tool);
    }
    if (engine::Node* root = tray_.locksTools ? getToolRoot() : nullptr) {
        for (engine::Node* group : root->getChildren()) {
            for (engine::Node* tool : group->getChildren())
                LumoLockManager::getInstance()->addNodeLock(tool);
        }
    }
    addSkinTools();
    addPaintTools();
    if (tray_.addMoreTools)
        tray_.addMoreTools(*this);
    addTaps();
}

void MakeUpToolView::addSkinTools() {
    for (const MakeUpSkin& s : tray_.skins) {
        addTool({.names = {str(s.bottle), str(s.applicator)},
                 .dropPath = "tool1/" + str(s.applicator),
                 .allow = [this](engine::Node*) {
                     onInitPage(true);  // the tray settles on its page
                     return true;
                 },
                 .rotation = s.rotation,
                 .particles = {{str(s.particles), s.at, -1}},
                 .loopSound = str(assets::kMakeUpSkinSound)});
    }
}

void MakeUpToolView::addPaintTools() {
    for (const MakeUpRow& r : tray_.rows) {
        if (!r.paints())
            continue;
        // The callbacks run long after this loop ends, so they capture a pointer to the table's
        // element and not the loop's reference.
        const MakeUpRow* row = &r;
        addTool({.names = {str(r.tool)},
                 .allow = [this, row](engine::Node*) {
                     // A brush waits for a tap and a wand for its bottle or palette, so lifting
                     // those leaves the list as it is.
                     if (row->choice == MakeUpChoice::Pencil)
                         askList(row->list);
                     return true;
                 },
                 .resetTools = true,
                 .rotation = r.liftTurn,
                 .paint = ToolPaint{.canvas = [this, row] { return getLayerSprite(row->layer); },
                                    .base = str(r.blank),
                                    .picture = [row](engine::Node*) {
                                        // With a colour prefix of "5/3/meimao2_" and a look value
                                        // of 3 this gives "5/3/meimao2_3.png".
                                        return makeUpPicture(row, row->colourPrefix);
                                    },
                                    .radius = kMakeUpBrushRadius,
                                    .tip = ToolPaint::tipAt(-0.5f, 0.5f),
                                    .sound = str(assets::kMakeUpBrushSound)},
                 .onLifted = [row](engine::Node* dropNode, engine::Sprite* copy) {
                     // The dragged copy is a sprite of its own and gets its own tip, placed where
                     // "tou" sits on the tray tool. If the tray tool has no "tou" or the tip
                     // picture can't be made, the copy goes without.
                     engine::Node* tou = dropNode->getChildByName("tou");
                     engine::Sprite* tip =
                         engine::Sprite::create(makeUpPicture(row, row->tipPrefix));
                     if (tou && tip && copy) {
                         tip->setPosition(tou->getPosition());
                         copy->addChild(tip);
                     }
                 }});
    }
}

void MakeUpToolView::addTaps() {
    auto list = [this](int l) { return [this, l](engine::Node*) { askList(l); }; };
    for (const MakeUpRow& row : tray_.rows) {
        // A pencil is here as well as in addPaintTools, so its list opens on a tap and on a lift.
        // Wands are left out and rely on their opener below.
        if (row.choice == MakeUpChoice::Pencil || row.choice == MakeUpChoice::Brush)
            addTap({.names = {str(row.tool)}, .feedback = ToolTapFeedback::Raise,
                    .action = list(row.list)});
        if (row.opener.empty())
            continue;
        if (!row.opener.ends_with(kBoxClosed)) {
            addTap({.names = {str(row.opener)}, .action = list(row.list)});
            continue;
        }
        // For "yanjing_guan" this keeps 12 - 5 = 7 characters, "yanjing", and the open half below
        // becomes "yanjing_kai". The two nodes must share that base name in the layout.
        const std::string base = str(row.opener.substr(0, row.opener.size() - kBoxClosed.size()));
        const int shown = row.list;
        addTap({.names = {str(row.opener)}, .action = [this, shown](engine::Node* box) {
                    askList(shown);
                    onDecodeHeZiState(box);
                }});
        addTap({.names = {base + str(kBoxOpen)}, .action = [this](engine::Node* box) {
                    askList(kMakeUpNoList);
                    onDecodeHeZiState(box);
                }});
    }
    addTap({});  // any other tool: back to rest and a jump
}

// The list belongs to a tool of the page being left, so it is hidden with the turn.
void MakeUpToolView::onDecodePage() {
    onInitTool();
    askList(kMakeUpNoList);
    onDecodeHeZiState(nullptr);
}

void MakeUpToolView::onExit() {
    // The painting engine's copies of the blank layers are blank again for the next visit.
    std::set<std::string_view> blanks(tray_.moreBlanks.begin(), tray_.moreBlanks.end());
    // Rows may share a blank, as the prince's brow pencils do; the set makes sure it is cleared
    // once.
    for (const MakeUpRow& row : tray_.rows) {
        if (row.paints())
            blanks.insert(row.blank);
    }
    for (std::string_view blank : blanks)
        LumoDrawManager::getInstance()->onClearDrawImage(str(blank));
    MoveToolView::onExit();
}

// The choice must match as well as the name, so a lash brush's name asked for as a pencil gives an
// empty string.
std::string MakeUpToolView::tipOf(std::string_view tool, MakeUpChoice choice) const {
    const MakeUpRow* row = makeUpRowOfTool(tray_.rows, tool);
    return row && row->choice == choice ? makeUpPicture(row, row->tipPrefix) : std::string();
}

std::string MakeUpToolView::getMeiBiTou(std::string_view name) const {
    return tipOf(name, MakeUpChoice::Pencil);
}

std::string MakeUpToolView::getJieMaoTou(std::string_view name) const {
    return tipOf(name, MakeUpChoice::Brush);
}

std::string MakeUpToolView::getYanYingTou() const {
    return tipOf("yanying", MakeUpChoice::Wand);
}

std::string MakeUpToolView::getYanXianTou() const {
    return tipOf("yanxian", MakeUpChoice::Wand);
}

// The empty picture name serves as the test here: a name that is not a pencil of this tray changes
// nothing.
void MakeUpToolView::onAddMeiBi(std::string_view name) {
    if (!getMeiBiTou(name).empty())
        onAddTip(name);
}

void MakeUpToolView::onAddJieMao(std::string_view name) {
    if (!getJieMaoTou(name).empty())
        onAddTip(name);
}

void MakeUpToolView::onAddYanYing() {
    onAddTip("yanying");
}

void MakeUpToolView::onAddYanXian() {
    onAddTip("yanxian");
}

// A null at any step of the lookup falls through to a null "tou", so past the return the row is
// known to exist.
void MakeUpToolView::onAddTip(std::string_view tool) {
    const MakeUpRow* row = makeUpRowOfTool(tray_.rows, tool);
    engine::Node* root = getToolRoot();
    engine::Node* group = row && root ? root->getChildByName(str(row->page)) : nullptr;
    engine::Node* node = group ? group->getChildByName(str(row->tool)) : nullptr;
    engine::Node* tou = node ? node->getChildByName("tou") : nullptr;
    if (!tou)
        return;
    // The old tip goes first, or tips would pile up with each choice. If the new picture can't be
    // made, the tool is left bare.
    tou->removeAllChildren();
    if (engine::Sprite* tip = engine::Sprite::create(makeUpPicture(row, row->tipPrefix)))
        tou->addChild(tip);
}

}  // namespace lumo
