#pragma once
// What the prince's make-up has that differs from the girl's: his lists (eye colour, four
// brow pencils, four lash brushes and hair; no eye shadow, eyeliner, blusher or lipstick),
// the look-record values they write, the tools that open them, and the tips and colours his
// pencils and brushes paint with. Every clear icon writes 1. His screen's tray and list are
// the make-up tray and list built from these tables.

#include <span>
#include <string>
#include <string_view>

#include "scenes/makeup/MakeUpRows.h"

namespace lumo {

// Which list shows; 1 hides the list.
enum class PRINCE_MAKE_UP_LIST : int {
    None = 1,
    YanJing = 2,
    MeiMao1 = 3,
    MeiMao2 = 4,
    MeiMao3 = 5,
    MeiMao4 = 6,
    JieMao1 = 7,
    JieMao2 = 8,
    JieMao3 = 9,
    JieMao4 = 10,
    TouFa = 11,
};

using PrinceMakeUpRow = MakeUpRow;

inline constexpr int kPrinceClearValue = 1;  // what every clear icon writes

std::span<const PrinceMakeUpRow> princeMakeUpRows();
// His four-page tray: skin products, brow pencils, lash brushes, the eye box and hair.
const MakeUpTray& princeMakeUpTray();
// The row of a list value; null for 1 and any value without items.
const PrinceMakeUpRow* princeMakeUpRow(int list);
// The row of a painting tool ("meimao1".."meimao4", "jiemao1".."jiemao4"); null otherwise.
const PrinceMakeUpRow* princeMakeUpTool(std::string_view tool);
// The list a tapped tool opens; None for a tool that opens none.
PRINCE_MAKE_UP_LIST princeMakeUpListOfTool(std::string_view tool);

// The tip a painting tool shows and the colour picture it paints, for the look record's
// value; empty for any other name. Pencil 1 wears the tips numbered 4 ("5/1/mei4_") but
// paints "5/3/meimao1_".
std::string princeTipPicture(std::string_view tool);
std::string princeColourPicture(std::string_view tool);

}  // namespace lumo
