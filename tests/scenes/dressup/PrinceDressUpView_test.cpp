/*
 * Checks the prince's dress-up step: the gate in front of it, its single-page tray, the item
 * lists, how clothes reach him and his blinking. Each test prepares the record or the step's
 * bought state first and then visits, because the screen reads both when it opens. Lists are
 * opened by tapping a tray button or by calling onAddList directly, and items are chosen by click
 * or drag. As a chosen item enters the record before its picture lands, tests advance past
 * SaveFaceView::kFlyTime before looking at him.
 */
#include "scenes/dressup/PrinceDressUpView.h"

#include <gtest/gtest.h>

#include <string>

#include "app/LumoDragonBonesManager.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "economy/GatedStep.h"
#include "economy/MiniStoreView.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "framework/MoveToolView.h"
#include "support/GatedStepTest.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

// The helpers for the gate, buttons, body parts and icons all go through screen_, so visit() must
// run before any of them.
class PrinceDressUpTest : public testing_support::GatedStepTest {
protected:
    // Keeps the opened view in screen_. If the scene shows another class the pointer is null and
    // the failure is recorded, but the test carries on.
    PrinceDressUpView* visit() {
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::PrinceDressUp, false);
        screen_ = dynamic_cast<PrinceDressUpView*>(LumoMainLayer::getInstance()->getUINode());
        EXPECT_NE(screen_, nullptr);
        return screen_;
    }
    MiniStoreView* gate() const { return gateOn(screen_); }
    // The tray has one page, so each button is found under tool1.
    engine::Node* button(const std::string& name) const {
        return screen_->getToolView()->getToolNode("tool1/" + name);
    }
    engine::Node* part(const std::string& name) const {
        return screen_->findUINode("prince/" + name);
    }
    // The picture shown in a wardrobe container; empty when it shows none or an animation.
    std::string pictureIn(const std::string& container) const {
        engine::Node* c = part(container);
        if (!c || c->getChildren().empty())
            return {};
        // A first child that is no sprite, such as an animation, gives an empty string just as an
        // empty container does; animated() tells the two apart.
        auto* s = dynamic_cast<engine::Sprite*>(c->getChildren().front());
        return s ? s->getTextureName() : std::string();
    }
    // False for an unknown container as well as for an empty one or a still picture.
    bool animated(const std::string& container) const {
        engine::Node* c = part(container);
        return c && !c->getChildren().empty() &&
               dynamic_cast<DragonBonesView*>(c->getChildren().front()) != nullptr;
    }
    // Looks up by item number, with 0 for the clear icon, and gives null when the list has no such
    // item.
    LumoListIconView* icon(int n) const {
        for (const auto& i : screen_->getListView()->getIcons()) {
            if (i->getIconNum() == n)
                return i.get();
        }
        return nullptr;
    }
    LumoData* data() const { return LumoData::getInstance(); }

    // Borrowed from the main layer; null until the first visit().
    PrinceDressUpView* screen_ = nullptr;
};

TEST_F(PrinceDressUpTest, ABoughtStepOpensTrophySixAndMapStepSevenWithoutAGate) {
    // Set before the visit, since the screen decides on opening whether a gate is needed.
    setStep(7, true, false);  // a fresh launch marks every step open and bought
    visit();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(TrophyManager::getInstance()->getTrophy(PrinceDressUpView::kTrophy).open);
    EXPECT_TRUE(MapManager::getInstance()->getMap(PrinceDressUpView::kNextStep).open);
}

TEST_F(PrinceDressUpTest, PayingTheGateOpensTheStepAtOnceAndCheersASecondLater) {
    // Undoes the bought state of a fresh launch; without this the visit would show no gate to pay.
    leaveStepUnbought(6, 7);
    visit();
    expectLastVideoOpensStep(screen_, 6, 7, PrinceDressUpView::kTrophy, 9);
}

TEST_F(PrinceDressUpTest, TheTrayIsFiveButtonsWithoutPagesEachOpeningItsList) {
    visit();
    // The cast must fail: a MoveToolView would mean a tray with sliding pages.
    EXPECT_EQ(dynamic_cast<MoveToolView*>(screen_->getToolView()), nullptr);
    ASSERT_EQ(screen_->getToolView()->getToolRoot()->getChildrenCount(), 1u);
    EXPECT_FALSE(screen_->getListView()->isVisible());
    struct Case {
        const char* button;
        size_t icons;  // the clear icon and the items
        const char* firstPicture;
    };
    // Each count is the items plus one, so 7 icons are the clear icon and items 1 to 6, and 9 go
    // up to item 8.
    for (const Case& c : {Case{"toufa", 7, "6/2/toufa_ui1.png"},
                          Case{"toushi", 7, "6/2/wangguan_ui1.png"},
                          Case{"yifu", 9, "6/2/yifu_ui1.png"},
                          Case{"weiba", 9, "6/2/yuwei_ui1.png"},
                          Case{"shouchi", 7, "6/2/shouchi_ui1.png"}}) {
        SCOPED_TRACE(c.button);
        // A real tap on the button, unlike the direct onAddList calls elsewhere, so the click
        // sound is covered too.
        tap(button(c.button));
        advance(0.6);
        EXPECT_TRUE(screen_->getListView()->isVisible());
        ASSERT_EQ(screen_->getListView()->getIcons().size(), c.icons);
        EXPECT_EQ(icon(0)->getFileName(), "clear.png");
        EXPECT_EQ(icon(1)->getFileName(), c.firstPicture);
    }
    // Five cases with one tap each give 5; opening a list adds no click of its own.
    EXPECT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), 5u) << "one click a tap";
}

