#pragma once
// Package files of the tool trays: the trail behind a dragged tool, the page dots of a
// paged tray and the click of a tapped or lifted tool.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kDropTrailPicture = "common/streak.png";
inline constexpr std::string_view kPageDotCurrent = "common/page_c.png";
inline constexpr std::string_view kPageDotOther = "common/page_n.png";
inline constexpr std::string_view kToolClickSound = "click_btn.mp3";

inline constexpr std::string_view kToolTrayFiles[] = {
    kDropTrailPicture,
    kPageDotCurrent,
    kPageDotOther,
    kToolClickSound,
};

inline constexpr ScreenNeeds kToolTrayNeeds{"Tool trays", kToolTrayFiles};

}  // namespace lumo::assets
