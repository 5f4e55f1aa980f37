/*
 * Passes the game's requests to the host by method name and takes in two notices about rewarded
 * videos. The ready flag in LumoData links them: onRewardVideoSuccess() sets it,
 * isRewardVideoLoader() reads it and showRewardVideo() clears it, so one notice is good for one
 * showing. Music stopped for a video comes back when the video closes.
 */
#include "economy/LumoSDKManager.h"

#include "app/GameEntry.h"
#include "app/LumoSoundManager.h"
#include "economy/LumoLockManager.h"
#include "economy/MiniStoreView.h"
#include "engine/bridge/Bridge.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
// Drops the bridge's answer; showRewardVideo() calls the bridge itself because its caller needs
// that answer.
void callHost(const char* method) {
    engine::Bridge::get().callVoid(kHostHelperClass, method);
}
}  // namespace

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

// The music and the flag change before the call and stay changed when it returns false; the caller
// then has to start the music again, as LumoLockManager does.
bool LumoSDKManager::showRewardVideo() {
    LumoSoundManager::getInstance()->onStopBgSoundAD();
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
    LumoData::getInstance()->setRewardVideoSuccess(true);
    LumoLockManager::getInstance()->changeLockIcon();
}

void LumoSDKManager::onRewardVideoClose() {
    LumoSoundManager::getInstance()->onPlayBgSoundAD();
    LumoLockManager::getInstance()->onRewardVideoClose();
    // A gate on stage counts the video even when it was played to open a locked item. The cast
    // gives null when no gate is registered.
    if (auto* store = dynamic_cast<MiniStoreView*>(LumoData::getInstance()->getRewardVideoStepView()))
        store->onRewardVideoCloseCallBack();
}

}  // namespace lumo