TEST_F(PrinceDressUpTest, ClearIconsTakeTheCrownOffButPutClothesOneBack) {
    // Both are put in the record before the visit so that he arrives wearing them.
    data()->setPrinceTouShi(3);
    data()->setPrinceYiFu(5);
    visit();
    EXPECT_EQ(pictureIn("toushi"), "6/1/wangguan3.png");
    screen_->onAddList(PRINCE_DRESS_UP_LIST::TouShi);
    icon(0)->onClick();
    EXPECT_EQ(data()->getPrinceTouShi(), 0);
    EXPECT_TRUE(part("toushi")->getChildren().empty()) << "at once, without a flight";

    screen_->onAddList(PRINCE_DRESS_UP_LIST::YiFu);
    icon(0)->onClick();
    // Clothes go from 5 to 1 rather than to 0, and the one number redraws three containers: the
    // body, the part behind and the part on top.
    EXPECT_EQ(data()->getPrinceYiFu(), 1);
    EXPECT_EQ(pictureIn("yifu"), "6/1/yifu1.png");
    EXPECT_EQ(pictureIn("yifu_hou"), "6/1/yifu_hou1.png");
    EXPECT_EQ(pictureIn("yifu_shang"), "6/1/yiofu_shang1.png");
}

TEST_F(PrinceDressUpTest, ATappedItemFliesOntoThePrinceThenClothesEightMove) {
    visit();
    screen_->onAddList(PRINCE_DRESS_UP_LIST::YiFu);
    icon(8)->onClick();
    EXPECT_EQ(data()->getPrinceYiFu(), 8);
    // Clothes 1 stay on until the icon lands, although the record already says 8.
    EXPECT_EQ(pictureIn("yifu"), "6/1/yifu1.png") << "still flying";
    // The extra 0.05 s carries the clock just beyond the landing.
    advance(SaveFaceView::kFlyTime + 0.05);
    // One item can mix kinds: clothes 8 are animations in front and behind, with a still picture
    // on top.
    EXPECT_TRUE(animated("yifu"));
    EXPECT_TRUE(animated("yifu_hou"));
    EXPECT_EQ(pictureIn("yifu_shang"), "6/1/yiofu_shang8.png");
}

TEST_F(PrinceDressUpTest, AnIconDraggedOutAndDroppedAnywherePutsItsItemOn) {
    visit();
    screen_->onAddList(PRINCE_DRESS_UP_LIST::WeiBa);  // a tap on the button might bring a card
    advance(1.0);
    LumoListIconView* tail = icon(3);
    ASSERT_NE(tail, nullptr);
    // The drag is meant for a free item, so a locked icon stops the test here instead of failing
    // later for a less obvious reason.
    ASSERT_FALSE(tail->getIsLock());
    const engine::Vec2 from = middleOf(tail);
    // Moves 300 units to the left, well out of the list, before letting go.
    drag(from, from + engine::Vec2(-300, 0), 10);
    advance(SaveFaceView::kFlyTime + 0.5);
    EXPECT_EQ(data()->getPrinceWeiBa(), 3);
    EXPECT_TRUE(animated("weiba"));
}

TEST_F(PrinceDressUpTest, ThePrinceBlinksEveryOnePointSixSeconds) {
    visit();
    engine::Node* lids = part("yanpi");
    ASSERT_NE(lids, nullptr);
    EXPECT_FALSE(lids->isVisible());
    // Starts 0.05 s inside the first shut period. The loop then adds whole periods, so each look
    // stays that far past a change: open + 0.05, open + shut + 0.05, and so on. The shut time must
    // be longer than 0.05 s for this to hold.
    advance(PrinceDressUpView::kBlinkOpen + 0.05);
    for (int blink = 0; blink < 3; ++blink) {
        EXPECT_TRUE(lids->isVisible()) << "blink " << blink;
        advance(PrinceDressUpView::kBlinkShut);
        EXPECT_FALSE(lids->isVisible()) << "after blink " << blink;
        advance(PrinceDressUpView::kBlinkOpen);
    }
}

}  // namespace
