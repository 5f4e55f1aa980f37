#pragma once
// What a make-up screen is made of, as tables: its item lists (one row per list: the icons,
// the look-record value it writes, and for a painted layer the tool that paints it) and its
// tool tray (layout, pages, skin products, the blank pictures to reload on leaving). The
// girl's and the prince's make-up screens are two such tables on the same list, icon and
// tray classes (MakeUpListView, MakeUpToolView).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "state/LumoData.h"

namespace lumo {

class MakeUpToolView;

// What a list's choice changes on the face.
enum class MakeUpChoice {
    Eyes,    // the eye colour picture, rebuilt with a sparkle
    Hair,    // the hair, rebuilt (with a sparkle unless cleared)
    Pencil,  // a painted layer; its tool also opens the list when it is lifted
    Brush,   // a painted layer; a tap on its tool opens the list
    Wand,    // a painted layer; only its bottle or palette opens the list
};

// One item list, and for a painted layer the tool that paints it.
struct MakeUpRow {
    int list;                        // the list's value (the icons' style)
    std::string_view picturePrefix;  // item N shows prefix + N + ".png"
    int items;
    std::string_view iconName;  // the lock table's family
    int (LumoData::*get)() const;
    void (LumoData::*set)(int);
    int clearValue;  // what the clear icon writes back
    MakeUpChoice choice;
    // A tray node whose tap (a jump) opens the list: a bottle, a palette, the hair tool; a
    // box's closed half ("yanjing_guan") opens it, its open half closes it.
    std::string_view opener = {};
    // Painted layers only: the painting tool and its page (the group under "tool"), the
    // face layer and its blank picture, the prefixes of the colour it paints and of its
    // tip picture, and its copy's turn at lift (degrees, then back to 0).
    std::string_view tool = {};
    std::string_view page = {};
    std::string_view layer = {};
    std::string_view blank = {};
    std::string_view colourPrefix = {};
    std::string_view tipPrefix = {};
    float liftTurn = 0;

    [[nodiscard]] bool paints() const { return !tool.empty(); }
};

// A skin product: a bottle that lifts its applicator, which sparkles (and chimes) while it
// is dragged and paints nothing.
struct MakeUpSkin {
    std::string_view bottle;
    std::string_view applicator;  // in "tool1"
    std::string_view particles;
    engine::Vec2 at;  // the sparkle on the copy, as fractions of its size
    std::optional<float> rotation;
};

// A make-up tray.
struct MakeUpTray {
    std::string_view layout;
    int pages;
    std::span<const MakeUpRow> rows;
    std::span<const MakeUpSkin> skins;
    // Put the lock table's padlocks on the tools (the girl's blushers and lipsticks).
    bool locksTools;
    // Blank pictures of layers painted by tools outside the rows, reloaded on leaving too.
    std::span<const std::string_view> moreBlanks = {};
    // Declares the tools outside the rows (after the rows' tools, before the taps); null:
    // none.
    void (*addMoreTools)(MakeUpToolView& tray) = nullptr;
};

inline constexpr int kMakeUpNoList = 1;  // the value that hides the list
inline constexpr int kMakeUpBrushRadius = 25;

// The row of a list value; null for a value without items.
const MakeUpRow* makeUpRowOfList(std::span<const MakeUpRow> rows, int list);
// The row whose painting tool is `tool`; null otherwise.
const MakeUpRow* makeUpRowOfTool(std::span<const MakeUpRow> rows, std::string_view tool);
// The list a tap on `tool` opens: a pencil's or brush's own list, an opener's; the no-list
// value for any other tool (a box's open half among them).
int makeUpListOfTap(std::span<const MakeUpRow> rows, std::string_view tool);
// The numbered picture of `prefix` with the row's look value; empty for a null row.
std::string makeUpPicture(const MakeUpRow* row, std::string_view prefix);

}  // namespace lumo
