#pragma once
// The item list of a make-up screen and its icons. One list at a time shows the choices of
// the tool last picked (eye colours, the colours of a pencil or brush, hair styles), from
// the screen's table of rows. Each list starts with a clear icon that writes the row's
// clear value back (and, for a painted layer, wipes it).
//
// The list's parent is its screen (a MakeUpBaseView), whose face and tray the icons change.

#include <span>
#include <string>
#include <string_view>

#include "framework/LumoListIconView.h"
#include "framework/LumoListView.h"
#include "scenes/makeup/MakeUpRows.h"

namespace lumo {

class MakeUpListView : public LumoListView {
public:
    static constexpr std::string_view kLayout = "list.csb";
    static constexpr std::string_view kClearIcon = "clear.png";

    static MakeUpListView* create(std::span<const MakeUpRow> rows);

    void onRun() override;
    // Fills the list for `list` and slides it in, or hides it for a value without a row;
    // nothing when it already shows that list.
    void onAddList(int list);
    // The list shown (the no-list value while hidden).
    [[nodiscard]] int getCurrentList() const { return current_; }
    // The row of `list`; null for a value without one.
    [[nodiscard]] const MakeUpRow* rowOf(int list) const { return makeUpRowOfList(rows_, list); }

    [[nodiscard]] const char* typeName() const override { return "MakeUpListView"; }

protected:
    explicit MakeUpListView(std::span<const MakeUpRow> rows) : rows_(rows) {}

private:
    std::span<const MakeUpRow> rows_;
    int current_ = kMakeUpNoList;
};

class MakeUpListIconView : public LumoListIconView {
public:
    // Every icon is named so and tagged with its item number (0: the clear icon).
    static constexpr const char* kName = "makeup_icon";

    static MakeUpListIconView* create();
    // Applies the icon's choice to the look record and the face (see MakeUpChoice).
    void onClick() override;

    [[nodiscard]] const char* typeName() const override { return "MakeUpListIconView"; }

protected:
    MakeUpListIconView() = default;
};

}  // namespace lumo
