/*
 * Drives the lock manager together with its dialogs and the rewarded video, with icons and tools
 * hung under holder_. A click on a locked item takes one of two ways. With a video ready, the item
 * is remembered, the video is shown and the close notification opens the item. With none, BuyView
 * appears, and its buy button leads to BuyConfimView or, with too few coins, to BuyFailView. Host
 * notifications take effect at the next frame, so the helpers step once after sending one.
 */
#include "locks/LumoLockManager.h"

#include <gtest/gtest.h>

#include "economy/LockView.h"
#include "framework/ToolLock.h"
#include "bridge/LumoSDKManager.h"
#include "app/GameViews.h"
#include "app/LumoMain.h"
#include "app/LumoSoundManager.h"
#include "engine/scene/Sprite.h"
#include "support/StoreTest.h"

namespace {

using namespace lumo;
using testing_support::StoreTest;

class LockTest : public StoreTest {
protected:
    LumoLockManager* locks() { return LumoLockManager::getInstance(); }
    // Gives an empty string when there is no badge or no lock sprite in it, so a comparison with a
    // picture name fails cleanly instead of using a null pointer.
    static std::string badgePicture(const engine::Node* item) {
        const engine::Node* badge = item->getChildByName(LockView::kBadgeName);
        const auto* pic =
            badge ? dynamic_cast<const engine::Sprite*>(badge->getChildByName("lock")) : nullptr;
        return pic ? pic->getTextureName() : "";
    }
    // The notification is only queued; the step runs the frame that handles it.
    void videoReady() {
        notifyRewardVideoReady();
        step();
    }
    void videoClosed() {
        notifyRewardVideoClosed();
        step();
    }
};

TEST_F(LockTest, EverySecondItemOfEachFamilyIsLocked) {
    // The count with nothing bought. Tests that open one item expect 139, so a change to the lock
    // table has to change both numbers.
    EXPECT_EQ(locks()->getLocks().size(), 140u);
    struct Case {
        const char* name;
        int index;
        bool locked;
    };
    // The families end at different numbers: icon_toufa is locked at 10 but free at 12, while
    // icon_lianyiqun is still locked at 12. Odd numbers are free in the cases listed.
    const Case cases[] = {
        {"saihong", 3, false},        {"saihong", 4, true},        {"kouhong", 12, true},
        {"icon_toufa", 10, true},     {"icon_toufa", 12, false},   {"icon_lianyiqun", 12, true},
        {"icon_jiemao3", 6, true},    {"icon_jiemao3", 8, false},  {"icon_qunzi", 1, false},
        {"icon_prince_weiba", 8, true}, {"icon_meimao", 2, false},  {"", 2, false},
    };
    for (const Case& c : cases) {
        engine::Node* tool = engine::Node::create();
        tool->setName(c.name);
        tool->setTag(c.index);
        // Each case is asked twice, as a plain node by name and tag and as a list icon, because
        // both ways have to agree.
        EXPECT_EQ(locks()->getNodeIsLock(tool), c.locked) << c.name << " " << c.index;
        LumoListIconView* icon = addIcon(c.name, c.index);
        EXPECT_EQ(icon->getIsLock(), c.locked) << c.name << " " << c.index;
        EXPECT_EQ(icon->getChildByName(LockView::kBadgeName) != nullptr, c.locked);
    }
}

TEST_F(LockTest, ToolNodesAreBadgedLowAndOpenByNameAndTag) {
    auto* tool = engine::Sprite::create("clear.png");
    tool->setName("kouhong");
    tool->setTag(4);
    holder_->addChild(tool);
    locks()->addNodeLock(tool);
    engine::Node* badge = tool->getChildByName(LockView::kBadgeName);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), engine::Vec2(60, 24));  // 0.5 w, 0.2 h of 120 x 120
    // Takes away the lock as well as the badge, so the same name and tag then count as free.
    locks()->removeNodeLock(tool);
    EXPECT_FALSE(locks()->getNodeIsLock(tool));
    EXPECT_EQ(tool->getChildByName(LockView::kBadgeName), nullptr);
}

TEST_F(LockTest, BadgesFollowTheVideoReadiness) {
    LumoListIconView* icon = addIcon("icon_yanying", 6);
    EXPECT_EQ(badgePicture(icon), "lock_coin.png");
    // An icon's badge sits at 0.4 of the height, while a tool node's sits at 0.2.
    EXPECT_EQ(icon->getChildByName(LockView::kBadgeName)->getPosition(),
              engine::Vec2(0.5f * icon->getContentSize().width, 0.4f * icon->getContentSize().height));
    videoReady();
    EXPECT_EQ(badgePicture(icon), "lock_coin.png") << "switches after 0.2 s";
    // Just past the 0.2 s after which the badges are refreshed.
    advance(0.25);
    EXPECT_EQ(badgePicture(icon), "lock_ad.png");
    // A badge made while a video is ready shows the video at once.
    EXPECT_EQ(badgePicture(addIcon("icon_yanying", 8)), "lock_ad.png");
    // The video is used for another item; the next refresh shows coins again.
    LumoListIconView* other = addIcon("icon_yanying", 10);
    locks()->onClickIconLock(other);
    videoClosed();
    advance(0.5);
    EXPECT_EQ(badgePicture(icon), "lock_coin.png");
}

