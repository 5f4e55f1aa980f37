/*
 * Names, as compile-time constants, what the girl's spa loads and looks up, then lists the same
 * names as requirements. The file list and the two node tables are joined by kMaskViewLayouts and
 * kMaskViewNeeds into one record for the screen. Changing a constant also changes the lists that
 * refer to it, but nested node paths are written out as plain text and have to be kept in step by
 * hand. A new file or node needs an entry in its list as well as a constant.
 */
#pragma once
// Package files and layout nodes of the girl's spa: the girl as named layers ("mask.csb"),
// the tool tray ("mask_ui.csb"), the face canvas and the looks the face products paint onto
// it, the pictures that follow the finger, foam, drops, particles and sounds.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

// MaskView::onRun passes these two together, skeleton first and atlas second, so they have to
// belong to the same animation.
inline constexpr std::string_view kSpaBgSkeleton = "dragonbone/beijing1/beijing1.json";
inline constexpr std::string_view kSpaBgAtlas = "dragonbone/beijing1/texture.json";
// The two layouts are left out of kMaskViewFiles; kMaskViewLayouts names them along with the nodes
// each must hold.
inline constexpr std::string_view kMaskLayout = "mask.csb";
inline constexpr std::string_view kMaskToolLayout = "mask_ui.csb";

// The face canvas and what it turns into: clean, primer, foundation, face wash, care cream,
// face mask. All the size of the canvas.
inline constexpr std::string_view kFaceClean = "1/3/lian0.png";
inline constexpr std::string_view kFaceWash = "1/3/lian3.png";
inline constexpr std::string_view kFaceCream = "1/3/lian4.png";
inline constexpr std::string_view kFaceMask = "1/3/lian5.png";
// The braces stand for six files, lian0.png to lian5.png. The single names above fall inside the
// range, so kMaskViewFiles lists just this pattern; lian1.png and lian2.png have no constant of
// their own here. A look numbered 6 would need the range widened.
inline constexpr std::string_view kFaceLooks = "1/3/lian{0..5}.png";

inline constexpr std::string_view kFallingDrop = "1/2/2.png";
// The same picture and particle file as for a shampoo bottle with tag 1, so replacing either file
// changes both foams.
inline constexpr std::string_view kConditionerFoam = "1/2/paopao1.png";
inline constexpr std::string_view kConditionerFoamParticles = "paopao1.plist";
// Shampoo bottles: the bottle's tag picks its foam, "1/2/paopao" + tag + ".png" and
// "paopao" + tag + ".plist".
inline constexpr std::string_view kShampooFoamPrefix = "1/2/paopao";
inline constexpr std::string_view kShampooFoamParticlePrefix = "paopao";
// Has to agree with the upper end of the two ranges below and with the tagged xifalu bottles in
// kMaskToolNodes. Tag 2, for example, gives 1/2/paopao2.png and paopao2.plist.
inline constexpr int kShampooTags = 2;
inline constexpr std::string_view kShampooFoams = "1/2/paopao{1..2}.png";
inline constexpr std::string_view kShampooFoamParticles = "paopao{1..2}.plist";

// The pictures that follow the finger.
inline constexpr std::string_view kTweezersShut = "1/2/dh1.png";
inline constexpr std::string_view kTweezersOpen = "1/2/dh2.png";
inline constexpr std::string_view kPouringBottle = "1/2/dh3.png";
inline constexpr std::string_view kDryerCopy = "1/2/dh5.png";
inline constexpr std::string_view kTowelCopy = "1/2/dh6.png";
inline constexpr std::string_view kShowerCopy = "1/2/dh7.png";
inline constexpr std::string_view kRibbonCopy = "1/2/dh8.png";
inline constexpr std::string_view kSpongeCopy = "1/2/dh9.png";
inline constexpr std::string_view kSpotPenCopy = "1/2/dh10.png";
inline constexpr std::string_view kSwabCopy = "1/2/dh11.png";
inline constexpr std::string_view kCottonPadCopy = "1/2/dh12.png";
inline constexpr std::string_view kEyePatchCopy = "1/2/dh13.png";
inline constexpr std::string_view kMaskBrushCopy = "1/2/dh15.png";
inline constexpr std::string_view kPuffCopy = "1/2/dh16.png";
inline constexpr std::string_view kPrimerBrushCopy = "1/2/dh17.png";
inline constexpr std::string_view kFruitSliceCopy = "1/2/dh18.png";

