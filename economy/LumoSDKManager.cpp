#include "economy/LumoSDKManager.h"

#include "app/GameEntry.h"
#include "app/LumoSoundManager.h"
#include "engine/bridge/Bridge.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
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

void LumoSDKManager::showRewardVideo() {
    LumoSoundManager::getInstance()->onStopBgSoundAD();
    LumoData::getInstance()->setRewardVideoSuccess(false);
    callHost("showRewardVideoJNI");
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
    // The lock badges switch to the video picture here once the item locks exist.
}

void LumoSDKManager::onRewardVideoClose() {
    LumoSoundManager::getInstance()->onPlayBgSoundAD();
    // The lock manager (pending item) and the open store panel (step gate) are credited here
    // once they exist.
}

}  // namespace lumo
