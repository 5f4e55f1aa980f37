#pragma once
// Fixture of the tests of the prince's gated screens (his spa, make-up and dress-up): map
// steps set bought or not as a test needs, and the check that paying a screen's gate with
// its last rewarded video opens the step at once and cheers a second later.

#include <gtest/gtest.h>

#include "app/LumoEffectLayer.h"
#include "economy/GatedStep.h"
#include "economy/MiniStoreView.h"
#include "engine/particles/ParticleSystem.h"
#include "screens/KeepsakeTest.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace testing_support {

class GatedStepTest : public KeepsakeTest {
protected:
    static void setStep(int id, bool bought, bool open) {
        for (lumo::MapRecord& r : lumo::MapManager::getInstance()->records()) {
            if (r.id == id) {
                r.buyOpen = bought;
                r.open = open;
            }
        }
    }
    // Before the visit: map step `step` open but not bought, `next` shut, no trophy won.
    static void leaveStepUnbought(int step, int next) {
        setStep(step, false, true);
        setStep(next, false, false);
        for (lumo::TrophyRecord& t : lumo::TrophyManager::getInstance()->records())
            t.open = false;
    }
    static lumo::MiniStoreView* gateOn(const engine::Node* screen) {
        return dynamic_cast<lumo::MiniStoreView*>(
            screen->getChildByName(lumo::MiniStoreView::kViewName));
    }
    // The gate of `screen` asks 100 coins or `videos` videos; nothing opens under it; the
    // last video marks `step` bought and opens `next` and `trophy` at once, and a second
    // later the chime and a sparkle in the middle of the window.
    void expectLastVideoOpensStep(const engine::Node* screen, int step, int next, int trophy,
                                  int videos) {
        using Op = engine::RecordingAudio::Op;
        lumo::MiniStoreView* gate = gateOn(screen);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->getCoinNum(), 100);
        EXPECT_EQ(gate->getVideoNum(), videos);
        lumo::MapManager* maps = lumo::MapManager::getInstance();
        lumo::TrophyManager* trophies = lumo::TrophyManager::getInstance();
        EXPECT_FALSE(maps->getMap(next).open) << "nothing opens under the gate";
        EXPECT_FALSE(trophies->getTrophy(trophy).open);

        lumo::LumoData::getInstance()->setRewardVideoStepNum(videos - 1);
        gate->onRewardVideoCloseCallBack();  // the last video
        advance(lumo::MiniStoreView::kVideoDelay + 0.05);
        EXPECT_TRUE(maps->getMap(step).buyOpen);
        EXPECT_TRUE(maps->getMap(next).open);
        EXPECT_TRUE(trophies->getTrophy(trophy).open);
        EXPECT_EQ(audio_->count(Op::PlayEffect, "lingling.mp3"), 0u);
        advance(lumo::kGateCheerDelay);
        EXPECT_EQ(audio_->count(Op::PlayEffect, "lingling.mp3"), 1u);
        bool sparkle = false;
        for (engine::Node* n : lumo::LumoEffectLayer::getInstance()->getChildren())
            sparkle = sparkle || dynamic_cast<engine::ParticleSystem*>(n) != nullptr;
        EXPECT_TRUE(sparkle);
    }
};

}  // namespace testing_support