TEST_F(LockTest, NineCoinsLeadFromThePurchaseToTheNotEnoughDialogAndTheGames) {
    int gamesOpened = 0;
    // Stands in for the games screen with an empty node, so openings can be counted without
    // building the real one.
    engine::ViewRegistry::set(views::kSelectGameView, engine::ViewRegistry::Factory<>([&gamesOpened] {
        ++gamesOpened;
        return engine::Node::create();
    }));
    setCoins(9);
    LumoListIconView* icon = addIcon("icon_toufa", 4);
    locks()->onClickIconLock(icon);
    BuyView* buy = dialog<BuyView>();
    ASSERT_NE(buy, nullptr);
    // The price is 10, so the 9 coins held are one short and the confirm dialog is skipped.
    EXPECT_EQ(buy->getCoinNum(), 10);
    ASSERT_TRUE(press<BuyView>("buy"));
    EXPECT_EQ(dialog<BuyView>(), nullptr);
    EXPECT_EQ(dialog<BuyConfimView>(), nullptr);
    ASSERT_NE(dialog<BuyFailView>(), nullptr);
    ASSERT_TRUE(press<BuyFailView>("minigame"));
    EXPECT_EQ(dialog<BuyFailView>(), nullptr);
    EXPECT_EQ(gamesOpened, 1);
    // The failed purchase must change nothing: the item stays locked, the coins stay at 9 and no
    // unlock is stored.
    EXPECT_TRUE(icon->getIsLock());
    EXPECT_EQ(coins(), 9);
    EXPECT_FALSE(store_->getBool("lock_icon_toufa_4_open"));
}

TEST_F(LockTest, TenCoinsBuyTheItemAndTheUnlockIsStoredWithTheCoins) {
    setCoins(10);
    LumoListIconView* icon = addIcon("icon_toufa", 4);
    locks()->onClickIconLock(icon);
    ASSERT_TRUE(press<BuyView>("buy"));
    ASSERT_NE(dialog<BuyConfimView>(), nullptr);
    // Read once the confirm dialog is open, so only writes caused by pressing "yes" are counted.
    const int batches = store_->committedBatches();
    ASSERT_TRUE(press<BuyConfimView>("yes"));
    // Two batches would allow a stop between them to keep the payment but lose the item, or the
    // reverse.
    EXPECT_EQ(store_->committedBatches(), batches + 1) << "coins and unlock in one batch";
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store_->getInteger("coin"), 0);
    EXPECT_TRUE(store_->getBool("lock_icon_toufa_4_open"));
    EXPECT_FALSE(icon->getIsLock());
    EXPECT_EQ(icon->getChildByName(LockView::kBadgeName), nullptr);
    EXPECT_EQ(uiCount(), 0u);
    EXPECT_TRUE(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3") > 0);
    // The next start leaves the paid item out of the lock list; the others stay locked.
    LumoMain::shutdown();
    launch();
    // The old holder and icon belonged to the game just shut down. A new holder has to be on the
    // new scene before addIcon is used again.
    holder_ = engine::Node::create();
    director()->getRunningScene()->addChild(holder_);
    EXPECT_EQ(locks()->getLocks().size(), 139u);
    EXPECT_FALSE(addIcon("icon_toufa", 4)->getIsLock());
    EXPECT_TRUE(addIcon("icon_toufa", 6)->getIsLock());
}

