#pragma once
// Package files and layout nodes of the card album and of the pop-up that shows a card just
// found.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kAlbumLayout = "collect/collection.csb";
inline constexpr std::string_view kCardPopupLayout = "collect/collect.csb";
// "collect/card_" + card number + ".png"; number 0 is the back of a card not found yet.
inline constexpr std::string_view kCardPicturePrefix = "collect/card_";
inline constexpr std::string_view kAlbumSparkle = "collect/kapian.plist";
inline constexpr std::string_view kCardTrail = "collect/gensui.plist";
inline constexpr std::string_view kAlbumClickSound = "click_btn.mp3";
inline constexpr std::string_view kCheerSound = "hecai.mp3";
inline constexpr std::string_view kCardFlightLoop = "lizilingling.mp3";

inline constexpr std::string_view kCardNode = "card";  // tag: card number 1..12
inline constexpr std::string_view kAlbumCloseNode = "close";
inline constexpr std::string_view kRaysNode = "guang";
inline constexpr std::string_view kCardHolderNode = "core";

inline constexpr std::string_view kCollectionViewFiles[] = {
    "collect/card_{0..12}.png", kAlbumSparkle, kCardTrail,
    kAlbumClickSound,           kCheerSound,   kCardFlightLoop,
};

inline constexpr NodeNeed kAlbumNodes[] = {
    {kCardNode, 1},  {kCardNode, 2},  {kCardNode, 3},    {kCardNode, 4}, {kCardNode, 5},
    {kCardNode, 6},  {kCardNode, 7},  {kCardNode, 8},    {kCardNode, 9}, {kCardNode, 10},
    {kCardNode, 11}, {kCardNode, 12}, {kAlbumCloseNode},
};
inline constexpr NodeNeed kCardPopupNodes[] = {{kRaysNode}, {kCardHolderNode}};

inline constexpr LayoutNeed kCollectionViewLayouts[] = {
    {kAlbumLayout, kAlbumNodes},
    {kCardPopupLayout, kCardPopupNodes},
};

inline constexpr ScreenNeeds kCollectionViewNeeds{"CollectionView", kCollectionViewFiles,
                                                  kCollectionViewLayouts};

}  // namespace lumo::assets
