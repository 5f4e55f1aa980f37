/*
 * Gathers at compile time what the store code needs from the package: the names come first, then
 * tables of files and node paths, and kStoreNeeds ties the tables together. The dialogs load their
 * layouts by these constants but write out the node paths again where they look nodes up, so a
 * renamed node has to change in both places.
 */
#pragma once
// Package files and layout nodes of the item locks, the store panel and its dialogs.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kLockVideoBadge = "lock_ad.png";  // opens with a video
inline constexpr std::string_view kLockCoinBadge = "lock_coin.png";  // opens with coins
inline constexpr std::string_view kUnlockParticle = "xiaoxing.plist";
inline constexpr std::string_view kUnlockSound = "lingling.mp3";

inline constexpr std::string_view kStoreLayout = "ministore/ministore.csb";
inline constexpr std::string_view kBuyLayout = "ministore/buy.csb";
inline constexpr std::string_view kBuyConfirmLayout = "ministore/buyconfim.csb";
inline constexpr std::string_view kBuyFailLayout = "ministore/buyfail.csb";
inline constexpr std::string_view kVideoFailLayout = "ministore/videofail.csb";
inline constexpr std::string_view kStorePadlock = "ministore/lock.png";
inline constexpr std::string_view kVideoSpinner = "ministore/video_loading.png";
// The loading overlay is found by this name when the video closes.
inline constexpr const char* kVideoLoadingName = "video_loading";

// The loose images, the particle and the sound; layouts are listed in kStoreLayouts together with
// their nodes.
inline constexpr std::string_view kStoreFiles[] = {
    kLockVideoBadge, kLockCoinBadge, kUnlockParticle, kUnlockSound, kStorePadlock, kVideoSpinner,
};

// The third field names the node's type where it matters: setLabelNumber and setBarPercent skip a
// node of another class.
inline constexpr NodeNeed kStoreNodes[] = {
    {"bg"},
    {"bg/close"},
    {"video"},
    {"video/see"},
    {"video/num", -1, "bmlabel"},
    {"video/max", -1, "bmlabel"},
    {"video/progress", -1, "loadingbar"},
    {"buy"},
    {"buy/buy"},
    {"buy/minigame"},
    {"buy/num", -1, "bmlabel"},
    {"buy/max", -1, "bmlabel"},
    {"buy/progress", -1, "loadingbar"},
};
// The panel "buy" and the button "buy/buy" end in the same word. Dialog buttons are known by that
// last word, so BuyView registers only the button's path.
inline constexpr NodeNeed kBuyNodes[] = {
    {"buy"},
    {"buy/buy"},
    {"buy/minigame"},
    {"buy/close"},
    {"buy/num", -1, "bmlabel"},
    {"buy/max", -1, "bmlabel"},
    {"buy/progress", -1, "loadingbar"},
};
inline constexpr NodeNeed kBuyConfirmNodes[] = {{"yes"}, {"no"}};
inline constexpr NodeNeed kBuyFailNodes[] = {{"close"}, {"minigame"}};
inline constexpr NodeNeed kVideoFailNodes[] = {{"ok"}};

inline constexpr LayoutNeed kStoreLayouts[] = {
    {kStoreLayout, kStoreNodes},         {kBuyLayout, kBuyNodes},
    {kBuyConfirmLayout, kBuyConfirmNodes}, {kBuyFailLayout, kBuyFailNodes},
    {kVideoFailLayout, kVideoFailNodes},
};

inline constexpr ScreenNeeds kStoreNeeds{"MiniStoreView", kStoreFiles, kStoreLayouts};

}  // namespace lumo::assets
