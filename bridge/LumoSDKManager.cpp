/*
 * Forwards the game's requests by name to static Java methods of kHostHelperClass, and turns the
 * host's two video notifications into a flag change and hook calls. The video-ready flag in
 * LumoData ties the two directions together: showRewardVideo clears it, onRewardVideoSuccess sets
 * it, and isRewardVideoLoader reads it without asking the host. Until setRewardVideoHooks has run,
 * the hooks are empty and are skipped.
 */
#include "bridge/LumoSDKManager.h"

#include <utility>

#include "bridge/HostHelper.h"
#include "engine/bridge/Bridge.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
void callHost(const char* method) {
    engine::Bridge::get().callVoid(kHostHelperClass, method);
}

// Put in once and kept for the run: they reach singletons that are never destroyed.
LumoSDKManager::RewardVideoHooks& hooks() {
    static auto* h = new LumoSDKManager::RewardVideoHooks();  // never destroyed
    return *h;
}

void run(const std::function<void()>& hook) {
    if (hook)
        hook();
}
}  // namespace

void LumoSDKManager::setRewardVideoHooks(RewardVideoHooks h) {
    // All four hooks are replaced at once, so one left empty in the new set also drops the old
    // one.
    hooks() = std::move(h);
}

void LumoSDKManager::showBanner() {
    LumoData::getInstance()->setBannerVisible(true);
    callHost("showAdmobJNI");
}

void LumoSDKManager::hideBanner() {
    LumoData::getInstance()->setBannerVisible(false);
    callHost("hideAdmobJNI");
}

void LumoSDKManager::showCBInterstial() {
    callHost("showChartBoostJNI");
}
void LumoSDKManager::showAmobInterstial() {
    callHost("showAdmobInterstitialAdJNI");
}

bool LumoSDKManager::showRewardVideo() {
    run(hooks().pauseMusic);
    // Cleared even when the call below fails, and the music stays paused then: on false the caller
    // has to bring it back.
    LumoData::getInstance()->setRewardVideoSuccess(false);
    return engine::Bridge::get().callVoid(kHostHelperClass, "showRewardVideoJNI");
}

void LumoSDKManager::showExit() {
    callHost("showExit");
}
void LumoSDKManager::showCommon() {
    callHost("showCommon");
}
void LumoSDKManager::onCommon() {
    callHost("onCommon");
}
void LumoSDKManager::onMore() {
    callHost("onMore");
}
void LumoSDKManager::onYinSiZhengCe() {
    callHost("onYinSiZhengCe");
}
void LumoSDKManager::savePrintScreen() {
    callHost("savePrintScreen");
}
void LumoSDKManager::sharePrintScreen() {
    callHost("sharePrintScreen");
}
void LumoSDKManager::sendEmailPrintScreen() {
    callHost("sendEmailPrintScreen");
}

std::optional<std::string> LumoSDKManager::getSDPictures() {
    return engine::Bridge::get().callString(kHostHelperClass, "getSDPictures");
}

bool LumoSDKManager::isRewardVideoLoader() {
    return LumoData::getInstance()->getRewardVideoSuccess();
}

void LumoSDKManager::onRewardVideoSuccess() {
    // Set before the hook runs, because the badges it refreshes pick their picture from this flag.
    LumoData::getInstance()->setRewardVideoSuccess(true);
    run(hooks().videoReady);
}

void LumoSDKManager::onRewardVideoClose() {
    run(hooks().resumeMusic);
    run(hooks().videoClosed);
}

}  // namespace lumo
