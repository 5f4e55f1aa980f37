/*
 * Holds compile-time tables that state what two screens need from the package. Each screen has a
 * list of files and a list of layouts, each layout is paired with the node paths expected in it,
 * and one ScreenNeeds constant per screen ties these together under the screen's name. The layouts
 * are named in the layout lists and not in the file lists. The compiler checks none of these
 * strings against the package, so a renamed file or node must be changed here by hand.
 */
#pragma once
// Package files and layout nodes of the girl's dress-up screen, its tray and item lists,
// and of the show screen: the room and stage, the girl's wardrobe (pictures "3/1/...",
// skeletons under "dragonbone/dressup_girl/"), the list icons "3/2/...", the prince's
// starting clothes that the show puts on him, the show's sparkles and the glitter of
// hand-held items.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kDressLayout = "dress.csb";
inline constexpr std::string_view kDressTrayLayout = "dress_ui.csb";
inline constexpr std::string_view kDressListLayout = "list.csb";
inline constexpr std::string_view kDressRoomSkeleton = "dragonbone/beijing3/beijing3.json";
inline constexpr std::string_view kDressRoomAtlas = "dragonbone/beijing3/texture.json";
inline constexpr std::string_view kDressClearIcon = "clear.png";

inline constexpr std::string_view kShowLayout = "show.csb";
inline constexpr std::string_view kShowDecorLayout = "kaichang_bg.csb";
inline constexpr std::string_view kShowSkeleton = "dragonbone/kaichang/kaichang.json";
inline constexpr std::string_view kShowAtlas = "dragonbone/kaichang/texture.json";
inline constexpr std::string_view kShowCheer = "hecai.mp3";
// A range pattern like those in the file lists, not the name of one file, so it cannot be opened
// as it stands.
inline constexpr std::string_view kShowSparkles = "zhanshi{1..2}.plist";

// Some wardrobe families are split between plain pictures and skeletons, and the numbers of the
// two forms do not overlap. For LIANYIQUN, 5 and 9 are pictures while 1 to 4, 6 to 8 and 10 to 12
// are skeletons, which together match the icons lianyi_ui 1 to 12. An item that changes form
// therefore has to move from one range to the other. Each skeleton entry is followed by its
// texture.json entry with the same bounds, and the two must be kept in step.
inline constexpr std::string_view kDressUpFiles[] = {
    kDressRoomSkeleton,
    kDressRoomAtlas,
    kDressClearIcon,
    "guang.plist",
    "click_btn.mp3",
    // What the wardrobe builder puts on the girl.
    "3/1/toufaqian{5..5}.png", "3/1/toufaqian10.png",
    "3/1/toufa_hou1.png", "3/1/toufa_hou10.png",
    "dragonbone/dressup_girl/toufaqian{1..4}/toufaqian{1..4}.json",
    "dragonbone/dressup_girl/toufaqian{1..4}/texture.json",
    "dragonbone/dressup_girl/toufaqian{6..9}/toufaqian{6..9}.json",
    "dragonbone/dressup_girl/toufaqian{6..9}/texture.json",
    "dragonbone/dressup_girl/toufa_hou{2..5}/toufa_hou{2..5}.json",
    "dragonbone/dressup_girl/toufa_hou{2..5}/texture.json",
    "dragonbone/dressup_girl/toufa_hou8/toufa_hou8.json",
    "dragonbone/dressup_girl/toufa_hou8/texture.json",
    "3/1/toushi{1..10}.png", "3/1/erhuan{1..10}.png", "3/1/xianglian{1..10}.png",
    "3/1/shouchi{1..10}.png",
    "3/1/LIANYIQUN5.png", "3/1/LIANYIQUN9.png",
    "dragonbone/dressup_girl/LIANYIQUN{1..4}/LIANYIQUN{1..4}.json",
    "dragonbone/dressup_girl/LIANYIQUN{1..4}/texture.json",
    "dragonbone/dressup_girl/LIANYIQUN{6..8}/LIANYIQUN{6..8}.json",
    "dragonbone/dressup_girl/LIANYIQUN{6..8}/texture.json",
    "dragonbone/dressup_girl/LIANYIQUN{10..12}/LIANYIQUN{10..12}.json",
    "dragonbone/dressup_girl/LIANYIQUN{10..12}/texture.json",
    "3/1/qunzi3.png", "3/1/qunzi4.png",
    "dragonbone/dressup_girl/qunzi{1..2}/qunzi{1..2}.json",
    "dragonbone/dressup_girl/qunzi{1..2}/texture.json",
    "dragonbone/dressup_girl/qunzi{5..8}/qunzi{5..8}.json",
    "dragonbone/dressup_girl/qunzi{5..8}/texture.json",
    "dragonbone/dressup_girl/yuwei{1..8}/yuwei{1..8}.json",
    "dragonbone/dressup_girl/yuwei{1..8}/texture.json",
    // The list icons.
    "3/2/toufa_ui{1..10}.png", "3/2/toushi_ui{1..10}.png", "3/2/xianlian_ui{1..10}.png",
    "3/2/erhuan_ui{1..10}.png", "3/2/qunzi_ui{1..8}.png", "3/2/lianyi_ui{1..12}.png",
    "3/2/yuwei_ui{1..8}.png", "3/2/shouchi_ui{1..10}.png",
};

