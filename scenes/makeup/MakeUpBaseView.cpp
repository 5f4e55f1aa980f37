/*
 * Assembles a make-up screen from its room, face, tray and item list, and passes list requests on.
 * getFaceLayer searches the UI node that addFace sets, so it finds nothing before that. onAddList
 * likewise does nothing until addTrayAndList has made the list.
 */
#include "scenes/makeup/MakeUpBaseView.h"

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoReaderManager.h"
#include "scenes/makeup/MakeUpListView.h"
#include "scenes/makeup/MakeUpToolView.h"

namespace lumo {

engine::Node* MakeUpBaseView::getFaceLayer(std::string_view name) const {
    engine::Node* face = getUINode() ? getUINode()->getChildByName("face") : nullptr;
    return face ? face->getChildByName(std::string(name)) : nullptr;
}

void MakeUpBaseView::onAddList(int list) {
    if (listView_)
        listView_->onAddList(list);
}

void MakeUpBaseView::addRoom(std::string_view skeleton, std::string_view atlas) {
    DragonBonesView* bg = LumoDragonBonesManager::getActionNodeFromDragonBones(
        std::string(skeleton), std::string(atlas), ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
}

void MakeUpBaseView::addFace(std::string_view layout) {
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(layout),
                                                            ALIGNTYPE::Bottom, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
    // The lift follows the layout's scale: at scale 0.5 the 70 design units become a y of 35.
    if (ui && LumoScreenManager::getOffsetMoveUp())
        ui->setPositionY(ui->getScaleY() * kTallScreenLift);
    // These come after setUINode because getFaceLayer can find a layer only once the layout is the
    // UI node.
    addYanJing(false);
    addTouFa(false);
}

void MakeUpBaseView::addTrayAndList(const MakeUpTray& tray, std::span<const MakeUpRow> rows) {
    toolView_ = MakeUpToolView::create(tray);
    addChild(toolView_);
    listView_ = MakeUpListView::create(rows);
    addChild(listView_);
    if (listView_)
        listView_->setVisible(false);
}

}  // namespace lumo
