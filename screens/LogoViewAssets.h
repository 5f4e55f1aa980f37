#pragma once
// Package files of the logo screen and of the loading view shown during screen changes.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kLogoPicture = "logo.png";
inline constexpr std::string_view kLoadingPicture = "loading.png";

inline constexpr std::string_view kLogoViewFiles[] = {kLogoPicture, kLoadingPicture};

inline constexpr ScreenNeeds kLogoViewNeeds{"LogoView", kLogoViewFiles};

}  // namespace lumo::assets
