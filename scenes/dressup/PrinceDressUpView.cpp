/*
 * Assembles the prince's dress-up screen, with its tray, its item list, the blinking and floating,
 * and the gate of its step. A tap on the tray looks up the button's name in the list's table and
 * comes back to the screen's onAddList. On entry the layout is set first, since the face, the
 * clothes and the eyelids are all looked up below it; the clothes are then rebuilt from LumoData.
 * The trophy and map step are reached only through onOpenLock.
 */
#include "scenes/dressup/PrinceDressUpView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoReaderManager.h"
#include "economy/GatedStep.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "scenes/dressup/PrinceDressUpAssets.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace a = assets;

namespace {

// The crown and the hand-held item can be taken off; hair, clothes and tail go back to the
// first one.
constexpr WardrobeListRow kRows[] = {
    {1, "toufa", "6/2/toufa_ui", 6, "icon_prince_toufa", &LumoData::setPrinceTouFa, 1,
     "prince_toufa"},
    {2, "toushi", "6/2/wangguan_ui", 6, "icon_prince_toushi", &LumoData::setPrinceTouShi, 0,
     "prince_toushi"},
    {3, "yifu", "6/2/yifu_ui", 8, "icon_prince_yifu", &LumoData::setPrinceYiFu, 1,
     "prince_yifu"},
    {4, "weiba", "6/2/yuwei_ui", 8, "icon_prince_weiba", &LumoData::setPrinceWeiBa, 1,
     "prince_weiba"},
    {5, "shouchi", "6/2/shouchi_ui", 6, "icon_prince_shouchi", &LumoData::setPrinceShouChi, 0,
     "prince_shouchi"},
};

}  // namespace

// The span points at a constant table with static lifetime, so callers may keep it.
std::span<const WardrobeListRow> princeDressUpRows() {
    return kRows;
}

// The direction and drop type are set before finishCreate completes the tray. If the allocation
// fails, the null pointer skips both setters and goes to finishCreate as it is.
PrinceDressUpToolView* PrinceDressUpToolView::create() {
    auto* tray = new (std::nothrow) PrinceDressUpToolView();
    if (tray) {
        tray->setIsVertical(false);
        tray->setDropType(TOOL_DROP_TYPE::Distance);
    }
    return engine::finishCreate(tray);
}

void PrinceDressUpToolView::onRun() {
    loadToolLayout(std::string(a::kPrinceDressToolLayout), ALIGNTYPE::Bottom, SCALETYPE::FullX);
    // The buttons are only tapped (the tray clicks): each opens its category's list.
    addTap({.feedback = ToolTapFeedback::Raise, .action = [this](engine::Node* button) {
                auto* screen = dynamic_cast<PrinceDressUpView*>(getParent());
                WardrobeListView* list = screen ? screen->getListView() : nullptr;
                // A null list gives a null row, so screen is used only after both the screen and
                // its list were found.
                if (const WardrobeListRow* row = list ? list->rowOfButton(button->getName()) : nullptr)
                    screen->onAddList(row->list);
            }});
}

PrinceDressUpView* PrinceDressUpView::create() {
    return engine::finishCreate(new (std::nothrow) PrinceDressUpView());
}

std::string_view PrinceDressUpView::layoutFile() const {
    return a::kPrinceDressLayout;
}

void PrinceDressUpView::onRun() {
    DragonBonesView* bg = LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(a::kPrinceRoomSkeleton), std::string(a::kPrinceRoomAtlas), ALIGNTYPE::Centre,
        SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    addChild(LumoReaderManager::getNodeFromStudio(std::string(a::kPrinceRoomLayout),
                                                  ALIGNTYPE::Centre, SCALETYPE::Big));
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(a::kPrinceDressLayout),
                                                            ALIGNTYPE::Centre, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    toolView_ = PrinceDressUpToolView::create();
    addChild(toolView_);
    // The list gets the prince's table here, and the tray's button lookup uses that same table.
    listView_ = WardrobeListView::create(kRows);
    addChild(listView_);
    listView_->setVisible(false);

    // The saved face replaces the contents of "prince/face"; without a capture the face of the
    // layout stays. The wardrobe calls below pass no icon and no effect, so each item appears at
    // once, without flight or sparkle.
    onAddSavePrinceFace();
    addPrinceShouChi(false, nullptr, {});
    addPrinceTouFa(false, nullptr, {});
    addPrinceTouShi(false, nullptr, {});
    addPrinceWeiBa(false, nullptr, {});
    addPrinceYiFu(false, nullptr, {});
    onEye();
    onOpenLock();

    // Both targets come from the starting position, so the float does not drift. From y = 300 the
    // prince goes to 310, then to 290, then back to 310, each move taking 2 seconds; only the
    // first covers 10 units instead of 20.
    if (engine::Node* prince = findUINode("prince")) {
        const engine::Vec2 at = prince->getPosition();
        prince->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveTo::create(kFloatSeconds, at + engine::Vec2(0, kFloatHeight)),
            engine::MoveTo::create(kFloatSeconds, at - engine::Vec2(0, kFloatHeight)),
        })));
    }
}

void PrinceDressUpView::onAddList(PRINCE_DRESS_UP_LIST list) {
    // The cast picks the int overload; without it this method would call itself.
    onAddList(static_cast<int>(list));
}

void PrinceDressUpView::onAddList(int list) {
    if (!listView_)
        return;
    listView_->onAddList(list);
}

void PrinceDressUpView::onEye() {
    engine::Node* lids = findUINode("prince/yanpi");
    if (!lids)
        return;
    lids->setVisible(false);
    lids->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(kBlinkOpen),
        engine::Show::create(),
        engine::DelayTime::create(kBlinkShut),
        engine::Hide::create(),
    })));
}

// The step is handed over as a callback, so trophy and map open only when the gate lets it run.
// The callback holds a plain pointer to this screen and does not keep it alive.
void PrinceDressUpView::onOpenLock() {
    openStepOrGate(this, CURRENTSCENE::PrinceDressUp, a::kPrinceDressStepParticles,
                   [this] { onOpenStep(); });
}

void PrinceDressUpView::onOpenStep() {
    TrophyManager::getInstance()->onOpenTrophy(kTrophy);
    MapManager::getInstance()->onOpenMap(kNextStep);
}

}  // namespace lumo
