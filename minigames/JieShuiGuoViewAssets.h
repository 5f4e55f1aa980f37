/*
 * Names the resources of the fruit game and gathers them into one record of what its screen needs.
 * The path and node constants are used directly by the game code and again in the tables below,
 * which feed kJieShuiGuoViewNeeds. A new picture, sound or layout therefore belongs in both
 * places.
 */
#pragma once
// Layouts, pictures, sounds and particles of the catch-the-fruit game.
#include <string_view>

#include "app/AssetTable.h"
#include "minigames/DaDiShuViewAssets.h"

namespace lumo::assets {

inline constexpr std::string_view kJieShuiGuoBgLayout = "minigame/jieshuiguo/jieshuiguo_bg.csb";
inline constexpr std::string_view kJieShuiGuoLayout = "minigame/jieshuiguo/jieshuiguo.csb";
inline constexpr std::string_view kJieShuiGuoPauseLayout = "minigame/jieshuiguo/pause.csb";
inline constexpr std::string_view kJieShuiGuoGameOverLayout = "minigame/jieshuiguo/gameover.csb";

// Fruit n (1 to 8) is kFruitPrefix + n + ".png"; the bomb is number 9.
inline constexpr std::string_view kFruitPrefix = "minigame/jieshuiguo/node";
// A pattern standing for eight pictures, not a path to load. The game builds the real path from
// kFruitPrefix and a number, so the range must match the fruit numbers drawn in
// ShuiGuoView::onRun.
inline constexpr std::string_view kFruitPictures = "minigame/jieshuiguo/node{1..8}.png";
inline constexpr std::string_view kFruitBombPicture = "minigame/jieshuiguo/node9.png";
inline constexpr std::string_view kFruitPlusPicture = "minigame/jieshuiguo/plus.png";
inline constexpr std::string_view kFruitPausePicture = "minigame/jieshuiguo/A2.png";
inline constexpr std::string_view kFruitCatchSound = "minigame/jieshuiguo/jieshuiguo.mp3";
inline constexpr std::string_view kFruitBombSound = "minigame/jieshuiguo/zhadan.mp3";
inline constexpr std::string_view kFruitTimeUpSound = "minigame/jieshuiguo/guoguan.mp3";
inline constexpr std::string_view kFruitBombParticle = "minigame/jieshuiguo/baozha.plist";

inline constexpr std::string_view kBasketGroupNode = "lanzi_hou";
inline constexpr std::string_view kBasketNode = "lanzi";
inline constexpr std::string_view kFruitTimeNode = "shijian";
inline constexpr std::string_view kFruitScoreNode = "score";
// Given to the picture at run time, so it does not appear among the layout nodes below.
inline constexpr std::string_view kFruitSpriteName = "shuiguo";

inline constexpr std::string_view kJieShuiGuoFiles[] = {
    kFruitPictures, kFruitBombPicture, kFruitPlusPicture, kFruitPausePicture,
    kFruitCatchSound, kFruitBombSound, kFruitTimeUpSound, kFruitBombParticle,
};
// The first entry is a path: the basket must lie inside the group that is dragged. It spells out
// kBasketGroupNode and kBasketNode, so a renamed node has to be changed here too.
inline constexpr NodeNeed kJieShuiGuoNodes[] = {
    {"lanzi_hou/lanzi"},
    {kFruitTimeNode, -1, "bmlabel"},
    {kFruitScoreNode, -1, "bmlabel"},
};
inline constexpr LayoutNeed kJieShuiGuoLayouts[] = {
    {kJieShuiGuoBgLayout, {}},
    {kJieShuiGuoLayout, kJieShuiGuoNodes},
    {kJieShuiGuoPauseLayout, kCoinPauseNodes},
    {kJieShuiGuoGameOverLayout, kCoinGameOverNodes},
};

inline constexpr ScreenNeeds kJieShuiGuoViewNeeds{"JieShuiGuoView", kJieShuiGuoFiles,
                                                  kJieShuiGuoLayouts};

}  // namespace lumo::assets