TEST_F(LockTest, ARewardedVideoOpensTheItemWhenItCloses) {
    videoReady();
    LumoListIconView* icon = addIcon("icon_erhuan", 2);
    locks()->onClickIconLock(icon);
    EXPECT_NE(LumoUiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(LumoData::getInstance()->getOpenLock(), icon);
    EXPECT_EQ(hostCalls().back(), "showRewardVideoJNI");
    // Showing the video uses up the readiness, so another click cannot count on the same one.
    EXPECT_FALSE(LumoSDKManager::isRewardVideoLoader());
    videoClosed();
    EXPECT_EQ(LumoUiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    // The unlock is stored as soon as the close is handled; the icon itself is checked 0.25 s
    // later.
    EXPECT_TRUE(store_->getBool("lock_icon_erhuan_2_open")) << "stored at once";
    EXPECT_EQ(LumoData::getInstance()->getOpenLock(), nullptr);
    advance(0.25);
    EXPECT_EQ(icon->getChildByName(LockView::kBadgeName), nullptr);
    EXPECT_FALSE(icon->getIsLock());
    EXPECT_TRUE(audio_->count(engine::RecordingAudio::Op::PlayEffect, "lingling.mp3") > 0);
    EXPECT_EQ(coins(), 0);
}

TEST_F(LockTest, AScreenChangeDuringTheVideoKeepsTheUnlock) {
    videoReady();
    locks()->onClickIconLock(addIcon("icon_weiba", 4));
    holder_->removeFromParent();  // the screen goes, and its icons with it
    // The removed holder must not be used again by later code.
    holder_ = nullptr;
    step();
    videoClosed();
    advance(0.5);
    // The icon is gone, so the unlock has to come from the pending lock's stored name and number,
    // not from the node.
    EXPECT_TRUE(store_->getBool("lock_icon_weiba_4_open"));
    EXPECT_EQ(locks()->getLocks().size(), 139u);
    EXPECT_EQ(locks()->getPendingLock().name, "");
}

TEST_F(LockTest, AHostWithoutTheVideoMethodLeavesNothingWaiting) {
    // With the method gone the request reports failure, and the manager has to undo its waiting
    // state: no loading node, no open lock and the music playing.
    bridge_->remove(kHostHelperClass, "showRewardVideoJNI", "()V");
    LumoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
    videoReady();
    LumoListIconView* icon = addIcon("icon_erhuan", 4);
    locks()->onClickIconLock(icon);
    EXPECT_EQ(LumoUiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(LumoData::getInstance()->getOpenLock(), nullptr);
    EXPECT_EQ(audio_->musicState(), engine::RecordingAudio::MusicState::Playing);
    // Touches reach the item again: with no video left, the coin purchase.
    locks()->onClickIconLock(icon);
    EXPECT_NE(dialog<BuyView>(), nullptr);
    // A close that arrives with no item waiting must not open anything, even though this item was
    // clicked before.
    videoClosed();
    EXPECT_TRUE(icon->getIsLock()) << "no credit";
    EXPECT_FALSE(store_->getBool("lock_icon_erhuan_4_open"));
}

TEST_F(LockTest, SeeingAVideoForNoItemSaysWhenThereIsNone) {
    // A null node asks for a video that is tied to no item. None is ready here, so the failure
    // dialog answers.
    locks()->onClickNodeLock(nullptr);
    ASSERT_NE(dialog<VideoFailView>(), nullptr);
    ASSERT_TRUE(press<VideoFailView>("ok"));
    EXPECT_EQ(uiCount(), 0u);
    videoReady();
    locks()->onClickNodeLock(nullptr);
    EXPECT_NE(LumoUiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    videoClosed();
    EXPECT_EQ(uiCount(), 0u);
    // Watching without an item takes no lock off the list.
    EXPECT_EQ(locks()->getLocks().size(), 140u);
}

}  // namespace

namespace {

TEST_F(LockTest, AnotherCopyOfTheOpenedItemShowsItOpenToo) {
    videoReady();
    LumoListIconView* first = addIcon("icon_xianglian", 6);
    LumoListIconView* copy = addIcon("icon_xianglian", 6);  // the same item on another list
    // This icon has no parent to own it, so the RefPtr keeps it alive for the whole test.
    engine::RefPtr<LumoListIconView> offStage(LumoListIconView::create());
    offStage->setIconName("icon_xianglian");
    offStage->setIconNum(6);
    offStage->addFile("clear.png");  // locked, not on stage (a cell scrolled out of view)
    locks()->onClickIconLock(first);
    videoClosed();
    // The copy on stage opens within the same frame as the close, with no extra wait.
    EXPECT_FALSE(copy->getIsLock());
    EXPECT_EQ(copy->getChildByName(LockView::kBadgeName), nullptr);
    // Icons off stage are not reached by the unlock, so they keep the old state until syncIconLock
    // is called for them.
    EXPECT_TRUE(offStage->getIsLock());
    locks()->syncIconLock(offStage.get());  // what the list does when it shows the icon again
    EXPECT_FALSE(offStage->getIsLock());
    EXPECT_EQ(offStage->getChildByName(LockView::kBadgeName), nullptr);
}

}  // namespace

namespace {

TEST_F(LockTest, TheTraysAskTheLockManager) {
    auto* lipstick = engine::Sprite::create("clear.png");
    lipstick->setName("kouhong");
    lipstick->setTag(6);
    holder_->addChild(lipstick);
    EXPECT_TRUE(getToolIsLocked(lipstick));
    // No video is ready, so the click leads to the coin purchase.
    onLockedToolClick(lipstick);
    ASSERT_NE(dialog<BuyView>(), nullptr);
    // Only the tag changes, which shows that the answer is looked up anew from name and tag and
    // not kept on the node.
    lipstick->setTag(5);
    EXPECT_FALSE(getToolIsLocked(lipstick));
}

}  // namespace
