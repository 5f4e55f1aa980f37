/*
 * Holds the file paths and node names by which the home screen and its title load their content,
 * and gathers them in kHomeViewNeeds. The screen code and the lists share the same constants, so a
 * renamed file is changed in one place. The lists themselves are written by hand: a new file or
 * node needs its own entry there too.
 */
#pragma once
// Package files and layout nodes of the home screen and its title.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kHomeBgSkeleton = "dragonbone/kaichang/kaichang.json";
inline constexpr std::string_view kHomeBgAtlas = "dragonbone/kaichang/texture.json";
inline constexpr std::string_view kHomeCharactersSkeleton = "dragonbone/renwu/renwu.json";
inline constexpr std::string_view kHomeCharactersAtlas = "dragonbone/renwu/texture.json";
inline constexpr std::string_view kJellyfishSkeleton = "dragonbone/shuimu_1/shuimu_1.json";
inline constexpr std::string_view kJellyfishAtlas = "dragonbone/shuimu_1/texture.json";
inline constexpr std::string_view kHomeBgLayout = "kaichang_bg.csb";
inline constexpr std::string_view kHomeLayout = "kaichang.csb";
inline constexpr std::string_view kHomeTitleLayout = "kaichang_title.csb";
inline constexpr std::string_view kHomeClickSound = "click_btn.mp3";

inline constexpr std::string_view kStartNode = "start";
inline constexpr std::string_view kCommonNode = "common";
inline constexpr std::string_view kJellyfishNode = "shuimu";
inline constexpr std::string_view kTitleNode = "title";

// Layout files are not listed here; they stand in kHomeViewLayouts, together with the nodes they
// need.
inline constexpr std::string_view kHomeViewFiles[] = {
    kHomeBgSkeleton,    kHomeBgAtlas,    kHomeCharactersSkeleton, kHomeCharactersAtlas,
    kJellyfishSkeleton, kJellyfishAtlas, kHomeClickSound,
};

inline constexpr NodeNeed kHomeLayoutNodes[] = {{kStartNode}, {kCommonNode}, {kJellyfishNode}};
inline constexpr NodeNeed kHomeTitleNodes[] = {{kTitleNode}};

// The background layout has an empty node list because HomeView shows it as it is and looks up
// nothing in it.
inline constexpr LayoutNeed kHomeViewLayouts[] = {
    {kHomeBgLayout, {}},
    {kHomeLayout, kHomeLayoutNodes},
    {kHomeTitleLayout, kHomeTitleNodes},
};

inline constexpr ScreenNeeds kHomeViewNeeds{"HomeView", kHomeViewFiles, kHomeViewLayouts};

}  // namespace lumo::assets
