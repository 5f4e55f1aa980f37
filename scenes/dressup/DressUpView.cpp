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
}  // namespace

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
    list_ = DressUpListView::create();
    if (list_) {
        addChild(list_);
        list_->setVisible(false);
    }
    onAddSaveFace();
    const engine::Vec2 none;
    addTouShi(false, nullptr, none);
    addErHuan(false, nullptr, none);
    addXiangLian(false, nullptr, none);
    addLianYiQun(false, nullptr, none);
    addQunZi(false, nullptr, none);
    addShouChi(false, nullptr, none);
    addTouFa(false, nullptr, none);
    addWeiBa(false, nullptr, none);
    TrophyManager::getInstance()->onOpenTrophy(kDressUpTrophy);
    MapManager::getInstance()->onOpenMap(kDressUpMapStep);
    bobForever(findUINode("girl"), kBobHeight, kBobSeconds);
}

void DressUpView::onAddList(int list) {
    if (list_)
        list_->onAddList(list);
}

const DressUpListRow* DressUpView::rowOfButton(std::string_view button) const {
    if (!list_)
        return nullptr;
    for (const DressUpListRow& row : list_->getRows()) {
        if (row.button == button)
            return &row;
    }
    return nullptr;
}

}  // namespace lumo
