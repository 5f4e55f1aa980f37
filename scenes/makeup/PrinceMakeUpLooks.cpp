/*
 * Keeps the prince's make-up as constant tables and answers lookups in them. A row ties a list
 * number to its icons and to the LumoData getter and setter of the choice; pencil and brush rows
 * add the face layer, its blank picture, and the prefixes of the colour and tip pictures. The tray
 * description bundles these rows with the skin products, and the view hands both to the shared
 * tray code. The lookups pass kRows to the same helpers that serve any MakeUpRow table, so a new
 * item is mostly a new row.
 */
#include "scenes/makeup/PrinceMakeUpLooks.h"

#include "scenes/makeup/MakeUpLooks.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"

namespace lumo {

namespace {

namespace a = assets;
using D = LumoData;
using C = MakeUpChoice;

constexpr int kClear = kPrinceClearValue;
// These fill the last column of the pencil and brush rows. The eye and hair rows end earlier and
// keep MakeUpRow's defaults there.
constexpr float kPencilTurn = 30, kBrushTurn = 15;

// The four brow lists share one set of icons, and so do the four lash lists; the pencils'
// tips are numbered from the other end.
constexpr MakeUpRow kRows[] = {
    {2, "5/2/tongkong_ui", 12, "icon_prince_yanjing", &D::getPrinceYanJing,
     &D::setPrinceYanJing, kClear, C::Eyes, "yanjing_guan"},
    {3, "5/2/meimao_ui", 6, "icon_prince_meimao1", &D::getPrinceMeiMao1, &D::setPrinceMeiMao1,
     kClear, C::Pencil, {}, "meimao1", "tool2", "meimao", a::kPrinceBrowBase, "5/3/meimao1_",
     "5/1/mei4_", kPencilTurn},
    {4, "5/2/meimao_ui", 6, "icon_prince_meimao2", &D::getPrinceMeiMao2, &D::setPrinceMeiMao2,
     kClear, C::Pencil, {}, "meimao2", "tool2", "meimao", a::kPrinceBrowBase, "5/3/meimao2_",
     "5/1/mei3_", kPencilTurn},
    {5, "5/2/meimao_ui", 6, "icon_prince_meimao3", &D::getPrinceMeiMao3, &D::setPrinceMeiMao3,
     kClear, C::Pencil, {}, "meimao3", "tool2", "meimao", a::kPrinceBrowBase, "5/3/meimao3_",
     "5/1/mei2_", kPencilTurn},
    {6, "5/2/meimao_ui", 6, "icon_prince_meimao4", &D::getPrinceMeiMao4, &D::setPrinceMeiMao4,
     kClear, C::Pencil, {}, "meimao4", "tool2", "meimao", a::kPrinceBrowBase, "5/3/meimao4_",
     "5/1/mei1_", kPencilTurn},
    {7, "5/2/jiemao_ui", 6, "icon_prince_jiemao1", &D::getPrinceJieMao1, &D::setPrinceJieMao1,
     kClear, C::Brush, "jiemao1ping", "jiemao1", "tool3", "jiemao", a::kPrinceLashBase,
     "5/3/jiemao1_", "5/1/jie1_", kBrushTurn},
    {8, "5/2/jiemao_ui", 6, "icon_prince_jiemao2", &D::getPrinceJieMao2, &D::setPrinceJieMao2,
     kClear, C::Brush, "jiemao2ping", "jiemao2", "tool3", "jiemao", a::kPrinceLashBase,
     "5/3/jiemao2_", "5/1/jie2_", kBrushTurn},
    {9, "5/2/jiemao_ui", 6, "icon_prince_jiemao3", &D::getPrinceJieMao3, &D::setPrinceJieMao3,
     kClear, C::Brush, "jiemao3ping", "jiemao3", "tool3", "jiemao", a::kPrinceLashBase,
     "5/3/jiemao3_", "5/1/jie3_", kBrushTurn},
    {10, "5/2/jiemao_ui", 6, "icon_prince_jiemao4", &D::getPrinceJieMao4, &D::setPrinceJieMao4,
     kClear, C::Brush, "jiemao4ping", "jiemao4", "tool3", "jiemao", a::kPrinceLashBase,
     "5/3/jiemao4_", "5/1/jie4_", kBrushTurn},
    {11, "5/2/toufa_ui", 6, "icon_prince_toufa", &D::getPrinceTouFa, &D::setPrinceTouFa, kClear,
     C::Hair, "toufa"},
};

// His cream sparkles with its own particles.
constexpr MakeUpSkin kSkins[] = {
    kMakeUpFoundation,
    kMakeUpPrimer,
    {"ccping", "cc", a::kPrinceCreamParticles, {0.5f, 0.5f}, std::nullopt},
};

// His tools wear no padlocks; only his list icons are locked.
const MakeUpTray kTray{
    .layout = a::kPrinceMakeUpToolLayout,
    .pages = a::kPrinceMakeUpPages,
    .rows = kRows,
    .skins = kSkins,
    .locksTools = false,
};

}  // namespace

// The span refers to a constant table that lasts as long as the program, so a caller may keep it.
std::span<const PrinceMakeUpRow> princeMakeUpRows() {
    return kRows;
}

const MakeUpTray& princeMakeUpTray() {
    return kTray;
}

const PrinceMakeUpRow* princeMakeUpRow(int list) {
    return makeUpRowOfList(kRows, list);
}

const PrinceMakeUpRow* princeMakeUpTool(std::string_view tool) {
    return makeUpRowOfTool(kRows, tool);
}

// The cast holds only while the enum and the first column of kRows agree: "meimao3" stands in the
// row numbered 5, and MeiMao3 is 5. Change both together.
PRINCE_MAKE_UP_LIST princeMakeUpListOfTool(std::string_view tool) {
    return static_cast<PRINCE_MAKE_UP_LIST>(makeUpListOfTap(kRows, tool));
}

std::string princeTipPicture(std::string_view tool) {
    // The row is null for a name that is no painting tool, so the prefix is read only after a
    // check. For "meimao2" the prefix is "5/1/mei3_".
    const PrinceMakeUpRow* row = princeMakeUpTool(tool);
    return makeUpPicture(row, row ? row->tipPrefix : std::string_view());
}

std::string princeColourPicture(std::string_view tool) {
    // Here the numbers run the same way as the tools: "meimao2" gives the prefix "5/3/meimao2_".
    const PrinceMakeUpRow* row = princeMakeUpTool(tool);
    return makeUpPicture(row, row ? row->colourPrefix : std::string_view());
}

}  // namespace lumo
