#pragma once
// Package files and layout nodes of the prince's dress-up screen: the prince with his
// wardrobe containers and eyelids ("prince_dress.csb"), the tray of five category buttons
// without pages ("prince_dress_ui.csb"), the pictures and animations of his wardrobe
// ("6/1", "dragonbone/dressup_prince"), the list icons ("6/2"), and the step gate's sparkle
// and chime.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kPrinceDressLayout = "prince_dress.csb";
inline constexpr std::string_view kPrinceDressToolLayout = "prince_dress_ui.csb";
inline constexpr std::string_view kPrinceDressStepParticles = "sanhua.plist";
inline constexpr std::string_view kPrinceDressStepSound = "lingling.mp3";

inline constexpr std::string_view kPrinceDressFiles[] = {
    "dragonbone/beijing5/beijing5.json", "dragonbone/beijing5/texture.json", "clear.png",
    "6/1/lian.png", "6/1/yanpi.png", "6/1/shenti.png",
    // The wardrobe (see SaveFaceView): hair, crowns, clothes in three parts, items, tails.
    "6/1/toufa{1..6}.png",
    "6/1/wangguan{1..6}.png",
    "6/1/yifu{1..3}.png", "6/1/yifu{5..7}.png",
    "dragonbone/dressup_prince/yifu4/yifu4.json", "dragonbone/dressup_prince/yifu4/texture.json",
    "dragonbone/dressup_prince/yifu8/yifu8.json", "dragonbone/dressup_prince/yifu8/texture.json",
    "6/1/yifu_hou{1..7}.png",
    "dragonbone/dressup_prince/yifu_hou8/yifu_hou8.json",
    "dragonbone/dressup_prince/yifu_hou8/texture.json",
    "6/1/yiofu_shang{1..8}.png",
    "6/1/shouchi{1..6}.png", "guang.plist",
    "dragonbone/dressup_prince/yuwei{1..8}/yuwei{1..8}.json",
    "dragonbone/dressup_prince/yuwei{1..8}/texture.json",
    // The list icons.
    "6/2/toufa_ui{1..6}.png",
    "6/2/wangguan_ui{1..6}.png",
    "6/2/yifu_ui{1..8}.png",
    "6/2/yuwei_ui{1..8}.png",
    "6/2/shouchi_ui{1..6}.png",
    kPrinceDressStepParticles, kPrinceDressStepSound,
};

inline constexpr NodeNeed kPrinceDressNodes[] = {
    {"prince"},
    {"prince/face", -1, "sprite"},
    {"prince/yanpi", -1, "sprite"},
    {"prince/toufa"},
    {"prince/toushi"},
    {"prince/yifu"},
    {"prince/yifu_hou"},
    {"prince/yifu_shang"},
    {"prince/shouchi"},
    {"prince/weiba"},
};

inline constexpr NodeNeed kPrinceDressToolNodes[] = {
    {"bg"},
    {"tool/tool1/toufa"}, {"tool/tool1/toushi"}, {"tool/tool1/yifu"},
    {"tool/tool1/weiba"}, {"tool/tool1/shouchi"},
};

inline constexpr LayoutNeed kPrinceDressLayouts[] = {
    {"prince_makeup_bg.csb", {}},
    {kPrinceDressLayout, kPrinceDressNodes},
    {kPrinceDressToolLayout, kPrinceDressToolNodes},
};

inline constexpr ScreenNeeds kPrinceDressUpNeeds{"PrinceDressUpView", kPrinceDressFiles,
                                                 kPrinceDressLayouts};

}  // namespace lumo::assets
