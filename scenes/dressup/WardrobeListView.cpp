/*
 * Turns a table of categories into a list of icons, and a chosen icon into a dressed character.
 * onAddList builds the icons from one row and stores the list value as their style; a drag or tap
 * ends in the icon's onClick, which uses that style to find the row again. The row then supplies
 * both the LumoData setter and the wardrobe kind for the parent screen. An icon therefore needs
 * its list, and the list its SaveFaceView parent, at the time of the click.
 */
#include "scenes/dressup/WardrobeListView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "scenes/dressup/SaveFaceView.h"

namespace lumo {

namespace {

// A node's position is given in its parent's space, so the parent does the conversion. A null node
// or one without a parent yields (0, 0).
engine::Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : engine::Vec2();
}

}  // namespace

// The list keeps a span and not a copy, so the caller's table must outlive it. The row pointers
// handed out point into that same table.
WardrobeListView* WardrobeListView::create(std::span<const WardrobeListRow> rows) {
    return engine::finishCreate(new (std::nothrow) WardrobeListView(rows));
}

void WardrobeListView::onRun() {
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(kLayout),
                                                            ALIGNTYPE::BottomRight, SCALETYPE::FullY);
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
}

const WardrobeListRow* WardrobeListView::rowOf(int list) const {
    for (const WardrobeListRow& row : rows_) {
        if (row.list == list)
            return &row;
    }
    return nullptr;
}

const WardrobeListRow* WardrobeListView::rowOfButton(std::string_view button) const {
    for (const WardrobeListRow& row : rows_) {
        if (row.button == button)
            return &row;
    }
    return nullptr;
}

void WardrobeListView::onAddList(int list) {
    const WardrobeListRow* row = rowOf(list);
    auto icon = [&](int n, const std::string& picture) {
        WardrobeListIconView* i = WardrobeListIconView::create();
        i->setName(WardrobeListIconView::kName);
        i->setTag(n);
        if (n > 0 && row)
            i->setIconName(std::string(row->iconName));
        i->setIconNum(n);
        i->setIconStyle(list);
        i->setListView(this);
        i->addFile(picture);
        return engine::RefPtr<LumoListIconView>(i);
    };
    Icons icons;
    icons.push_back(icon(0, std::string(kClearIcon)));
    // Items count from 1 because 0 is the clear icon. With 12 items the list holds 13 icons;
    // without a row the loop never starts.
    for (int n = 1; row && n <= row->items; ++n)
        icons.push_back(icon(n, SaveFaceView::numberedPicture(row->picturePrefix, n)));
    setIsDroped(true);
    addIconView(std::move(icons), LIST_DIRECTION::Vertical);
    onListVisible(true);
    onRunEndSlideStart();
}

void WardrobeListView::onDropListBegan(engine::Touch* touch) {
    LumoListIconView* icon = getSelectedIcon();
    if (!icon)
        return;
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void WardrobeListView::onDropListMoved(engine::Touch* touch) {
    if (getDropNode())
        onDropMove(touch);
}

void WardrobeListView::onDropListEnded(engine::Touch* touch) {
    auto* dragged = dynamic_cast<LumoListIconView*>(getDropNode());
    if (!dragged)
        return;
    for (const auto& icon : getIcons())
        icon->onClickEffect(icon.get() == dragged);
    // Wherever the icon is dropped, its item goes on; the flight starts at the copy.
    engine::RefPtr<LumoListIconView> keep(dragged);
    // The copy is hidden but still needed: onClick asks the list for it to find where the flight
    // starts. That is why onClick runs before onDropEnd.
    if (engine::Sprite* copy = getDropingView())
        copy->setVisible(false);
    dragged->onClick();
    onDropEnd(touch);
}

WardrobeListIconView* WardrobeListIconView::create() {
    return engine::finishCreate(new (std::nothrow) WardrobeListIconView());
}

void WardrobeListIconView::onClick() {
    auto* list = dynamic_cast<WardrobeListView*>(getListView());
    auto* screen = list ? dynamic_cast<SaveFaceView*>(list->getParent()) : nullptr;
    const WardrobeListRow* row = list ? list->rowOf(getIconStyle()) : nullptr;
    if (!screen || !row)
        return;
    // The record is written before addItem in both branches, because the wardrobe rebuilds from
    // the record and would otherwise show the previous choice. Item 3 stores 3 and flies; the
    // clear icon stores clearValue and passes a null icon, which rebuilds at once.
    const int n = getIconNum();
    if (n > 0) {
        (LumoData::getInstance()->*row->set)(n);
        // After a plain tap there may be no dragged copy, and the flight then starts at the icon
        // itself.
        engine::Node* copy = list->getDropingView();
        screen->addItem(row->kind, true, this, worldPosition(copy ? copy : this));
    } else {
        (LumoData::getInstance()->*row->set)(row->clearValue);
        screen->addItem(row->kind, false, nullptr, engine::Vec2());
    }
}

}  // namespace lumo
