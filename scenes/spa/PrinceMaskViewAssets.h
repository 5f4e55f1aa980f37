/*
 * Holds the names the prince's spa uses for its files and nodes as compile-time constants, then
 * gathers them into tables of what the screen needs. The scene code looks up layers and plays
 * sounds through the single constants, while the tables reuse most of the same constants, so a
 * renamed file or layer is changed in one place. Files go into one list and nodes into a list per
 * layout, and kPrinceMaskViewNeeds at the end joins them under the screen's name. A newly added
 * constant is not covered by the tables until it is also entered there.
 */
#pragma once
// Package files and layout nodes of the prince's spa: the prince as named layers
// ("prince_mask.csb"), his tool tray ("prince_mask_ui.csb"), the cream-rubbing sparkles
// ("prince_mask_animate.csb"), the face and beard canvases and what they turn into, the
// pictures that follow the finger, particles and sounds.
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

// Skeleton and atlas belong together: onRun passes both to one call to build the room.
inline constexpr std::string_view kPrinceSpaBgSkeleton = "dragonbone/beijing4/beijing4.json";
inline constexpr std::string_view kPrinceSpaBgAtlas = "dragonbone/beijing4/texture.json";
// The three layouts are entered in kPrinceMaskViewLayouts, not in the file list.
inline constexpr std::string_view kPrinceMaskLayout = "prince_mask.csb";
inline constexpr std::string_view kPrinceMaskToolLayout = "prince_mask_ui.csb";
inline constexpr std::string_view kPrinceMaskAnimateLayout = "prince_mask_animate.csb";

// The face canvas: clean, lathered with face wash, covered in exfoliating cream.
inline constexpr std::string_view kPrinceFaceClean = "4/3/lian0.png";
inline constexpr std::string_view kPrinceFaceWash = "4/3/lian1.png";
inline constexpr std::string_view kPrinceFaceScrub = "4/3/lian2.png";
// A pattern, not a path to load: the range stands for lian0.png, lian1.png and lian2.png, the
// three looks named above. A further look outside 0 to 2 would need a wider range.
inline constexpr std::string_view kPrinceFaceLooks = "4/3/lian{0..2}.png";
// The beard canvas (registered under the full beard) and the picture of each shave step.
inline constexpr std::string_view kBeardFull = "4/3/huzi5.png";
// The file numbers do not follow the shave. From the full beard to the clean chin they run 5, 4,
// 6, 7, 0, so the next picture cannot be found by counting.
inline constexpr std::string_view kBeardTrimmed = "4/3/huzi4.png";
inline constexpr std::string_view kBeardCream = "4/3/huzi6.png";
inline constexpr std::string_view kBeardShaved = "4/3/huzi7.png";
inline constexpr std::string_view kBeardClean = "4/3/huzi0.png";
// Covers huzi4.png to huzi7.png, which takes in the full beard as well. The clean chin, huzi0.png,
// lies outside the range and therefore has its own entry in the file list.
inline constexpr std::string_view kBeardLooks = "4/3/huzi{4..7}.png";

// The pictures that follow the finger.
inline constexpr std::string_view kPrinceTowelCopy = "4/2/dh1.png";
inline constexpr std::string_view kNoseStripCopy = "4/2/dh2.png";
inline constexpr std::string_view kPrinceShowerCopy = "4/2/dh3.png";
inline constexpr std::string_view kShaverCopy = "4/2/dh4.png";
inline constexpr std::string_view kShavingFoamCopy = "4/2/dh5.png";
inline constexpr std::string_view kSkinCreamCopy = "4/2/dh6.png";
inline constexpr std::string_view kRazorCopy = "4/2/dh7.png";
// The spot pen, swab, cotton pad and falling drop come from folder 1/2, while the other copies
// come from 4/2, so the folder cannot be assumed from the file name.
inline constexpr std::string_view kPrinceSpotPenCopy = "1/2/dh10.png";
inline constexpr std::string_view kPrinceSwabCopy = "1/2/dh11.png";
inline constexpr std::string_view kPrinceCottonPadCopy = "1/2/dh12.png";
inline constexpr std::string_view kPrinceFallingDrop = "1/2/2.png";

inline constexpr std::string_view kPrinceShowerParticles = "pentou.plist";
inline constexpr std::string_view kPrinceSteamerParticles = "zhenglianqi.plist";
inline constexpr std::string_view kClippedHairParticles = "maofa.plist";
inline constexpr std::string_view kShavingFoamParticles = "paomo.plist";
// Shown at the middle of the screen one second after the gate's payment, together with
// kGateOpenSound.
inline constexpr std::string_view kGateOpenParticles = "sanhua1.plist";

// Played by onPain, which starts the sound before it changes the face.
inline constexpr std::string_view kPrinceCrySound = "nanjiao.mp3";
inline constexpr std::string_view kShaverSound = "tixudao.mp3";
inline constexpr std::string_view kShavingFoamSound = "tumo.mp3";
inline constexpr std::string_view kPrinceRubSound = "shua.mp3";
inline constexpr std::string_view kPrinceShowerSound = "pentou.mp3";
inline constexpr std::string_view kPrinceSteamerSound = "zhenglianqi.mp3";
inline constexpr std::string_view kGateOpenSound = "lingling.mp3";
inline constexpr std::string_view kPrinceSpotSound = "qubanshuang.mp3";

