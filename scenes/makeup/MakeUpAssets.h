/*
 * Names what the make-up screen takes from the package and gathers it into one description,
 * kMakeUpNeeds. Single paths and prefixes come first, and the file table reuses many of them
 * beside brace ranges such as {1..12}, which cover numbered families. The node tables say what
 * must be found inside each layout, and kMakeUpLayouts pairs them with their layout files. A new
 * picture number or layout node therefore has to be entered in the matching table as well as used
 * by the screen.
 */
#pragma once
// Package files and layout nodes of the girl's make-up screen: the face with its make-up
// layers ("makeup.csb"), the tool tray on ten pages ("makeup_ui.csb"), the item list
// ("list.csb"), the numbered pictures of eyes, hair, colours, tips and list icons, the hair
// animations, the room, the skin products' sparkles and the sounds.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kMakeUpBgSkeleton = "dragonbone/beijing2/beijing2.json";
inline constexpr std::string_view kMakeUpBgAtlas = "dragonbone/beijing2/texture.json";
inline constexpr std::string_view kMakeUpLayout = "makeup.csb";
inline constexpr std::string_view kMakeUpToolLayout = "makeup_ui.csb";
// WardrobeListView names the same layout and clear picture in its own kLayout and kClearIcon, so
// renaming either package file means changing both places.
inline constexpr std::string_view kMakeUpListLayout = "list.csb";
inline constexpr std::string_view kMakeUpClearIcon = "clear.png";

// Numbered pictures (prefix + number + ".png").
inline constexpr std::string_view kEyeColourPrefix = "2/3/tongkong";
// Front and back hair both run from 1 to 10, as do the hair icons in the file table. Only front
// hairs 2, 3, 6, 7 and 8 also have skeleton files listed; number 7 gives
// "dragonbone/makeup_girl/toufa_qian7/toufa_qian7.json".
inline constexpr std::string_view kFrontHairPrefix = "2/3/toufa_qian";
inline constexpr std::string_view kBackHairPrefix = "2/3/toufa_hou";
// Animated front hair: prefix + N + "/toufa_qianN.json" and prefix + N + "/texture.json".
inline constexpr std::string_view kFrontHairSkeletonPrefix = "dragonbone/makeup_girl/toufa_qian";

// The painted layers: their blank pictures, and the colour pictures the tools paint.
inline constexpr std::string_view kBrowBase = "2/3/meiamo1_1.png";
// The blanks for lashes, shadow, liner and blush carry number 0, outside their colour ranges.
// Brows and lips have no 0: their base is the first picture of the family, "meiamo1_1" and
// "kouhong1".
inline constexpr std::string_view kLashBase = "2/3/jiemao0.png";
inline constexpr std::string_view kShadowBase = "2/3/yanying0.png";
inline constexpr std::string_view kLinerBase = "2/3/yanxian0.png";
inline constexpr std::string_view kBlushBase = "2/3/saihong0.png";
inline constexpr std::string_view kLipBase = "2/3/kouhong1.png";
// Colours start at 1 for shadow, liner and blush, but at 2 for lips, since lip picture 1 is the
// base. Lip colours thus run from 2 to 7 and still make six.
inline constexpr std::string_view kShadowPrefix = "2/3/yanying";
inline constexpr std::string_view kLinerPrefix = "2/3/yanxian";
inline constexpr std::string_view kBlushPrefix = "2/3/saihong";
inline constexpr std::string_view kLipPrefix = "2/3/kouhong";
// Tip pictures of the shadow brush and the liner (pencils and lash brushes: "2/1/meiK_",
// "2/1/jieK_").
inline constexpr std::string_view kShadowTipPrefix = "2/1/yanying_j";
// Tip numbers follow the colour numbers, 1 to 12 for both tools: liner colour 5 has
// "2/3/yanxian5.png" for the face and "2/1/yanxian_j5.png" for the tip.
inline constexpr std::string_view kLinerTipPrefix = "2/1/yanxian_j";

inline constexpr std::string_view kMakeUpFoundationParticles = "fendi.plist";
inline constexpr std::string_view kMakeUpPrimerParticles = "gelishuang.plist";
inline constexpr std::string_view kMakeUpCreamParticles = "ccshuang.plist";
inline constexpr std::string_view kMakeUpSkinSound = "lizilingling.mp3";
inline constexpr std::string_view kMakeUpBrushSound = "shua.mp3";

