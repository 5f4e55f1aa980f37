#pragma once
// Package files and layout nodes of the screenshot panel.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kPrintScreenLayout = "printscreen/printscreen.csb";
inline constexpr std::string_view kPrintScreenBackdrop = "printscreen/printscreen_alpha_bg.png";
inline constexpr std::string_view kCameraSound = "xiangji.mp3";

inline constexpr std::string_view kPrintScreenFiles[] = {kPrintScreenBackdrop, kCameraSound};

// "png" is the frame the picture goes into, "core" the picture's area inside it.
inline constexpr NodeNeed kPrintScreenNodes[] = {
    {"png"}, {"png/core"}, {"close"}, {"email"}, {"photo"},
};

inline constexpr LayoutNeed kPrintScreenLayouts[] = {{kPrintScreenLayout, kPrintScreenNodes}};

inline constexpr ScreenNeeds kPrintScreenNeeds{"PrintScreenView", kPrintScreenFiles,
                                               kPrintScreenLayouts};

}  // namespace lumo::assets