// Layers of "prince_mask.csb", direct children of its root.
inline constexpr std::string_view kPrinceFaceNode = "mianmo";
inline constexpr std::string_view kBeardNode = "huzi";
// A separate node from the beard picture: it holds the hit areas that decide whether a shave step
// is done, while kBeardNode is the canvas that gets painted.
inline constexpr std::string_view kBeardHitsNode = "huzihit";
inline constexpr std::string_view kPrinceEyelidsNode = "yanpi";
inline constexpr std::string_view kPrinceEyesNode = "yanjing";
// Shown and hidden in turn with kHappyFaceNode. Its visibility also tells addForeverPain whether
// there is anything to do.
inline constexpr std::string_view kPainedFaceNode = "tongku";
inline constexpr std::string_view kHappyFaceNode = "kaixin";
// Used twice by the screen: to find the strip on a press, and on the release to check that the
// remembered node is the strip.
inline constexpr std::string_view kNoseStripNode = "heitoutie";
inline constexpr std::string_view kBlackheadsNode = "heitou";
inline constexpr std::string_view kCreamDab1Node = "hufushuang_1";
inline constexpr std::string_view kCreamDab2Node = "hufushuang_2";
// A parent of drop spots. The screen hides its children in a loop, so their number is not fixed in
// the code.
inline constexpr std::string_view kPrinceDropsNode = "lianshi";
inline constexpr std::string_view kPrinceDrippingSpot = "shi";
inline constexpr std::string_view kPrinceDirtNode = "zangwu";
inline constexpr std::string_view kFlakySkinNode = "sipi";
// The parent of the blemish nodes, some of which carry the same name as it does; the node table
// therefore has the path doudou/doudou.
inline constexpr std::string_view kPrinceBlemishesNode = "doudou";
// A child of the blemishes layer, not of the root, so getLayer does not find it by this name;
// onRun reaches it by looping over that layer's children.
inline constexpr std::string_view kPrincePusNode = "liunong";
inline constexpr std::string_view kPrinceRedMarkNode = "hongyin";

// The two patterns stand in for single pictures: the three face looks and the trimmed, creamed and
// shaved beards have no entry of their own.
inline constexpr std::string_view kPrinceMaskViewFiles[] = {
    kPrinceSpaBgSkeleton,   kPrinceSpaBgAtlas,     kPrinceFaceLooks,      kBeardFull,
    kBeardLooks,            kBeardClean,           kPrinceTowelCopy,      kNoseStripCopy,
    kPrinceShowerCopy,      kShaverCopy,           kShavingFoamCopy,      kSkinCreamCopy,
    kRazorCopy,             kPrinceSpotPenCopy,    kPrinceSwabCopy,       kPrinceCottonPadCopy,
    kPrinceFallingDrop,     kPrinceShowerParticles, kPrinceSteamerParticles,
    kClippedHairParticles,  kShavingFoamParticles, kGateOpenParticles,    kPrinceCrySound,
    kShaverSound,           kShavingFoamSound,     kPrinceRubSound,       kPrinceShowerSound,
    kPrinceSteamerSound,    kGateOpenSound,        kPrinceSpotSound,
};

// The two canvases, face and beard, are also required to be sprites; -1 fills the number where a
// name is not repeated. The blemish paths appear with 1, 2 and 3 because three nodes share each
// name.
inline constexpr NodeNeed kPrinceMaskNodes[] = {
    {kPrinceFaceNode, -1, "sprite"},
    {kBeardNode, -1, "sprite"},
    {kBeardHitsNode},
    {kPrinceEyelidsNode},
    {kPrinceEyesNode},
    {kPainedFaceNode},
    {kHappyFaceNode},
    {kNoseStripNode},
    {kBlackheadsNode},
    {kCreamDab1Node},
    {kCreamDab2Node},
    {kPrinceDropsNode},
    {kPrinceDirtNode},
    {kFlakySkinNode},
    {"doudou/doudou", 1},
    {"doudou/doudou", 2},
    {"doudou/doudou", 3},
    {"doudou/liunong", 1},
    {"doudou/liunong", 2},
    {"doudou/liunong", 3},
    {"doudou/hongyin", 1},
    {"doudou/hongyin", 2},
    {"doudou/hongyin", 3},
};

// The 16 tools on pages "tool1" to "tool5"; the four shave tools lie on page 2, since
// every page change gives the beard back.
inline constexpr NodeNeed kPrinceMaskToolNodes[] = {
    {"bg"},
    {"tool/tool1/ximiannaiping"},
    {"tool/tool1/ximiannai"},
    {"tool/tool1/pentou1"},
    {"tool/tool1/maojin1"},
    {"tool/tool2/tixudao"},
    {"tool/tool2/tixugaoping"},
    {"tool/tool2/tixugao"},
    {"tool/tool2/guahudao"},
    {"tool/tool2/pentou2"},
    {"tool/tool3/heitoutie"},
    {"tool/tool3/jiemianruping"},
    {"tool/tool3/jiemianru"},
    {"tool/tool3/pentou3"},
    {"tool/tool3/maojin2"},
    {"tool/tool4/qudoubi"},
    {"tool/tool4/mianbang"},
    {"tool/tool4/xiaodushuiping"},
    {"tool/tool4/xiaodushui"},
    {"tool/tool5/zhenglianqi", -1, "sprite"},
    {"tool/tool5/hufushuangping"},
    {"tool/tool5/hufushuang"},
};

// Pairs each layout with the nodes it must contain. The cream-rubbing layout has an empty list, so
// no node names are asked of it.
inline constexpr LayoutNeed kPrinceMaskViewLayouts[] = {
    {kPrinceMaskLayout, kPrinceMaskNodes},
    {kPrinceMaskToolLayout, kPrinceMaskToolNodes},
    {kPrinceMaskAnimateLayout, {}, true},
};

// The name is the same text that PrinceMaskView::typeName returns. The tables are defined above
// because this initialiser refers to them.
inline constexpr ScreenNeeds kPrinceMaskViewNeeds{"PrinceMaskView", kPrinceMaskViewFiles,
                                                  kPrinceMaskViewLayouts};

}  // namespace lumo::assets
