/*
 * Checks both directions of the host bridge. Requests made through LumoSDKManager have to reach
 * the host helper class as one recorded call each, and host notifications have to wait for the
 * next frame before they change game state. The tests read the calls from bridge_, and read the
 * effects from LumoData and from the recorded audio.
 */
#include "bridge/LumoSDKManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/LumoSoundManager.h"
#include "state/LumoData.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;
using Strings = std::vector<std::string>;

class SDKManagerTest : public GameTest {};

// A plain function pointer, so a table entry may be a static method or a lambda that captures
// nothing.
struct RequestCase {
    void (*request)();
    const char* method;
};

TEST_F(SDKManagerTest, EveryRequestCallsItsHostMethod) {
    // showRewardVideo returns a bool and does not fit the void pointer, so a lambda wraps it and
    // checks the result as well.
    const RequestCase cases[] = {
        {&LumoSDKManager::showBanner, "showAdmobJNI"},
        {&LumoSDKManager::hideBanner, "hideAdmobJNI"},
        {&LumoSDKManager::showCBInterstial, "showChartBoostJNI"},
        {&LumoSDKManager::showAmobInterstial, "showAdmobInterstitialAdJNI"},
        {[] { EXPECT_TRUE(LumoSDKManager::showRewardVideo()); }, "showRewardVideoJNI"},
        {&LumoSDKManager::showExit, "showExit"},
        {&LumoSDKManager::showCommon, "showCommon"},
        {&LumoSDKManager::onCommon, "onCommon"},
        {&LumoSDKManager::onMore, "onMore"},
        {&LumoSDKManager::onYinSiZhengCe, "onYinSiZhengCe"},
        {&LumoSDKManager::savePrintScreen, "savePrintScreen"},
        {&LumoSDKManager::sharePrintScreen, "sharePrintScreen"},
        {&LumoSDKManager::sendEmailPrintScreen, "sendEmailPrintScreen"},
    };
    for (const auto& c : cases) {
        bridge_->clearCalls();
        c.request();
        const auto calls = bridge_->calls();
        // Asserted, not just expected, because calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].className, kHostHelperClass);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, "()V");
        EXPECT_TRUE(calls[0].found);
    }
    bridge_->clearCalls();
    EXPECT_EQ(LumoSDKManager::getSDPictures(), "/tmp/lumo-test-shot.png");
    // This request returns a string, so its signature differs from the "()V" of those in the
    // table.
    EXPECT_EQ(bridge_->calls().at(0).signature, "()Ljava/lang/String;");
}

TEST_F(SDKManagerTest, BannerFlagMirrorsTheLastRequest) {
    LumoSDKManager::showBanner();
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());
    LumoSDKManager::hideBanner();
    EXPECT_FALSE(LumoData::getInstance()->getBannerVisible());
}

TEST_F(SDKManagerTest, MissingHostMethodsAreSkippedSilently) {
    // NullBridge finds no host method, so a request can only report failure or do nothing.
    engine::Bridge::install(std::make_unique<engine::NullBridge>());
    LumoSDKManager::showBanner();
    EXPECT_FALSE(LumoSDKManager::showRewardVideo());  // the lock manager stops waiting
    LumoSDKManager::onYinSiZhengCe();
    // No answer at all is nullopt, which callers can tell from an empty path.
    EXPECT_EQ(LumoSDKManager::getSDPictures(), std::nullopt);
    EXPECT_TRUE(LumoData::getInstance()->getBannerVisible());  // the flag still follows
}

TEST_F(SDKManagerTest, RewardedVideoCycle) {
    EXPECT_FALSE(LumoSDKManager::isRewardVideoLoader());
    LumoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");

    notifyRewardVideoReady();
    EXPECT_FALSE(LumoSDKManager::isRewardVideoLoader());  // handled at the next frame
    step();
    EXPECT_TRUE(LumoSDKManager::isRewardVideoLoader());

    LumoSDKManager::showRewardVideo();
    EXPECT_FALSE(LumoSDKManager::isRewardVideoLoader());
    EXPECT_EQ(audio_->musicState(), engine::RecordingAudio::MusicState::Paused);

    notifyRewardVideoClosed();
    // The notification alone changes nothing; the music resumes in the frame that handles it.
    EXPECT_EQ(audio_->musicState(), engine::RecordingAudio::MusicState::Paused);
    step();
    EXPECT_EQ(audio_->musicState(), engine::RecordingAudio::MusicState::Playing);
}

TEST_F(SDKManagerTest, NotificationsFromAnotherThreadRunOnTheMainThread) {
    std::thread host([] {
        notifyRewardVideoReady();
        notifyRewardVideoClosed();
    });
    // Joined before the check, so both notifications are surely queued and the false below shows
    // that the other thread did not run them itself.
    host.join();
    EXPECT_FALSE(LumoData::getInstance()->getRewardVideoSuccess());
    step();
    EXPECT_TRUE(LumoData::getInstance()->getRewardVideoSuccess());
}

}  // namespace