// Where folder and file both carry the number, the range is written twice in one path. The first
// brow family starts at 2 here because kBrowBase already lists number 1. Brow pictures are spelled
// "meiamo" but the nodes and icons "meimao", so neither name can be derived from the other. The
// layouts are absent here and appear in kMakeUpLayouts.
inline constexpr std::string_view kMakeUpFiles[] = {
    kMakeUpBgSkeleton, kMakeUpBgAtlas, kMakeUpClearIcon,
    "2/3/lian.png",
    "2/3/tongkong{1..12}.png",
    "2/3/toufa_qian{1..10}.png",
    "2/3/toufa_hou{1..10}.png",
    "dragonbone/makeup_girl/toufa_qian{2..3}/toufa_qian{2..3}.json",
    "dragonbone/makeup_girl/toufa_qian{6..8}/toufa_qian{6..8}.json",
    "dragonbone/makeup_girl/toufa_qian{2..3}/texture.json",
    "dragonbone/makeup_girl/toufa_qian{6..8}/texture.json",
    kBrowBase, kLashBase, kShadowBase, kLinerBase, kBlushBase, kLipBase,
    "2/3/meiamo1_{2..6}.png", "2/3/meiamo2_{1..6}.png", "2/3/meiamo3_{1..6}.png",
    "2/3/meiamo4_{1..6}.png",
    "2/3/jiemao1_{1..6}.png", "2/3/jiemao2_{1..6}.png", "2/3/jiemao3_{1..6}.png",
    "2/3/jiemao4_{1..6}.png",
    "2/3/yanying{1..12}.png",
    "2/3/yanxian{1..12}.png",
    "2/3/saihong{1..6}.png",
    "2/3/kouhong{2..7}.png",
    "2/1/mei1_{1..6}.png", "2/1/mei2_{1..6}.png", "2/1/mei3_{1..6}.png", "2/1/mei4_{1..6}.png",
    "2/1/jie1_{1..6}.png", "2/1/jie2_{1..6}.png", "2/1/jie3_{1..6}.png", "2/1/jie4_{1..6}.png",
    "2/1/yanying_j{1..12}.png",
    "2/1/yanxian_j{1..12}.png",
    "2/2/tongkong_ui{1..12}.png",
    "2/2/meimao_ui{1..6}.png",
    "2/2/yanying_ui{1..12}.png",
    "2/2/yanxian_ui{1..12}.png",
    "2/2/jiema0_ui{1..6}.png",
    "2/2/toufa_ui{1..10}.png",
    kMakeUpFoundationParticles, kMakeUpPrimerParticles, kMakeUpCreamParticles,
    "sanhua{1..3}.plist",
    kMakeUpSkinSound, kMakeUpBrushSound,
};

// The painted layers sit below "face", so capturing that node takes them along. Both hair nodes
// are outside it and stay out of the saved face. The -1 fills the number's place in entries that
// need only the "sprite" kind.
inline constexpr NodeNeed kMakeUpNodes[] = {
    {"face", -1, "sprite"},
    {"face/yanjing"},
    {"face/meimao", -1, "sprite"},
    {"face/jiemao", -1, "sprite"},
    {"face/yanying", -1, "sprite"},
    {"face/yanxian", -1, "sprite"},
    {"face/saihong", -1, "sprite"},
    {"face/kouhong", -1, "sprite"},
    {"toufa_qian"},
    {"toufa_hou"},
};

// Numbers tell apart nodes that share a path. Blush tools use 1 to 3 on page 7 and 4 to 6 on page
// 8, and their "saihongping" partners use the same number plus 10, so 4 belongs with 14. Lip tools
// use 2 to 7, matching the lip picture numbers.
inline constexpr NodeNeed kMakeUpToolNodes[] = {
    {"bg"},
    {"tool/tool1/fendiping"}, {"tool/tool1/fendi"}, {"tool/tool1/geliping"},
    {"tool/tool1/geli"}, {"tool/tool1/ccping"}, {"tool/tool1/cc"},
    {"tool/tool2/meimao1/tou"}, {"tool/tool2/meimao2/tou"}, {"tool/tool2/meimao3/tou"},
    {"tool/tool2/meimao4/tou"},
    {"tool/tool3/jiemao1/tou"}, {"tool/tool3/jiemao2/tou"}, {"tool/tool3/jiemao3/tou"},
    {"tool/tool3/jiemao4/tou"},
    {"tool/tool4/yanying/tou"}, {"tool/tool4/yanxian/tou"}, {"tool/tool4/yanyingping"},
    {"tool/tool4/yanxianping"},
    {"tool/tool5/jiemao1ping"}, {"tool/tool5/jiemao2ping"}, {"tool/tool5/jiemao3ping"},
    {"tool/tool5/jiemao4ping"},
    {"tool/tool6/yanjing_guan"}, {"tool/tool6/yanjing_kai"},
    {"tool/tool7/saihong", 1}, {"tool/tool7/saihong", 2}, {"tool/tool7/saihong", 3},
    {"tool/tool8/saihong", 4}, {"tool/tool8/saihong", 5}, {"tool/tool8/saihong", 6},
    {"tool/tool7/saihongping", 11}, {"tool/tool7/saihongping", 12}, {"tool/tool7/saihongping", 13},
    {"tool/tool8/saihongping", 14}, {"tool/tool8/saihongping", 15}, {"tool/tool8/saihongping", 16},
    {"tool/tool9/kouhong", 2}, {"tool/tool9/kouhong", 3}, {"tool/tool9/kouhong", 4},
    {"tool/tool9/kouhong", 5}, {"tool/tool9/kouhong", 6}, {"tool/tool9/kouhong", 7},
    {"tool/tool10/toufa"},
};

inline constexpr NodeNeed kMakeUpListNodes[] = {{"bg"}, {"quyu"}};

// Each entry refers to a node table above, so those tables must be declared first.
inline constexpr LayoutNeed kMakeUpLayouts[] = {
    {kMakeUpLayout, kMakeUpNodes},
    {kMakeUpToolLayout, kMakeUpToolNodes},
    {kMakeUpListLayout, kMakeUpListNodes},
};

inline constexpr ScreenNeeds kMakeUpNeeds{"MakeUpView", kMakeUpFiles, kMakeUpLayouts};

}  // namespace lumo::assets
