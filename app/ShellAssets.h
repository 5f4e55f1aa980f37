#pragma once
// Package files of the app shell: start-up, screen manager, base view and its loaders and
// sound manager.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kGrayLayerPicture = "common/hui.png";  // addGrayLayer
inline constexpr std::string_view kBackgroundMusic = "sound/bg.mp3";     // home, first visit
inline constexpr std::string_view kDressUpSound = "lingling.mp3";        // addDressUpPar
inline constexpr std::string_view kDressUpParticlePrefix = "sanhua";     // + 1..3 + ".plist"
// The engine's own font, where the display face cannot be read.
inline constexpr std::string_view kDefaultFont = "fonts/DejaVuSans-Bold.ttf";
// The rounded display face text labels that name no font are set in
// (engine::FontFace::displayFontFile).
inline constexpr std::string_view kDisplayFont = "fonts/Quicksand-Bold.ttf";
// The search folders start-up appends, in order.
inline constexpr std::string_view kSearchFolders[] = {"common", "sound", "particle"};

inline constexpr std::string_view kShellFiles[] = {
    kGrayLayerPicture, kBackgroundMusic, kDressUpSound, "sanhua{1..3}.plist", kDefaultFont,
    kDisplayFont,
};

inline constexpr ScreenNeeds kShellNeeds{"Shell", kShellFiles};

}  // namespace lumo::assets
