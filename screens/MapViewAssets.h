/*
 * Names the map's files and nodes and gathers them in kMapViewNeeds. Step buttons and placeholders
 * are told apart by node name and paired by tag. kStepCount limits the step tags that MapView
 * turns into screens; it must agree with the entries of kMapLayoutNodes, which are written out by
 * hand and not derived from it.
 */
#pragma once
// Package files and layout nodes of the map.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kMapBgLayout = "ditu_bj.csb";
inline constexpr std::string_view kMapLayout = "ditu.csb";
inline constexpr std::string_view kMapFishSkeleton = "dragonbone/ditu2/ditu2.json";
inline constexpr std::string_view kMapFishAtlas = "dragonbone/ditu2/texture.json";
inline constexpr std::string_view kMapSeabedSkeleton = "dragonbone/ditu/ditu.json";
inline constexpr std::string_view kMapSeabedAtlas = "dragonbone/ditu/texture.json";
inline constexpr std::string_view kNewStepParticle = "xuanzhuan.plist";
inline constexpr std::string_view kMapClickSound = "click_btn.mp3";

inline constexpr std::string_view kStepNode = "step";        // tag: step number 1..7
inline constexpr std::string_view kStepHuiNode = "stephui";  // tag: step number 1..7
inline constexpr std::string_view kTrophyNode = "jiangbei";
inline constexpr int kStepCount = 7;

inline constexpr std::string_view kMapViewFiles[] = {
    kMapFishSkeleton, kMapFishAtlas,    kMapSeabedSkeleton,
    kMapSeabedAtlas,  kNewStepParticle, kMapClickSound,
};

// Seven buttons, seven placeholders and the trophy. The trophy has no tag because it is found by
// name alone.
inline constexpr NodeNeed kMapLayoutNodes[] = {
    {kStepNode, 1},    {kStepNode, 2},    {kStepNode, 3},    {kStepNode, 4},    {kStepNode, 5},
    {kStepNode, 6},    {kStepNode, 7},    {kStepHuiNode, 1}, {kStepHuiNode, 2}, {kStepHuiNode, 3},
    {kStepHuiNode, 4}, {kStepHuiNode, 5}, {kStepHuiNode, 6}, {kStepHuiNode, 7}, {kTrophyNode},
};

// Both entries set the timeline flag, in step with MapView, which loads both layouts through
// getActionNodeFromStudio.
inline constexpr LayoutNeed kMapViewLayouts[] = {
    {kMapBgLayout, {}, /*timeline=*/true},
    {kMapLayout, kMapLayoutNodes, /*timeline=*/true},
};

inline constexpr ScreenNeeds kMapViewNeeds{"MapView", kMapViewFiles, kMapViewLayouts};

}  // namespace lumo::assets
