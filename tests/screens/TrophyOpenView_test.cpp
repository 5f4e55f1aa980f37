/*
 * Follows a trophy win from the held-back scene change to the trophy shelf. Winning records the
 * trophy's number in TrophyManager; the next changeScene call finds it and puts a pop-up on the
 * effect layer instead of changing. The pop-up takes the number, grows the matching cup, and after
 * about four seconds removes itself and asks for scene 11. The tests step time with advance() to
 * look just before and just after each of these moments.
 */
#include "screens/TrophyOpenView.h"

#include <gtest/gtest.h>

#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "screens/KeepsakeTest.h"
#include "screens/TrophyView.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;
using Op = engine::RecordingAudio::Op;

class TrophyPopupTest : public testing_support::KeepsakeTest {
protected:
    // Null once the pop-up has gone, so tests also use it to see that it left.
    static TrophyOpenView* popup() {
        for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren()) {
            if (auto* v = dynamic_cast<TrophyOpenView*>(c))
                return v;
        }
        return nullptr;
    }
    static int scene() { return LumoScreenManager::getInstance()->getCurrentScene(); }
    // Wins the trophy and asks for the home screen, which the pop-up holds back.
    TrophyOpenView* winAndLeave(int id) {
        // The win has to come first: it is the change request that looks for a new trophy.
        TrophyManager::getInstance()->onOpenTrophy(id);
        LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true);
        return popup();
    }
};

TEST_F(TrophyPopupTest, ATrophyJustWonPopsUpAtTheNextChangeAndLeadsToTheShelf) {
    TrophyOpenView* view = winAndLeave(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scene(), 3) << "the change is held back";
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0) << "the pop-up took it";
    engine::Node* ui = view->getUINode();
    engine::Node* cup = child(ui, "jiangbei", 2);
    ASSERT_NE(cup, nullptr);
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ(child(ui, "jiangbei", id)->isVisible(), id == 2) << id;
    EXPECT_FLOAT_EQ(cup->getScale(), 0);
    engine::Node* rays = ui->getChildByName("guang");
    EXPECT_FALSE(rays->isVisible());
    EXPECT_EQ(audio_->count(Op::PlayEffect, "sanhua.mp3"), 1u);
    EXPECT_EQ(audio_->count(Op::PlayEffect, "hecai.mp3"), 1u);

    advance(0.5);
    EXPECT_NEAR(cup->getScale(), 2.0f, 1e-3);
    advance(1.0 / 60);
    EXPECT_TRUE(rays->isVisible());
    EXPECT_FALSE(view->onTouchBegan(nullptr, nullptr)) << "the screen below stays usable";

    // The steps so far add up to 0.5 + 1/60 + 3.45, about 3.97 s, just short of the 4 s at which
    // the pop-up leads on. The next 0.1 s crosses it.
    advance(3.45);
    EXPECT_EQ(scene(), 3);
    EXPECT_NE(popup(), nullptr);
    advance(0.1);
    EXPECT_EQ(scene(), 11);
    EXPECT_EQ(popup(), nullptr);
    // The scene number changes at once, but the shelf view reaches the main layer only when the
    // transition is through.
    advance(1.7);
    EXPECT_NE(dynamic_cast<TrophyView*>(LumoMainLayer::getInstance()->getUINode()), nullptr);
}

// A make-up screen stand-in: the screen manager asks it to save the face first thing in a
// change, so it sees the effect layer as the change finds it.
class FaceProbe : public LumoBaseView, public LumoFaceSaver {
public:
    static FaceProbe* create() { return engine::finishCreate(new (std::nothrow) FaceProbe()); }
    void saveLeavingFace() override {
        ++saves;
        popupOnLayer = false;
        for (engine::Node* c : LumoEffectLayer::getInstance()->getChildren())
            popupOnLayer = popupOnLayer || dynamic_cast<TrophyOpenView*>(c) != nullptr;
    }
    int saves = 0;
    // Starts true so that a probe that was never asked to save cannot pass the check for false.
    bool popupOnLayer = true;
};

TEST_F(TrophyPopupTest, ThePopupIsOffTheEffectLayerBeforeItAsksForTheShelf) {
    FaceProbe* probe = nullptr;
    LumoScreenManager::getInstance()->setScreenFactory(static_cast<int>(CURRENTSCENE::MakeUp), [&] {
        probe = FaceProbe::create();
        return probe;
    });
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::MakeUp, false);
    ASSERT_NE(probe, nullptr);
    // The change to the shelf drops the make-up view; this reference keeps the probe readable
    // afterwards.
    engine::RefPtr<FaceProbe> keepProbe(probe);
    TrophyOpenView* view = winAndLeave(1);
    ASSERT_NE(view, nullptr);
    engine::RefPtr<TrophyOpenView> watch(view);
    // This save comes from the request for Home that the pop-up held back. The probe did not exist
    // yet when its own scene was asked for.
    ASSERT_EQ(probe->saves, 1);
    advance(4.0);
    EXPECT_EQ(probe->saves, 2) << "the pop-up asked for the change";
    EXPECT_FALSE(probe->popupOnLayer) << "it had left the effect layer first";
    EXPECT_EQ(scene(), 11);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u) << "nothing runs on it afterwards";
}

TEST_F(TrophyPopupTest, TheChangeWaitsForADragToEnd) {
    ASSERT_NE(winAndLeave(3), nullptr);
    engine::Node* dragged = engine::Node::create();
    // A child under the drop view's name is what counts as a drag in progress.
    LumoEffectLayer::getInstance()->addChild(dragged, LumoEffectLayer::kDropViewZ,
                                             LumoEffectLayer::kDropViewName);
    advance(4.5);
    EXPECT_EQ(scene(), 3) << "no change under the finger";
    EXPECT_EQ(dragged->getParent(), LumoEffectLayer::getInstance());
    dragged->removeFromParent();
    // A tenth of a second is enough: the pop-up keeps checking for the drag and does not start its
    // wait again.
    advance(0.1);
    EXPECT_EQ(scene(), 11);
}

TEST_F(TrophyPopupTest, ATrophyWithoutItsCupShowsAnEmptyPopupThatStillLeads) {
    // Set directly because onOpenTrophy ignores ids outside 1 to 7.
    TrophyManager::getInstance()->setNewOpenTrophy(9);
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true);
    TrophyOpenView* view = popup();
    ASSERT_NE(view, nullptr);
    for (int id = 1; id <= 7; ++id)
        EXPECT_FALSE(child(view->getUINode(), "jiangbei", id)->isVisible()) << id;
    advance(4.0);
    EXPECT_EQ(scene(), 11);
}

}  // namespace