inline constexpr std::string_view kShowerParticles = "pentou.plist";
inline constexpr std::string_view kDryerParticles = "chuifengji.plist";
inline constexpr std::string_view kSteamerParticles = "zhenglianqi.plist";
inline constexpr std::string_view kPluckParticles = "zamei.plist";
inline constexpr std::string_view kPrimerParticles = "gelishuang.plist";
inline constexpr std::string_view kFoundationParticles = "fendi.plist";

inline constexpr std::string_view kShowerSound = "pentou.mp3";
inline constexpr std::string_view kDryerSound = "chuifengji.mp3";
inline constexpr std::string_view kSteamerSound = "zhenglianqi.mp3";
inline constexpr std::string_view kSparkleSound = "lizilingling.mp3";
inline constexpr std::string_view kFoamSound = "tumopaopao.mp3";
inline constexpr std::string_view kRubSound = "shua.mp3";
inline constexpr std::string_view kSpotSound = "qubanshuang.mp3";
inline constexpr std::string_view kSnipSound = "jiandao.mp3";

// Layers of "mask.csb", direct children of its root.
inline constexpr std::string_view kFaceCanvasNode = "mianmo";
inline constexpr std::string_view kEyelidsNode = "yanpi";
inline constexpr std::string_view kEyesNode = "yanjing";
// MaskView compares the peeled node's name with the second of these to tell the patches apart, so
// the two must stay different.
inline constexpr std::string_view kEyePatch1Node = "yantie1";
inline constexpr std::string_view kEyePatch2Node = "yantie2";
inline constexpr std::string_view kDarkCirclesNode = "heiyanquan";
inline constexpr std::string_view kFruitSlice1Node = "shuiguopian1";
inline constexpr std::string_view kFruitSlice2Node = "shuiguopian2";
inline constexpr std::string_view kMessyHairNode = "luanfa";
inline constexpr std::string_view kWetHairNode = "shifa";
inline constexpr std::string_view kDriedHairNode = "ganfa";
inline constexpr std::string_view kBackHairNode = "toufa_hou";
inline constexpr std::string_view kRibbonNode = "sidai";
// The same text as kDrippingSpot but at another depth: this is the layer under the root, the other
// a name among the spots inside it.
inline constexpr std::string_view kHairDropsNode = "shi";
inline constexpr std::string_view kDrippingSpot = "shi";  // a drop spot that drips when wet
inline constexpr std::string_view kFaceDropsNode = "lianshi";
inline constexpr std::string_view kFoamNode = "paopao";  // also its foam areas
inline constexpr std::string_view kBlemishesNode = "doudou";  // also its spots
// MaskView::onRun finds the pus by this name among the direct children of kBlemishesNode and
// flattens it, so it has to stay on that level.
inline constexpr std::string_view kPusNode = "liunong";
inline constexpr std::string_view kRedMarkNode = "hongyin";
inline constexpr std::string_view kDirtNode = "zangwu";
inline constexpr std::string_view kStrayHairsNode = "zamei";

