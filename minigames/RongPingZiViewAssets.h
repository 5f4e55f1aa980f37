/*
 * Gathers into compile-time constants the paths of the bottle game's layouts, pictures and sounds,
 * and the table of what its screen needs. The single names feed two lists, one of loose files and
 * one of layouts with their nodes, and the last constant joins both under the screen's name. A
 * path declared as a constant alone is in neither list, so a new one has to be entered there too.
 */
#pragma once
// Layouts, pictures and sounds of the bottle game.
#include <string_view>

#include "app/AssetTable.h"
#include "minigames/DaDiShuViewAssets.h"

namespace lumo::assets {

inline constexpr std::string_view kRongPingZiBgLayout = "minigame/rongpingzi/rongpingzi_bg.csb";
inline constexpr std::string_view kRongPingZiLayout = "minigame/rongpingzi/rongpingzi.csb";
inline constexpr std::string_view kRongPingZiPauseLayout = "minigame/rongpingzi/pause.csb";
inline constexpr std::string_view kRongPingZiGameOverLayout = "minigame/rongpingzi/gameover.csb";

// Board k (1 to 3) of theme t (1 to 4): kBoardPrefix + k + "_" + t + ".png"; bottle k (1 to
// 8): kBottlePrefix + k + ".png".
inline constexpr std::string_view kBoardPrefix = "minigame/rongpingzi/tiaoban";
// The braces stand for a range of numbers, so this is a pattern for three pictures and not a path
// to open. Board 2 of theme 3 is tiaoban2_3.png, which kBoardPictures3 covers.
inline constexpr std::string_view kBoardPictures = "minigame/rongpingzi/tiaoban{1..3}_1.png";
inline constexpr std::string_view kBoardPictures2 = "minigame/rongpingzi/tiaoban{1..3}_2.png";
inline constexpr std::string_view kBoardPictures3 = "minigame/rongpingzi/tiaoban{1..3}_3.png";
inline constexpr std::string_view kBoardPictures4 = "minigame/rongpingzi/tiaoban{1..3}_4.png";
inline constexpr std::string_view kBottlePrefix = "minigame/rongpingzi/pingzi";
inline constexpr std::string_view kBottlePictures = "minigame/rongpingzi/pingzi{1..8}.png";
inline constexpr std::string_view kBottlePausePicture = "minigame/rongpingzi/A2.png";
inline constexpr std::string_view kThrowSound = "minigame/rongpingzi/rong.mp3";
inline constexpr std::string_view kTouchDownSound = "minigame/rongpingzi/luodi.mp3";
inline constexpr std::string_view kLandedSound = "minigame/rongpingzi/success.mp3";

inline constexpr std::string_view kBottleScoreNode = "score";
// Goes with the four board patterns above: a further theme needs its own pattern, entered in
// kRongPingZiFiles as well.
inline constexpr int kBottleThemes = 4;

inline constexpr std::string_view kRongPingZiFiles[] = {
    kBoardPictures,      kBoardPictures2, kBoardPictures3,  kBoardPictures4, kBottlePictures,
    kBottlePausePicture, kThrowSound,     kTouchDownSound, kLandedSound,
};
inline constexpr NodeNeed kRongPingZiBgNodes[] = {{"*", 1}, {"*", 2}, {"*", 3}, {"*", 4}};
inline constexpr NodeNeed kRongPingZiNodes[] = {{kBottleScoreNode, -1, "bmlabel"}};
inline constexpr LayoutNeed kRongPingZiLayouts[] = {
    {kRongPingZiBgLayout, kRongPingZiBgNodes},
    {kRongPingZiLayout, kRongPingZiNodes},
    {kRongPingZiPauseLayout, kCoinPauseNodes},
    {kRongPingZiGameOverLayout, kCoinGameOverNodes},
};

// The name is the string that RongPingZiView::typeName() returns.
inline constexpr ScreenNeeds kRongPingZiViewNeeds{"RongPingZiView", kRongPingZiFiles,
                                                  kRongPingZiLayouts};

}  // namespace lumo::assets
