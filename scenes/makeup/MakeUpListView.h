#pragma once
// The make-up screen's item list and its icons. One list at a time shows the choices of
// the tool last picked: eye colours, the colours of each eyebrow pencil and lash brush,
// eye shadows, eyeliners and hair. Each list starts with a clear icon that puts the look
// back to where it started (and, for a painted layer, wipes it).

#include <string>
#include <string_view>

#include "framework/LumoListIconView.h"
#include "framework/LumoListView.h"

namespace lumo {

// Which list shows; 1 hides the list.
enum class MAKE_UP_LIST : int {
    None = 1,
    YanJing = 2,
    MeiMao1 = 3,
    MeiMao2 = 4,
    MeiMao3 = 5,
    MeiMao4 = 6,
    YanYing = 7,
    YanXian = 8,
    JieMao1 = 9,
    JieMao2 = 10,
    JieMao3 = 11,
    JieMao4 = 12,
    TouFa = 13,
};

// What one list shows and what its icons do. Rows of painted layers name the tool whose
// colour they choose, the face layer and the layer's blank picture.
struct MakeUpListRow {
    MAKE_UP_LIST list;
    std::string_view picturePrefix;  // item N shows prefix + N + ".png"
    int items;
    std::string_view iconName;        // the lock table's family
    void (*set)(int value);           // writes the choice into the look record
    int startValue;                   // what the clear icon writes back
    std::string_view tool = {};       // the tool that paints it (jumps after a choice)
    std::string_view layer = {};      // the face layer it paints
    std::string_view blank = {};      // the layer's blank picture
};

// The row of a list value; null for 1 and any value without items.
const MakeUpListRow* makeUpListRow(int list);

class MakeUpListView : public LumoListView {
public:
    static MakeUpListView* create();

    void onRun() override;
    // Fills the list for `list` and slides it in, or hides it; nothing when it already
    // shows that list.
    void onAddList(MAKE_UP_LIST list);
    [[nodiscard]] MAKE_UP_LIST getCurrentList() const { return current_; }

    [[nodiscard]] const char* typeName() const override { return "MakeUpListView"; }

protected:
    MakeUpListView() = default;

private:
    MAKE_UP_LIST current_ = MAKE_UP_LIST::None;
};

class MakeUpListIconView : public LumoListIconView {
public:
    // Every icon is named so and tagged with its item number (0: the clear icon).
    static constexpr const char* kName = "makeup_icon";

    static MakeUpListIconView* create();
    // Applies the icon's choice to the look record and the face (see the list rows).
    void onClick() override;

    [[nodiscard]] const char* typeName() const override { return "MakeUpListIconView"; }

protected:
    MakeUpListIconView() = default;
};

}  // namespace lumo
