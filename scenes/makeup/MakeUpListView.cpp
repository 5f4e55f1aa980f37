/*
 * Swaps the icons of one shared list and applies the icon that is clicked. onAddList stamps each
 * icon with its list value and item number, and onClick uses these to find the row again. The
 * choice goes into the look record first, then the face or the tool's tip is refreshed from there.
 */
#include "scenes/makeup/MakeUpListView.h"

#include "app/LumoReaderManager.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/makeup/MakeUpBaseView.h"
#include "scenes/makeup/MakeUpToolView.h"

namespace lumo {

MakeUpListView* MakeUpListView::create(std::span<const MakeUpRow> rows) {
    return engine::finishCreate(new (std::nothrow) MakeUpListView(rows));
}

void MakeUpListView::onRun() {
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(kLayout),
                                                            ALIGNTYPE::BottomRight, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
}

void MakeUpListView::onAddList(int list) {
    if (list == current_)
        return;
    // Stored even for a value without a row, so a repeated request to hide also stops at the check
    // above.
    current_ = list;
    const MakeUpRow* row = rowOf(list);
    if (!row) {
        // No icons are made for a hidden list; the last set goes with the next one.
        onListVisible(false);
        return;
    }
    auto icon = [&](int n, const std::string& picture) {
        MakeUpListIconView* i = MakeUpListIconView::create();
        i->setName(MakeUpListIconView::kName);
        i->setTag(n);
        // The clear icon is no item of the lock family, so it gets no icon name.
        if (n > 0)
            i->setIconName(std::string(row->iconName));
        i->setIconNum(n);
        i->setIconStyle(list);
        i->setListView(this);
        i->addFile(picture);
        return engine::RefPtr<LumoListIconView>(i);
    };
    Icons icons;
    icons.push_back(icon(0, std::string(kClearIcon)));
    // Items count from 1 because 0 is the clear icon; a row of 12 items makes 13 icons.
    for (int n = 1; n <= row->items; ++n)
        icons.push_back(icon(n, SaveFaceView::numberedPicture(row->picturePrefix, n)));
    addIconView(std::move(icons), LIST_DIRECTION::Vertical);
    onListVisible(true);
    onRunEndSlideStart();
}

MakeUpListIconView* MakeUpListIconView::create() {
    return engine::finishCreate(new (std::nothrow) MakeUpListIconView());
}

void MakeUpListIconView::onClick() {
    auto* list = dynamic_cast<MakeUpListView*>(getListView());
    auto* screen = list ? dynamic_cast<MakeUpBaseView*>(list->getParent()) : nullptr;
    const MakeUpRow* row = list ? list->rowOf(getIconStyle()) : nullptr;
    if (!row || !screen)
        return;
    // An item's number is the value stored; the clear icon stores the row's clear value instead,
    // 10 for the girl's hair.
    const int n = getIconNum();
    (LumoData::getInstance()->*row->set)(n > 0 ? n : row->clearValue);
    if (row->choice == MakeUpChoice::Eyes) {
        screen->addYanJing(true);
        return;
    }
    if (row->choice == MakeUpChoice::Hair) {
        screen->addTouFa(n > 0);
        return;
    }
    MakeUpToolView* tray = screen->getToolView();
    // Picking a colour leaves the layer as it is, since only strokes of the tool change it.
    if (n > 0) {
        if (tray)
            tray->onForeverJumpTool(std::string(row->tool));
    } else if (auto* layer = dynamic_cast<engine::Sprite*>(screen->getFaceLayer(row->layer))) {
        // The layer gets its blank picture back, and so does the painting engine's copy of
        // it that the strokes are drawn on.
        layer->setTexture(std::string(row->blank));
        LumoDrawManager::getInstance()->onClearDrawImage(std::string(row->blank));
    }
    // Must follow the write to the record, because onAddTip reads the colour from there.
    if (tray)
        tray->onAddTip(row->tool);
}

}  // namespace lumo
