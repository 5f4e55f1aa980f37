#pragma once
// The item list of a dress-up screen: one category at a time, a clear icon first, then the
// category's items. Tapping an icon, or dragging it out of the list and dropping it
// anywhere, stores the choice in the look record and dresses the character through the
// wardrobe of SaveFaceView, the icon flying onto the character. The clear icon puts back
// the category's clear value at once, without a flight.
//
// A dress-up screen gives the list its table of categories; the list's parent is the
// screen (a SaveFaceView).

#include <span>
#include <string_view>

#include "framework/LumoListIconView.h"
#include "framework/LumoListView.h"
#include "state/LumoData.h"

namespace lumo {

// One category of a dress-up list.
struct WardrobeListRow {
    int list;                       // the list's value (the icons' style)
    std::string_view button;        // the tray button that opens it
    std::string_view picturePrefix;  // item N shows prefix + N + ".png"
    int items;
    std::string_view iconName;  // the lock table's family
    void (LumoData::*set)(int);
    int clearValue;         // what the clear icon writes (0: the item comes off)
    std::string_view kind;  // the wardrobe method (SaveFaceView::addItem)
};

class WardrobeListView : public LumoListView {
public:
    static constexpr std::string_view kLayout = "list.csb";
    static constexpr std::string_view kClearIcon = "clear.png";

    static WardrobeListView* create(std::span<const WardrobeListRow> rows);

    void onRun() override;
    // Rebuilds the list of `list` (the clear icon alone for a value without a row), lets
    // icons be dragged out and slides it in.
    void onAddList(int list);

    // The row of `list`; null for a value without one.
    [[nodiscard]] const WardrobeListRow* rowOf(int list) const;
    [[nodiscard]] const WardrobeListRow* rowOfButton(std::string_view button) const;

    void onDropListBegan(engine::Touch* touch) override;
    void onDropListMoved(engine::Touch* touch) override;
    void onDropListEnded(engine::Touch* touch) override;

    [[nodiscard]] const char* typeName() const override { return "WardrobeListView"; }

protected:
    explicit WardrobeListView(std::span<const WardrobeListRow> rows) : rows_(rows) {}

private:
    std::span<const WardrobeListRow> rows_;
};

class WardrobeListIconView : public LumoListIconView {
public:
    // Every icon is named so and tagged with its item number (0: the clear icon).
    static constexpr const char* kName = "wardrobe_icon";

    static WardrobeListIconView* create();
    // Writes the icon's choice and dresses the character (see the list).
    void onClick() override;

    [[nodiscard]] const char* typeName() const override { return "WardrobeListIconView"; }

protected:
    WardrobeListIconView() = default;
};

}  // namespace lumo
