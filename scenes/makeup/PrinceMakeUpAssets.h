#pragma once
// Package files and layout nodes of the prince's make-up screen: his face with its eye,
// brow and lash layers and his hair ("prince_makeup.csb"), the tool tray on four pages
// ("prince_makeup_ui.csb"), the room behind ("prince_makeup_bg.csb"), the numbered pictures
// of "5/1" (tool tips), "5/2" (list icons) and "5/3" (face), the cream's sparkle and the
// sounds.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kPrinceRoomSkeleton = "dragonbone/beijing5/beijing5.json";
inline constexpr std::string_view kPrinceRoomAtlas = "dragonbone/beijing5/texture.json";
inline constexpr std::string_view kPrinceRoomLayout = "prince_makeup_bg.csb";
inline constexpr std::string_view kPrinceMakeUpLayout = "prince_makeup.csb";
inline constexpr std::string_view kPrinceMakeUpToolLayout = "prince_makeup_ui.csb";
inline constexpr int kPrinceMakeUpPages = 4;

// Numbered pictures (prefix + number + ".png").
inline constexpr std::string_view kPrinceEyePrefix = "5/3/tongkong";
inline constexpr std::string_view kPrinceHairPrefix = "5/3/toufa";
// The painted layers' blank pictures (the brows' blank is pencil 1's colour 1).
inline constexpr std::string_view kPrinceBrowBase = "5/3/meimao1_1.png";
inline constexpr std::string_view kPrinceLashBase = "5/3/jiemao0.png";
// His shut eyes, shown over the eyes for a blink.
inline constexpr std::string_view kPrinceLidsPicture = "5/3/yanpi.png";

inline constexpr std::string_view kPrinceCreamParticles = "ccshuang2.plist";
inline constexpr std::string_view kPrinceStepParticles = "sanhua1.plist";
inline constexpr std::string_view kPrinceStepSound = "lingling.mp3";
inline constexpr std::string_view kPrinceBrushSound = "shua.mp3";
inline constexpr std::string_view kPrinceSkinSound = "lizilingling.mp3";

inline constexpr std::string_view kPrinceMakeUpFiles[] = {
    kPrinceRoomSkeleton, kPrinceRoomAtlas, "clear.png",
    "5/3/lian.png", kPrinceLidsPicture,
    "5/3/tongkong{1..12}.png",
    "5/3/toufa{1..6}.png",
    kPrinceBrowBase, kPrinceLashBase,
    "5/3/meimao1_{2..6}.png", "5/3/meimao2_{1..6}.png", "5/3/meimao3_{1..6}.png",
    "5/3/meimao4_{1..6}.png",
    "5/3/jiemao1_{1..6}.png", "5/3/jiemao2_{1..6}.png", "5/3/jiemao3_{1..6}.png",
    "5/3/jiemao4_{1..6}.png",
    "5/1/mei1_{1..6}.png", "5/1/mei2_{1..6}.png", "5/1/mei3_{1..6}.png", "5/1/mei4_{1..6}.png",
    "5/1/jie1_{1..6}.png", "5/1/jie2_{1..6}.png", "5/1/jie3_{1..6}.png", "5/1/jie4_{1..6}.png",
    "5/2/tongkong_ui{1..12}.png",
    "5/2/meimao_ui{1..6}.png",
    "5/2/jiemao_ui{1..6}.png",
    "5/2/toufa_ui{1..6}.png",
    kPrinceCreamParticles, kPrinceStepParticles,
    kPrinceStepSound, kPrinceBrushSound, kPrinceSkinSound,
};

inline constexpr NodeNeed kPrinceMakeUpNodes[] = {
    {"face", -1, "sprite"},
    {"face/yanjing"},
    {"face/meimao", -1, "sprite"},
    {"face/jiemao", -1, "sprite"},
    {"face/yanpi", -1, "sprite"},
    {"toufa"},
};

inline constexpr NodeNeed kPrinceMakeUpToolNodes[] = {
    {"bg"},
    {"tool/tool1/fendiping"}, {"tool/tool1/fendi"}, {"tool/tool1/geliping"},
    {"tool/tool1/geli"}, {"tool/tool1/ccping"}, {"tool/tool1/cc"},
    {"tool/tool2/meimao1/tou"}, {"tool/tool2/meimao2/tou"}, {"tool/tool2/meimao3/tou"},
    {"tool/tool2/meimao4/tou"},
    {"tool/tool3/jiemao1/tou"}, {"tool/tool3/jiemao2/tou"}, {"tool/tool3/jiemao3/tou"},
    {"tool/tool3/jiemao4/tou"},
    {"tool/tool4/yanjing_guan"}, {"tool/tool4/yanjing_kai"},
    {"tool/tool4/toufa"},
    {"tool/tool4"},
};

inline constexpr NodeNeed kPrinceRoomNodes[] = {{"room", -1, "sprite"}};

inline constexpr LayoutNeed kPrinceMakeUpLayouts[] = {
    {kPrinceRoomLayout, kPrinceRoomNodes},
    {kPrinceMakeUpLayout, kPrinceMakeUpNodes},
    {kPrinceMakeUpToolLayout, kPrinceMakeUpToolNodes},
};

inline constexpr ScreenNeeds kPrinceMakeUpNeeds{"PrinceMakeUpView", kPrinceMakeUpFiles,
                                                kPrinceMakeUpLayouts};

}  // namespace lumo::assets
