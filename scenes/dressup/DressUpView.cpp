/*
 * Assembles the girl's dress-up screen and passes list requests from the tray to the wardrobe
 * list. onRun loads the room and the layout, adds tray and list as children, and then dresses the
 * girl from LumoData through the methods inherited from SaveFaceView. Those methods look up their
 * containers below the UI node, so the layout has to be set before any of them runs.
 */
#include "scenes/dressup/DressUpView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoReaderManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "scenes/dressup/DressUpAssets.h"
#include "scenes/dressup/DressUpToolView.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

constexpr int kDressUpTrophy = 3;
constexpr int kDressUpMapStep = 4;

// The head ornament, necklace, earrings and hand-held item can be taken off; hair, skirt,
// dress and tail go back to the default one.
constexpr WardrobeListRow kGirlRows[] = {
    {1, "toufa", "3/2/toufa_ui", 10, "icon_toufa", &LumoData::setTouFa, 10, "toufa"},
    {2, "toushi", "3/2/toushi_ui", 10, "icon_toushi", &LumoData::setTouShi, 0, "toushi"},
    {3, "xianglian", "3/2/xianlian_ui", 10, "icon_xianglian", &LumoData::setXiangLian, 0,
     "xianglian"},
    {4, "erhuan", "3/2/erhuan_ui", 10, "icon_erhuan", &LumoData::setErHuan, 0, "erhuan"},
    {5, "qunzi", "3/2/qunzi_ui", 8, "icon_qunzi", &LumoData::setQunZi, 1, "qunzi"},
    {6, "lianyiqun", "3/2/lianyi_ui", 12, "icon_lianyiqun", &LumoData::setLianYiQun, 1,
     "lianyiqun"},
    {7, "weiba", "3/2/yuwei_ui", 8, "icon_weiba", &LumoData::setWeiBa, 1, "weiba"},
    {8, "shouchi", "3/2/shouchi_ui", 10, "icon_shouchi", &LumoData::setShouChi, 0, "shouchi"},
};

}  // namespace

std::span<const WardrobeListRow> girlDressUpRows() {
    return kGirlRows;
}

// Both targets are absolute and taken from the position at the time of the call, so the motion
// cannot drift, but moving the node later has no lasting effect. With y = 100, height 10 and 2
// seconds, the node goes to 110, then to 90, then to 110 again; the first leg covers 10 units and
// the later ones 20 in the same time.
void bobForever(engine::Node* node, float height, float seconds) {
    if (!node)
        return;
    const engine::Vec2 at = node->getPosition();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(seconds, engine::Vec2(at.x, at.y + height)),
        engine::MoveTo::create(seconds, engine::Vec2(at.x, at.y - height)),
    })));
}

DressUpView* DressUpView::create() {
    return engine::finishCreate(new (std::nothrow) DressUpView());
}

std::string_view DressUpView::layoutFile() const {
    return assets::kDressLayout;
}

void DressUpView::onRun() {
    if (engine::Node* room = LumoDragonBonesManager::getActionNodeFromDragonBones(
            std::string(assets::kDressRoomSkeleton), std::string(assets::kDressRoomAtlas),
            ALIGNTYPE::Centre, SCALETYPE::Big)) {
        setUIBgNode(room);
        addChild(room);
    }
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(assets::kDressLayout),
                                                            ALIGNTYPE::Centre, SCALETYPE::Small);
    if (ui) {
        setUINode(ui);
        addChild(ui);
    }
    tray_ = DressUpToolView::create();
    if (tray_)
        addChild(tray_);
    // The list stays hidden until a category is asked for.
    list_ = WardrobeListView::create(kGirlRows);
    if (list_) {
        addChild(list_);
        list_->setVisible(false);
    }
    onAddSaveFace();
    const engine::Vec2 none;
    // With no icon these calls rebuild each item at once from the number in the record, and the
    // position is not used. addLianYiQun comes before addQunZi on purpose of the result: the two
    // exclude each other, so if both numbers were above 0 the first call would set the second to
    // 0.
    addTouShi(false, nullptr, none);
    addErHuan(false, nullptr, none);
    addXiangLian(false, nullptr, none);
    addLianYiQun(false, nullptr, none);
    addQunZi(false, nullptr, none);
    addShouChi(false, nullptr, none);
    addTouFa(false, nullptr, none);
    addWeiBa(false, nullptr, none);
    // Trophy and map step are opened on every entry, with no gate in between.
    TrophyManager::getInstance()->onOpenTrophy(kDressUpTrophy);
    MapManager::getInstance()->onOpenMap(kDressUpMapStep);
    bobForever(findUINode("girl"), kBobHeight, kBobSeconds);
}

void DressUpView::onAddList(int list) {
    if (list_)
        list_->onAddList(list);
}

// Passes the lookup on to the list, which holds the table; before onRun has made the list there is
// no row to find.
const WardrobeListRow* DressUpView::rowOfButton(std::string_view button) const {
    return list_ ? list_->rowOfButton(button) : nullptr;
}

}  // namespace lumo
