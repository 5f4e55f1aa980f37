/*
 * Gives the top button bar's pictures, sounds and particle file one constant apiece, gathers them
 * in an array and wraps that array in a ScreenNeeds record. The bar's code builds its buttons from
 * the same constants.
 */
#pragma once
// Package files of the top button bar.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kCollectButton = "mainbtn_collect.png";
inline constexpr std::string_view kSetOnButton = "mainbtn_set_on.png";
inline constexpr std::string_view kSetOffButton = "mainbtn_set_off.png";
inline constexpr std::string_view kHomeButton = "mainbtn_home.png";
inline constexpr std::string_view kMusicOnButton = "mainbtn_music_on.png";
inline constexpr std::string_view kMusicOffButton = "mainbtn_music_off.png";
inline constexpr std::string_view kNextButton = "mainbtn_next.png";
inline constexpr std::string_view kSaveButton = "mainbtn_save.png";
inline constexpr std::string_view kMoreButton = "mainbtn_more.png";
inline constexpr std::string_view kCommonButton = "mainbtn_common.png";
inline constexpr std::string_view kMapButton = "mainbtn_map.png";
inline constexpr std::string_view kClickSound = "click_btn.mp3";
inline constexpr std::string_view kNextShownSound = "lingling.mp3";
inline constexpr std::string_view kNextShownParticle = "xiaoxing.plist";

// A new constant above must be added here as well, or the record will not cover it although the
// bar uses it.
inline constexpr std::string_view kButtonLayerFiles[] = {
    kCollectButton,  kSetOnButton, kSetOffButton,   kHomeButton,        kMusicOnButton,
    kMusicOffButton, kNextButton,  kSaveButton,     kMoreButton,        kCommonButton,
    kMapButton,      kClickSound,  kNextShownSound, kNextShownParticle,
};

// The bar is built in code and loads no layout, so `layouts` keeps its empty default. The record
// holds only a span, so the array must stay a static constant.
inline constexpr ScreenNeeds kButtonLayerNeeds{"LumoButtonLayer", kButtonLayerFiles};

}  // namespace lumo::assets
