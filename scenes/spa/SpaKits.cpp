// The girl's and the prince's spa screens as tables (SpaKit.h).
#include "scenes/spa/SpaKit.h"

#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/MaskViewAssets.h"
#include "scenes/spa/PrinceMaskToolView.h"
#include "scenes/spa/PrinceMaskViewAssets.h"
#include "scenes/spa/SpaLayers.h"

namespace lumo {

namespace a = assets;

namespace {

// ---- the girl -------------------------------------------------------------------------------

constexpr std::string_view kGirlParked[] = {a::kEyePatch1Node,   a::kEyePatch2Node,
                                            a::kFruitSlice1Node, a::kFruitSlice2Node,
                                            a::kWetHairNode,     a::kRibbonNode};
// The hair and the face have containers of their own because they dry at different times: the face
// at every page turn, the hair only where a page state asks for it.
constexpr std::string_view kGirlDrops[] = {a::kHairDropsNode, a::kFaceDropsNode};

// The hair is messy and dry on the first page, wet on the second and third, and tied up
// with the ribbon on every face page.
constexpr SpaLayerState kMessyHair[] = {
    {a::kWetHairNode, kSpaHidden},   {a::kDriedHairNode, kSpaHidden},
    {a::kMessyHairNode, kSpaShown},  {a::kRibbonNode, kSpaHidden},
    {a::kBackHairNode, -1, 1},    {a::kHairDropsNode, -1, -1, {}, true},
};
// Has no row for the hair drops, unlike the other two hair states, so hair wetted on page 2 is
// still wet on page 3.
constexpr SpaLayerState kWetHair[] = {
    {a::kWetHairNode, kSpaShown},   {a::kDriedHairNode, kSpaHidden},
    {a::kMessyHairNode, kSpaHidden}, {a::kRibbonNode, kSpaHidden},
    {a::kBackHairNode, -1, 1},
};
// The values after the layer are opacity, visible, texture and dry. The back hair keeps its
// opacity (-1) and goes by visibility (0); the hair drops keep both and are only dried.
constexpr SpaLayerState kTiedHair[] = {
    {a::kWetHairNode, kSpaHidden},   {a::kDriedHairNode, kSpaHidden},
    {a::kMessyHairNode, kSpaHidden}, {a::kRibbonNode, kSpaShown},
    {a::kBackHairNode, -1, 0},   {a::kHairDropsNode, -1, -1, {}, true},
};
// First and last page are both included, so page 5 falls in {4, 8}. The ranges cover pages 1 to 8
// without overlap; where two overlapped, both would apply, the later one last.
constexpr SpaPageState kGirlPages[] = {{1, 1, kMessyHair}, {2, 3, kWetHair}, {4, 8, kTiedHair}};
// Canvases are listed by picture file, not by layer name, because the paint manager is asked to
// clear them by file.
constexpr std::string_view kGirlCanvases[] = {a::kFaceClean};

// ---- the prince -----------------------------------------------------------------------------

constexpr std::string_view kPrinceHidden[] = {a::kPainedFaceNode};
// Parked at opacity 1 instead of hidden like the pained face, since hit tests never find a hidden
// layer and the tools have to reveal these.
constexpr std::string_view kPrinceParked[] = {a::kNoseStripNode, a::kCreamDab1Node,
                                              a::kCreamDab2Node};
// The same container is the tray's faceDrops, which dries at every page turn, so no page state of
// the prince needs a dry row.
constexpr std::string_view kPrinceDrops[] = {a::kPrinceDropsNode};

// The shaving page gives the full beard back; the page after it shows the clean chin.
constexpr SpaLayerState kFullBeard[] = {{a::kBeardNode, -1, -1, a::kBeardFull}};
constexpr SpaLayerState kCleanChin[] = {{a::kBeardNode, -1, -1, a::kBeardClean}};
// Pages 1, 4 and 5 have no state, so the beard layer keeps the texture it had: the clean chin set
// on page 3 stays through pages 4 and 5.
constexpr SpaPageState kPrincePages[] = {{2, 2, kFullBeard}, {3, 3, kCleanChin}};
// The beard is painted on as well as the face. Both are cleared before the page's own rows apply,
// so page 2 sets the full beard after its canvas was reset.
constexpr std::string_view kPrinceCanvases[] = {a::kPrinceFaceClean, a::kBeardFull};

}  // namespace

// The fields follow the order of the struct, as designated initializers must. An empty `hidden`
// means no layer of the girl starts hidden.
const SpaCharacter kGirlSpa{
    .bgSkeleton = a::kSpaBgSkeleton,
    .bgAtlas = a::kSpaBgAtlas,
    .layout = a::kMaskLayout,
    .eyelids = a::kEyelidsNode,
    .eyes = a::kEyesNode,
    .hidden = {},
    .parked = kGirlParked,
    .drops = kGirlDrops,
    .blemishes = a::kBlemishesNode,
    .pus = a::kPusNode,
    .marks = a::kRedMarkNode,
};

// A stepEndDelay of 0 makes endStep show the end within the release itself, and that release also
// opens nextMapStep.
const SpaTray kGirlSpaTray{
    .layout = a::kMaskToolLayout,
    .pages = MaskToolView::kPages,
    .faceCanvas = a::kFaceCanvasNode,
    .faceClean = a::kFaceClean,
    .canvases = kGirlCanvases,
    .faceDrops = a::kFaceDropsNode,
    .showerCopy = a::kShowerCopy,
    .showerTilt = 22.f,
    .showerParticles = a::kShowerParticles,
    .showerSound = a::kShowerSound,
    .drippingSpot = a::kDrippingSpot,
    .fallingDrop = a::kFallingDrop,
    .rubSound = a::kRubSound,
    .pageStates = kGirlPages,
    .trophy = MaskToolView::kTrophy,
    .nextMapStep = MaskToolView::kNextStep,
    .stepEndDelay = 0,
    .hintGoesAtRelease = false,
};

// The spans point at the arrays above and copy nothing, so those arrays need static storage for as
// long as a screen reads the table.
const SpaCharacter kPrinceSpa{
    .bgSkeleton = a::kPrinceSpaBgSkeleton,
    .bgAtlas = a::kPrinceSpaBgAtlas,
    .layout = a::kPrinceMaskLayout,
    .eyelids = a::kPrinceEyelidsNode,
    .eyes = a::kPrinceEyesNode,
    .hidden = kPrinceHidden,
    .parked = kPrinceParked,
    .drops = kPrinceDrops,
    .blemishes = a::kPrinceBlemishesNode,
    .pus = a::kPrincePusNode,
    .marks = a::kPrinceRedMarkNode,
};

// The tray class keeps a reference to this table, not a copy. Page count, trophy and delay come
// from PrinceMaskToolView's constants, so change them there.
const SpaTray kPrinceSpaTray{
    .layout = a::kPrinceMaskToolLayout,
    .pages = PrinceMaskToolView::kPages,
    .faceCanvas = a::kPrinceFaceNode,
    .faceClean = a::kPrinceFaceClean,
    .canvases = kPrinceCanvases,
    .faceDrops = a::kPrinceDropsNode,
    .showerCopy = a::kPrinceShowerCopy,
    .showerTilt = 32.f,
    .showerParticles = a::kPrinceShowerParticles,
    .showerSound = a::kPrinceShowerSound,
    .drippingSpot = a::kPrinceDrippingSpot,
    .fallingDrop = a::kPrinceFallingDrop,
    .rubSound = a::kPrinceRubSound,
    .pageStates = kPrincePages,
    .trophy = PrinceMaskToolView::kTrophy,
    .nextMapStep = 0,  // the prince's map step opens with his step's gate
    .stepEndDelay = PrinceMaskToolView::kStepEndDelay,
    .hintGoesAtRelease = true,
};

}  // namespace lumo
