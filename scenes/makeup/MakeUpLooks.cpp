/*
 * Holds the girl's make-up as constant tables, plus a function for the two kinds of tool that a
 * row cannot describe. Rows carry pointers to LumoData's getters and setters, so the shared list
 * and tray code reads and writes a value without naming its field. The tray table points at the
 * same rows that girlMakeUpRows returns, which keeps list numbers and tools in step between the
 * list and the tray. Row fields are filled by position, so the pencil rows pass {} for the opener
 * they do not have.
 */
#include "scenes/makeup/MakeUpLooks.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "scenes/dressup/SaveFaceView.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpToolView.h"

namespace lumo {

namespace {

namespace a = assets;
using D = LumoData;
using C = MakeUpChoice;

// Each clear value is also an item number of its list. After clearing the hair the record holds
// 10, just as if item 10 had been picked, so the record alone cannot tell the two apart.
constexpr int kEyesClear = 2, kHairClear = 10, kClear = 1;
// One angle for each kind of painting tool. The eye and hair rows leave the turn at 0, which is
// not used because they name no tool.
constexpr float kPencilTurn = 30, kBrushTurn = 15, kWandTurn = 60;

// The four brow lists share one set of icons, and so do the four lash lists (spelled
// "jiema0"); they differ in the family the locks know them by and in the tool they colour.
constexpr MakeUpRow kRows[] = {
    {2, "2/2/tongkong_ui", 12, "icon_yanjing", &D::getYanJing, &D::setYanJing, kEyesClear,
     C::Eyes, "yanjing_guan"},
    {3, "2/2/meimao_ui", 6, "icon_meimao1", &D::getMeiMao1, &D::setMeiMao1, kClear, C::Pencil,
     {}, "meimao1", "tool2", "meimao", a::kBrowBase, "2/3/meiamo1_", "2/1/mei1_", kPencilTurn},
    {4, "2/2/meimao_ui", 6, "icon_meimao2", &D::getMeiMao2, &D::setMeiMao2, kClear, C::Pencil,
     {}, "meimao2", "tool2", "meimao", a::kBrowBase, "2/3/meiamo2_", "2/1/mei2_", kPencilTurn},
    {5, "2/2/meimao_ui", 6, "icon_meimao3", &D::getMeiMao3, &D::setMeiMao3, kClear, C::Pencil,
     {}, "meimao3", "tool2", "meimao", a::kBrowBase, "2/3/meiamo3_", "2/1/mei3_", kPencilTurn},
    {6, "2/2/meimao_ui", 6, "icon_meimao4", &D::getMeiMao4, &D::setMeiMao4, kClear, C::Pencil,
     {}, "meimao4", "tool2", "meimao", a::kBrowBase, "2/3/meiamo4_", "2/1/mei4_", kPencilTurn},
    {7, "2/2/yanying_ui", 12, "icon_yanying", &D::getYanYing, &D::setYanYing, kClear, C::Wand,
     "yanyingping", "yanying", "tool4", "yanying", a::kShadowBase, a::kShadowPrefix,
     a::kShadowTipPrefix, kWandTurn},
    {8, "2/2/yanxian_ui", 12, "icon_yanxian", &D::getYanXian, &D::setYanXian, kClear, C::Wand,
     "yanxianping", "yanxian", "tool4", "yanxian", a::kLinerBase, a::kLinerPrefix,
     a::kLinerTipPrefix, kWandTurn},
    {9, "2/2/jiema0_ui", 6, "icon_jiemao1", &D::getJieMao1, &D::setJieMao1, kClear, C::Brush,
     "jiemao1ping", "jiemao1", "tool3", "jiemao", a::kLashBase, "2/3/jiemao1_", "2/1/jie1_",
     kBrushTurn},
    {10, "2/2/jiema0_ui", 6, "icon_jiemao2", &D::getJieMao2, &D::setJieMao2, kClear, C::Brush,
     "jiemao2ping", "jiemao2", "tool3", "jiemao", a::kLashBase, "2/3/jiemao2_", "2/1/jie2_",
     kBrushTurn},
    {11, "2/2/jiema0_ui", 6, "icon_jiemao3", &D::getJieMao3, &D::setJieMao3, kClear, C::Brush,
     "jiemao3ping", "jiemao3", "tool3", "jiemao", a::kLashBase, "2/3/jiemao3_", "2/1/jie3_",
     kBrushTurn},
    {12, "2/2/jiema0_ui", 6, "icon_jiemao4", &D::getJieMao4, &D::setJieMao4, kClear, C::Brush,
     "jiemao4ping", "jiemao4", "tool3", "jiemao", a::kLashBase, "2/3/jiemao4_", "2/1/jie4_",
     kBrushTurn},
    {13, "2/2/toufa_ui", 10, "icon_toufa", &D::getTouFa, &D::setTouFa, kHairClear, C::Hair,
     "toufa"},
};

// The first two entries are shared with the prince's tray through the header; only the cream is
// declared here. Like the primer it sets no rotation and sparkles at the middle of the copy.
constexpr MakeUpSkin kSkins[] = {
    kMakeUpFoundation,
    kMakeUpPrimer,
    {"ccping", "cc", a::kMakeUpCreamParticles, {0.5f, 0.5f}, std::nullopt},
};

// Wider than kMakeUpBrushRadius (25), which the rows' tools and the lipsticks use.
constexpr int kBlushRadius = 40;
// The layout has to keep this distance between the tags: the pot tagged 13 lifts the brush tagged
// 3.
constexpr int kBlushPotOffset = 10;  // a blusher pot's tag is its brush's plus this
constexpr float kBlushTurn = 25.f;
constexpr float kLipstickTurn = -30.f;
// Where a lipstick touches: from the finger, by these fractions of half the copy's height.
constexpr float kLipTipX = 0.4823479f, kLipTipY = 0.8084488f;

// A std::string is not made implicitly from a view, so the tool declarations below convert through
// this.
std::string str(std::string_view s) {
    return std::string(s);
}

// The blushers and lipsticks paint the colour of their own tag. A blusher pot lifts its
// brush: the sibling "saihong" whose tag is the pot's minus 10; a pot without one lifts
// nothing.
void addBlushersAndLipsticks(MakeUpToolView& tray) {
    // The canvas lambdas can run long after this function returns, so they hold the tray's pointer
    // by value and look up the layer at each call.
    MakeUpToolView* t = &tray;
    tray.addTool({.names = {"saihongping", "saihong"},
                  .findDropNode = [](engine::Node* touched) -> engine::Node* {
                      // A touch on the brush itself needs no search; only a pot goes on to look
                      // for its partner.
                      if (touched->getName() == "saihong")
                          return touched;
                      engine::Node* group = touched->getParent();
                      if (!group)
                          return nullptr;
                      for (engine::Node* n : group->getChildren()) {
                          // The name is compared as well as the tag, so another sibling that
                          // happens to carry the same number is not lifted.
                          if (n->getName() == "saihong" &&
                              n->getTag() == touched->getTag() - kBlushPotOffset)
                              return n;
                      }
                      return nullptr;
                  },
                  .resetTools = true,
                  .rotation = kBlushTurn,
                  .paint = ToolPaint{.canvas = [t] { return t->getLayerSprite("saihong"); },
                                     .base = str(a::kBlushBase),
                                     .picture = [](engine::Node* brush) {
                                         // The colour comes from the node and not from the look
                                         // record, unlike for the rows' tools: tag 4 gives the
                                         // prefix followed by 4.png.
                                         return SaveFaceView::numberedPicture(a::kBlushPrefix,
                                                                              brush->getTag());
                                     },
                                     .radius = kBlushRadius,
                                     .tip = ToolPaint::tipAt(-0.15f, 0.33f),
                                     .sound = str(a::kMakeUpBrushSound)}});
    tray.addTool({.names = {"kouhong"},
                  .resetTools = true,
                  .turnTo = kLipstickTurn,
                  .paint = ToolPaint{.canvas = [t] { return t->getLayerSprite("kouhong"); },
                                     .base = str(a::kLipBase),
                                     .picture = [](engine::Node* lipstick) {
                                         return SaveFaceView::numberedPicture(a::kLipPrefix,
                                                                              lipstick->getTag());
                                     },
                                     .radius = kMakeUpBrushRadius,
                                     .tip =
                                         [](const engine::Sprite& copy, engine::Vec2 finger) {
                                             // Uses the copy's scaled height, so the touching
                                             // point stays on the lipstick at any scale. With
                                             // height 200 and scale 0.5, hs is 50 and a finger at
                                             // (300, 400) paints at about (275.9, 440.4), up and
                                             // to the left.
                                             const float hs = 0.5f * copy.getContentSize().height *
                                                              copy.getScale();
                                             return engine::Vec2(finger.x - hs * kLipTipX,
                                                                 finger.y + hs * kLipTipY);
                                         },
                                     .sound = str(a::kMakeUpBrushSound)},
                  .onLifted = [](engine::Node* lipstick, engine::Sprite*) {
                      // The choice is recorded at the lift, so taking up the lipstick tagged 3
                      // stores 3 whether or not a stroke follows.
                      LumoData::getInstance()->setKouHong(lipstick->getTag());
                  }});
}

// No row names these two blanks, so the tray's onExit can learn of them only from this list.
constexpr std::string_view kMoreBlanks[] = {a::kBlushBase, a::kLipBase};

// The tray view keeps a reference to this object and the spans point into the arrays above, so all
// of them need static lifetime.
const MakeUpTray kTray{
    .layout = a::kMakeUpToolLayout,
    .pages = kMakeUpPages,
    .rows = kRows,
    .skins = kSkins,
    .locksTools = true,
    .moreBlanks = kMoreBlanks,
    .addMoreTools = addBlushersAndLipsticks,
};

}  // namespace

// The span views static storage, so the row pointers that the tray's lambdas keep remain valid.
std::span<const MakeUpRow> girlMakeUpRows() {
    return kRows;
}

const MakeUpTray& girlMakeUpTray() {
    return kTray;
}

}  // namespace lumo