// An entry with a range in braces covers several files. A constant for one numbered look or foam
// needs no entry of its own while its pattern is here, as with kFaceWash under kFaceLooks.
inline constexpr std::string_view kMaskViewFiles[] = {
    kSpaBgSkeleton,    kSpaBgAtlas,        kFaceLooks,         kFallingDrop,
    kConditionerFoam,  kConditionerFoamParticles, kShampooFoams, kShampooFoamParticles,
    kTweezersShut,     kTweezersOpen,      kPouringBottle,     kDryerCopy,
    kTowelCopy,        kShowerCopy,        kRibbonCopy,        kSpongeCopy,
    kSpotPenCopy,      kSwabCopy,          kCottonPadCopy,     kEyePatchCopy,
    kMaskBrushCopy,    kPuffCopy,          kPrimerBrushCopy,   kFruitSliceCopy,
    kShowerParticles,  kDryerParticles,    kSteamerParticles,  kPluckParticles,
    kPrimerParticles,  kFoundationParticles, kShowerSound,     kDryerSound,
    kSteamerSound,     kSparkleSound,      kFoamSound,         kRubSound,
    kSpotSound,        kSnipSound,
};

// Each row gives a node's path from the root, then where needed a tag and a kind; -1 fills the
// tag's place when just the kind matters. The blemishes come in threes under one name, so tags 1
// to 3 tell them apart. The face canvas has to be a sprite because the products are painted onto
// it.
inline constexpr NodeNeed kMaskNodes[] = {
    {kFaceCanvasNode, -1, "sprite"},
    {kEyelidsNode},
    {kEyesNode},
    {kEyePatch1Node},
    {kEyePatch2Node},
    {kDarkCirclesNode},
    {kFruitSlice1Node},
    {kFruitSlice2Node},
    {kMessyHairNode},
    {kWetHairNode},
    {kDriedHairNode},
    {kBackHairNode},
    {kRibbonNode},
    {kHairDropsNode},
    {kFaceDropsNode},
    {kFoamNode},
    {"doudou/doudou", 1},
    {"doudou/doudou", 2},
    {"doudou/doudou", 3},
    {"doudou/liunong", 1},
    {"doudou/liunong", 2},
    {"doudou/liunong", 3},
    {"doudou/hongyin", 1},
    {"doudou/hongyin", 2},
    {"doudou/hongyin", 3},
    {kDirtNode},
    {kStrayHairsNode},
};

// The 22 tools of the tray, on pages "tool1" to "tool8" (the page of a tool is the layout's
// choice, except the applicators that the tray lifts by their page).
inline constexpr NodeNeed kMaskToolNodes[] = {
    {"bg"},
    {"tool/tool1/xifalu", 1},
    {"tool/tool1/xifalu", 2},
    {"tool/tool1/pentou1"},
    {"tool/tool2/hufasu"},
    {"tool/tool2/pentou2"},
    {"tool/tool3/chuifengji"},
    {"tool/tool3/sidai"},
    {"tool/tool4/ximiannaiping"},
    {"tool/tool4/ximiannai"},
    {"tool/tool4/pentou3"},
    {"tool/tool4/maojin"},
    {"tool/tool5/qudoubi"},
    {"tool/tool5/mianbang"},
    {"tool/tool5/xiaodushuiping"},
    {"tool/tool5/xiaodushui"},
    {"tool/tool6/yantie"},
    {"tool/tool6/hulishuangping"},
    {"tool/tool6/hulishuang"},
    {"tool/tool6/pentou4"},
    {"tool/tool7/zhenglianqi", -1, "sprite"},
    {"tool/tool7/mianmoping"},
    {"tool/tool7/mianmo"},
    {"tool/tool7/shuiguopian"},
    {"tool/tool7/pentou5"},
    {"tool/tool8/zameijia"},
    {"tool/tool8/gelishaungping"},
    {"tool/tool8/gelishaung"},
    {"tool/tool8/fendiping"},
    {"tool/tool8/fendi"},
    {"tool/tool8"},
};

// Each layout is paired with its own node table; with the tables swapped, the tool paths would be
// looked for in the girl's layout.
inline constexpr LayoutNeed kMaskViewLayouts[] = {
    {kMaskLayout, kMaskNodes},
    {kMaskToolLayout, kMaskToolNodes},
};

inline constexpr ScreenNeeds kMaskViewNeeds{"MaskView", kMaskViewFiles, kMaskViewLayouts};

}  // namespace lumo::assets
