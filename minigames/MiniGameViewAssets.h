#pragma once
// Layouts and nodes of the map's coin widget and of the game selection panel.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kMiniGameLayout = "minigame/minigame.csb";
inline constexpr std::string_view kSelectGameLayout = "minigame/selectgame.csb";
// The bitmap font of coin, score and timer labels (digits, ':', '+', 'x', '/').
inline constexpr std::string_view kNumberFont = "fonts/num.fnt";

inline constexpr std::string_view kMiniGameButtonNode = "minigame";
inline constexpr std::string_view kCoinCountNode = "num";
inline constexpr std::string_view kCloseNode = "close";
inline constexpr std::string_view kFruitGameNode = "jieshuiguo";
inline constexpr std::string_view kMoleGameNode = "dadishu";
inline constexpr std::string_view kBottleGameNode = "rongpingzi";

inline constexpr std::string_view kMiniGameViewFiles[] = {kNumberFont};

inline constexpr NodeNeed kMiniGameNodes[] = {{kMiniGameButtonNode},
                                              {kCoinCountNode, -1, "bmlabel"}};
inline constexpr NodeNeed kSelectGameNodes[] = {
    {kCloseNode}, {kFruitGameNode}, {kMoleGameNode}, {kBottleGameNode}};

inline constexpr LayoutNeed kMiniGameViewLayouts[] = {
    {kMiniGameLayout, kMiniGameNodes},
    {kSelectGameLayout, kSelectGameNodes},
};

inline constexpr ScreenNeeds kMiniGameViewNeeds{"MiniGameView", kMiniGameViewFiles,
                                                kMiniGameViewLayouts};

}  // namespace lumo::assets
