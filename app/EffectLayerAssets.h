#pragma once
// Package files of the effect layer: the hint hands and the screen stars.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kInstructHand = "head1.png";   // pointing hand
inline constexpr std::string_view kMoveHand = "head2.png";       // dragging hand
inline constexpr std::string_view kClickHandUp = "head3.png";    // tapping hand, frame 1
inline constexpr std::string_view kClickHandDown = "head4.png";  // tapping hand, frame 2
inline constexpr std::string_view kScreenStar = "xingxing.png";

inline constexpr std::string_view kEffectLayerFiles[] = {
    kInstructHand, kMoveHand, kClickHandUp, kClickHandDown, kScreenStar,
};

inline constexpr ScreenNeeds kEffectLayerNeeds{"LumoEffectLayer", kEffectLayerFiles};

}  // namespace lumo::assets
