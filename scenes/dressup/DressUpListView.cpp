/*
 * Builds the item list for one category at a time and turns a tap or a drag of an icon into a
 * choice on the character. onAddList finds the category's row, makes the icons and stores the
 * category value in each; DressUpListIconView::onClick later uses that value to find the row
 * again. The click writes the number into LumoData first and then calls addItem on the parent
 * screen, which reads it back from there. A drag ends in the same onClick, so both gestures share
 * one path.
 */
#include "scenes/dressup/DressUpListView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "engine/scene/Sprite.h"
#include "scenes/dressup/DressUpAssets.h"
#include "scenes/dressup/DressUpView.h"
#include "state/LumoData.h"

namespace lumo {

namespace {

LumoData* data() {
    return LumoData::getInstance();
}

// The first column must match the value passed to onAddList, and the last one a kind known to
// SaveFaceView::addItem. The clear value decides whether an item can be absent: 0 takes it off,
// while 1 or 10 puts that numbered item on instead. The lambdas capture nothing, which lets them
// convert to the plain function pointer in the row.
constexpr DressUpListRow kGirlRows[] = {
    {1, "toufa", "3/2/toufa_ui", 10, "icon_toufa", [](int v) { data()->setTouFa(v); }, 10, "toufa"},
    {2, "toushi", "3/2/toushi_ui", 10, "icon_toushi", [](int v) { data()->setTouShi(v); }, 0,
     "toushi"},
    {3, "xianglian", "3/2/xianlian_ui", 10, "icon_xianglian",
     [](int v) { data()->setXiangLian(v); }, 0, "xianglian"},
    {4, "erhuan", "3/2/erhuan_ui", 10, "icon_erhuan", [](int v) { data()->setErHuan(v); }, 0,
     "erhuan"},
    {5, "qunzi", "3/2/qunzi_ui", 8, "icon_qunzi", [](int v) { data()->setQunZi(v); }, 1, "qunzi"},
    {6, "lianyiqun", "3/2/lianyi_ui", 12, "icon_lianyiqun",
     [](int v) { data()->setLianYiQun(v); }, 1, "lianyiqun"},
    {7, "weiba", "3/2/yuwei_ui", 8, "icon_weiba", [](int v) { data()->setWeiBa(v); }, 1, "weiba"},
    {8, "shouchi", "3/2/shouchi_ui", 10, "icon_shouchi", [](int v) { data()->setShouChi(v); }, 0,
     "shouchi"},
};

}  // namespace

std::span<const DressUpListRow> girlDressUpRows() {
    return kGirlRows;
}

DressUpListView* DressUpListView::create() {
    return engine::finishCreate(new (std::nothrow) DressUpListView());
}

void DressUpListView::onRun() {
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(assets::kDressListLayout),
                                                            ALIGNTYPE::BottomRight, SCALETYPE::FullY);
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
}

const DressUpListRow* DressUpListView::rowOf(int list) const {
    for (const DressUpListRow& row : rows_) {
        if (row.list == list)
            return &row;
    }
    return nullptr;
}

// Icon 0 is the clear icon and icons 1 to row->items follow, so the index of an icon equals its
// item number. For "toufa", icon 3 shows "3/2/toufa_ui3.png" and a choice of it writes 3.
void DressUpListView::onAddList(int list) {
    const DressUpListRow* row = rowOf(list);
    auto icon = [&](int n, const std::string& picture) {
        DressUpListIconView* i = DressUpListIconView::create();
        i->setName(DressUpListIconView::kName);
        i->setTag(n);
        // The clear icon gets no icon name, since that name is the family the lock table goes by.
        if (n > 0 && row)
            i->setIconName(std::string(row->iconName));
        i->setIconNum(n);
        i->setIconStyle(list);
        i->setListView(this);
        i->addFile(picture);
        return engine::RefPtr<LumoListIconView>(i);
    };
    Icons icons;
    icons.push_back(icon(0, std::string(assets::kDressClearIcon)));
    if (row) {
        for (int n = 1; n <= row->items; ++n)
            icons.push_back(icon(n, SaveFaceView::numberedPicture(row->picturePrefix, n)));
    }
    setIsDroped(true);
    addIconView(std::move(icons), LIST_DIRECTION::Vertical);
    onListVisible(true);
    onRunEndSlideStart();
}

void DressUpListView::onDropListBegan(engine::Touch* touch) {
    LumoListIconView* icon = getSelectedIcon();
    if (!icon)
        return;
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void DressUpListView::onDropListMoved(engine::Touch* touch) {
    onDropMove(touch);
}

// The order matters: the drag copy is only hidden here, because onClick still reads its position
// as the start of the flight. onDropEnd therefore comes last.
void DressUpListView::onDropListEnded(engine::Touch* touch) {
    auto* dragged = dynamic_cast<LumoListIconView*>(getDropNode());
    if (!dragged)
        return;
    for (const auto& icon : getIcons())
        icon->onClickEffect(icon.get() == dragged);
    // Wherever it is let go, the item goes on; the flight starts where the copy is.
    engine::RefPtr<LumoListIconView> keep(dragged);
    if (engine::Sprite* copy = getDropingView())
        copy->setVisible(false);
    dragged->onClick();
    onDropEnd(touch);
}

DressUpListIconView* DressUpListIconView::create() {
    return engine::finishCreate(new (std::nothrow) DressUpListIconView());
}

// Works only while the list is a direct child of a SaveFaceView; with another parent, or a
// category without a row, the click changes nothing.
void DressUpListIconView::onClick() {
    auto* list = dynamic_cast<DressUpListView*>(getListView());
    auto* screen = list ? dynamic_cast<SaveFaceView*>(list->getParent()) : nullptr;
    const DressUpListRow* row = list ? list->rowOf(getIconStyle()) : nullptr;
    if (!screen || !row)
        return;
    // A tap starts the flight at the icon's centre in world space; a drag replaces this with the
    // place of the dragged copy.
    engine::Vec2 from = convertToWorldSpace(engine::Vec2(getContentSize().width / 2,
                                                         getContentSize().height / 2));
    if (engine::Sprite* copy = list->getDropingView())
        from = copy->getParent() ? copy->getParent()->convertToWorldSpace(copy->getPosition())
                                 : copy->getPosition();
    const int n = getIconNum();
    // Passing the icon makes addItem launch the flight, and the item changes when it lands. The
    // clear icon passes none, so the character is rebuilt at once and without the sparkle.
    if (n > 0) {
        row->set(n);
        screen->addItem(row->kind, true, this, from);
    } else {
        row->set(row->clearValue);
        screen->addItem(row->kind, false, nullptr, {});
    }
}

}  // namespace lumo
