#pragma once
// The dress-up screen's item list and its icons. The tray's category buttons open one list
// at a time; every list starts with a clear icon, then the items of its category. Tapping an
// icon, or dragging it out of the list and letting go anywhere, writes the item into the
// look record and dresses the character: the icon flies onto them and the item shows with a
// sparkle. The clear icon takes the item off (or puts the default one back on) at once.
//
// What each list holds is a table of rows, so a character's dress-up screen gives its own
// table (setRows) and keeps the mechanics.

#include <span>
#include <string_view>

#include "framework/LumoListIconView.h"
#include "framework/LumoListView.h"

namespace lumo {

// The girl's lists, by the value the tray asks for.
enum class DRESS_UP_LIST : int {
    TouFa = 1,
    TouShi = 2,
    XiangLian = 3,
    ErHuan = 4,
    QunZi = 5,
    LianYiQun = 6,
    WeiBa = 7,
    ShouChi = 8,
};

// One list: its tray button, its icons and what they write.
struct DressUpListRow {
    int list;                        // the value the tray asks for
    std::string_view button;         // the tray button that opens it
    std::string_view picturePrefix;  // item N shows prefix + N + ".png"
    int items;
    std::string_view iconName;       // the lock table's family
    void (*set)(int value);          // writes the choice into the look record
    int clearValue;                  // what the clear icon writes
    std::string_view kind;           // the wardrobe method (SaveFaceView::addItem)
};

// The girl's eight lists.
std::span<const DressUpListRow> girlDressUpRows();

class DressUpListView : public LumoListView {
public:
    static DressUpListView* create();

    void onRun() override;
    // Fills the list of `list` and slides it in; always rebuilt, also for the list shown.
    // A value without a row gives a list of the clear icon only.
    void onAddList(int list);
    void onAddList(DRESS_UP_LIST list) { onAddList(static_cast<int>(list)); }

    void onDropListBegan(engine::Touch* touch) override;
    void onDropListMoved(engine::Touch* touch) override;
    void onDropListEnded(engine::Touch* touch) override;

    void setRows(std::span<const DressUpListRow> rows) { rows_ = rows; }
    [[nodiscard]] std::span<const DressUpListRow> getRows() const { return rows_; }
    [[nodiscard]] const DressUpListRow* rowOf(int list) const;

    [[nodiscard]] const char* typeName() const override { return "DressUpListView"; }

protected:
    DressUpListView() = default;

private:
    std::span<const DressUpListRow> rows_ = girlDressUpRows();
};

class DressUpListIconView : public LumoListIconView {
public:
    // Every icon is named so and tagged with its item number (0: the clear icon).
    static constexpr const char* kName = "dress_icon";

    static DressUpListIconView* create();
    void onClick() override;

    [[nodiscard]] const char* typeName() const override { return "DressUpListIconView"; }

protected:
    DressUpListIconView() = default;
};

}  // namespace lumo