inline constexpr NodeNeed kGirlNodes[] = {
    {"girl"},          {"girl/face"},      {"girl/toufa_qian"}, {"girl/toufa_hou"},
    {"girl/toushi"},   {"girl/erhuan"},    {"girl/xianglian"},  {"girl/lianyiqun"},
    {"girl/lianyiqun_hou"}, {"girl/qunzi"}, {"girl/shouchi"},   {"girl/weiba"},
};
// The eight paths below tool1 and tool2 run in the same order as the eight icon families at the
// end of kDressUpFiles, with weiba standing where the icons say yuwei_ui.
inline constexpr NodeNeed kDressTrayNodes[] = {
    {"bg"},
    {"tool"},
    {"tool/tool1/toufa"},
    {"tool/tool1/toushi"},
    {"tool/tool1/xianglian"},
    {"tool/tool1/erhuan"},
    {"tool/tool2/qunzi"},
    {"tool/tool2/lianyiqun"},
    {"tool/tool2/weiba"},
    {"tool/tool2/shouchi"},
};
inline constexpr NodeNeed kDressListNodes[] = {{"bg"}, {"quyu"}};

// Each node table belongs to the layout beside it: the paths in kGirlNodes are looked for in
// kDressLayout, not in the tray or the list.
inline constexpr LayoutNeed kDressUpLayouts[] = {
    {kDressLayout, kGirlNodes},
    {kDressTrayLayout, kDressTrayNodes},
    {kDressListLayout, kDressListNodes},
};

inline constexpr ScreenNeeds kDressUpNeeds{"DressUpView", kDressUpFiles, kDressUpLayouts};

inline constexpr std::string_view kShowFiles[] = {
    kShowSkeleton, kShowAtlas, kShowCheer, kShowSparkles,
    // The prince's starting clothes.
    "6/1/toufa1.png", "6/1/yifu1.png", "6/1/yifu_hou1.png", "6/1/yiofu_shang1.png",
    "dragonbone/dressup_prince/yuwei1/yuwei1.json",
    "dragonbone/dressup_prince/yuwei1/texture.json",
};

// The first twelve paths repeat kGirlNodes exactly, and the prince's ten follow. The two tables
// are separate, so a girl node that is renamed in both layouts has to be changed in both places.
inline constexpr NodeNeed kShowNodes[] = {
    {"girl"},          {"girl/face"},      {"girl/toufa_qian"}, {"girl/toufa_hou"},
    {"girl/toushi"},   {"girl/erhuan"},    {"girl/xianglian"},  {"girl/lianyiqun"},
    {"girl/lianyiqun_hou"}, {"girl/qunzi"}, {"girl/shouchi"},   {"girl/weiba"},
    {"prince"},        {"prince/face"},    {"prince/yanpi"},    {"prince/toufa"},
    {"prince/toushi"}, {"prince/yifu"},    {"prince/yifu_hou"}, {"prince/yifu_shang"},
    {"prince/shouchi"}, {"prince/weiba"},
};

inline constexpr LayoutNeed kShowLayouts[] = {{kShowLayout, kShowNodes}};

inline constexpr ScreenNeeds kShowNeeds{"ShowView", kShowFiles, kShowLayouts};

}  // namespace lumo::assets
