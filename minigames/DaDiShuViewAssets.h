/*
 * Names the files and layout nodes that the whack-a-mole code uses, then lists them again in
 * tables of what the game needs. kDaDiShuViewNeeds ties the tables together under the view's type
 * name. A newly used asset therefore needs both a constant and a table entry.
 */
#pragma once
// Layouts, pictures, sounds and particles of the whack-a-mole game.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kDaDiShuBgLayout = "minigame/dishu/dadishu_bg.csb";
inline constexpr std::string_view kDaDiShuLayout = "minigame/dishu/dadishu.csb";
inline constexpr std::string_view kDaDiShuPauseLayout = "minigame/dishu/pause.csb";
inline constexpr std::string_view kDaDiShuGameOverLayout = "minigame/dishu/gameover.csb";

inline constexpr std::string_view kMolePicture = "minigame/dishu/dishu1.png";
inline constexpr std::string_view kMoleBombPicture = "minigame/dishu/zhadan.png";
inline constexpr std::string_view kHammerPicture = "minigame/dishu/dadishu1.png";
inline constexpr std::string_view kMolePlusPicture = "minigame/dishu/plus.png";
inline constexpr std::string_view kMolePausePicture = "minigame/dishu/A2.png";
inline constexpr std::string_view kMoleHitSound = "minigame/dishu/dadishu.mp3";
inline constexpr std::string_view kMoleBombSound = "minigame/dishu/zhadan.mp3";
inline constexpr std::string_view kMoleTimeUpSound = "minigame/dishu/guoguan.mp3";
inline constexpr std::string_view kMoleHitParticle = "minigame/dishu/jida.plist";
inline constexpr std::string_view kMoleBombParticle = "minigame/dishu/baozha.plist";

inline constexpr std::string_view kMoleTimeNode = "shijian";
inline constexpr std::string_view kMoleScoreNode = "score";
// DaDiShuView::hole appends the number, so hole 7 is looked up as "dishu7"; the sprite inside each
// mole carries the bare name.
inline constexpr std::string_view kMoleSpriteName = "dishu";  // also the holes' name prefix

// The two overlays of every coin game.
inline constexpr NodeNeed kCoinPauseNodes[] = {{"back"}, {"goon"}};
// "back" and "again" are the buttons CoinGameOverView asks for, and its onChangeScore fills
// "score" and "coin".
inline constexpr NodeNeed kCoinGameOverNodes[] = {
    {"back"}, {"again"}, {"score", -1, "bmlabel"}, {"coin", -1, "bmlabel"}};

inline constexpr std::string_view kDaDiShuFiles[] = {
    kMolePicture,   kMoleBombPicture, kHammerPicture,    kMolePlusPicture, kMolePausePicture,
    kMoleHitSound,  kMoleBombSound,   kMoleTimeUpSound,  kMoleHitParticle, kMoleBombParticle,
};
// One entry for each number from 1 to DaDiShuView::kHoles, so a change to that count needs a
// change here. The names are written out and do not follow kMoleSpriteName.
inline constexpr NodeNeed kDaDiShuNodes[] = {
    {"hole1/dishu1"},
    {"hole2/dishu2"},
    {"hole3/dishu3"},
    {"hole4/dishu4"},
    {"hole5/dishu5"},
    {"hole6/dishu6"},
    {"hole7/dishu7"},
    {"hole8/dishu8"},
    {"hole9/dishu9"},
    {"hole10/dishu10"},
    {kMoleTimeNode, -1, "bmlabel"},
    {kMoleScoreNode, -1, "bmlabel"},
};
// Pairs each layout with the nodes looked up in it; the background has an empty list because the
// game only shows it.
inline constexpr LayoutNeed kDaDiShuLayouts[] = {
    {kDaDiShuBgLayout, {}},
    {kDaDiShuLayout, kDaDiShuNodes},
    {kDaDiShuPauseLayout, kCoinPauseNodes},
    {kDaDiShuGameOverLayout, kCoinGameOverNodes},
};

inline constexpr ScreenNeeds kDaDiShuViewNeeds{"DaDiShuView", kDaDiShuFiles, kDaDiShuLayouts};

}  // namespace lumo::assets
