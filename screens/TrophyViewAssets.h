/*
 * Holds compile-time names of assets and nodes and, built from the same names, the tables of what
 * the trophy views need, which all end in kTrophyViewNeeds. Views and tables share the constants,
 * so a renamed asset is changed in one place. The string views refer to literals and stay valid
 * for the whole run.
 */
#pragma once
// Package files and layout nodes of the trophy screen and of the pop-up that shows a trophy
// just won.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kTrophyBgSkeleton = "dragonbone/kaichang/kaichang.json";
inline constexpr std::string_view kTrophyBgAtlas = "dragonbone/kaichang/texture.json";
inline constexpr std::string_view kTrophyBgLayout = "kaichang_bg.csb";
inline constexpr std::string_view kTrophyShelfLayout = "jiangbei.csb";
inline constexpr std::string_view kTrophyPopupLayout = "jiangbei_open.csb";
inline constexpr std::string_view kNewTrophySparkle = "xiaoxing.plist";
inline constexpr std::string_view kNewTrophySound = "lingling.mp3";
inline constexpr std::string_view kTrophyConfetti = "sanhua1.plist";
inline constexpr std::string_view kTrophyConfettiSound = "sanhua.mp3";
inline constexpr std::string_view kTrophyCheerSound = "hecai.mp3";

// Seven nodes share this name; the tag tells them apart and links each to its trophy record.
inline constexpr std::string_view kTrophyCupNode = "jiangbei";      // tag: trophy 1..7
inline constexpr std::string_view kTrophyGreyNode = "jiangbeihui";  // tag: trophy 1..7
inline constexpr std::string_view kTrophyRaysNode = "guang";

// Plain files only: the .csb layouts are listed in kTrophyViewLayouts, together with the nodes
// expected in them.
inline constexpr std::string_view kTrophyViewFiles[] = {
    kTrophyBgSkeleton, kTrophyBgAtlas,       kNewTrophySparkle, kNewTrophySound,
    kTrophyConfetti,   kTrophyConfettiSound, kTrophyCheerSound,
};

// Each id needs both a cup and a silhouette, since TrophyView shows one and hides the other.
inline constexpr NodeNeed kTrophyShelfNodes[] = {
    {kTrophyCupNode, 1},  {kTrophyCupNode, 2},  {kTrophyCupNode, 3},  {kTrophyCupNode, 4},
    {kTrophyCupNode, 5},  {kTrophyCupNode, 6},  {kTrophyCupNode, 7},  {kTrophyGreyNode, 1},
    {kTrophyGreyNode, 2}, {kTrophyGreyNode, 3}, {kTrophyGreyNode, 4}, {kTrophyGreyNode, 5},
    {kTrophyGreyNode, 6}, {kTrophyGreyNode, 7},
};
// The pop-up has no silhouettes. Its rays node is listed without a tag.
inline constexpr NodeNeed kTrophyPopupNodes[] = {
    {kTrophyCupNode, 1}, {kTrophyCupNode, 2}, {kTrophyCupNode, 3}, {kTrophyCupNode, 4},
    {kTrophyCupNode, 5}, {kTrophyCupNode, 6}, {kTrophyCupNode, 7}, {kTrophyRaysNode},
};

inline constexpr LayoutNeed kTrophyViewLayouts[] = {
    {kTrophyBgLayout, {}},
    {kTrophyShelfLayout, kTrophyShelfNodes},
    {kTrophyPopupLayout, kTrophyPopupNodes},
};

inline constexpr ScreenNeeds kTrophyViewNeeds{"TrophyView", kTrophyViewFiles, kTrophyViewLayouts};

}  // namespace lumo::assets
