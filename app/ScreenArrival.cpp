/*
 * Carries out a screen's table line as calls to the ad, sound and effect singletons, with one flag
 * in LumoData choosing between music and interstitial.
 */
#include "app/ScreenArrival.h"

#include "app/LumoEffectLayer.h"
#include "app/LumoSoundManager.h"
#include "app/ScreenTable.h"
#include "bridge/LumoSDKManager.h"
#include "state/LumoData.h"

namespace lumo {

namespace {

void showInterstitial(Interstitial kind) {
    switch (kind) {
        case Interstitial::ChartBoost:
            LumoSDKManager::showCBInterstial();
            break;
        case Interstitial::AdMob:
            LumoSDKManager::showAmobInterstial();
            break;
        case Interstitial::None:
            break;
    }
}

}  // namespace

void arriveAt(const ScreenDescriptor& screen) {
    if (screen.banner)
        LumoSDKManager::showBanner();
    if (!screen.music.empty()) {
        LumoData* data = LumoData::getInstance();
        // False here means no screen with music has set the flag yet: that visit gets music and no
        // ad, the next one the ad alone.
        if (!data->getFirstHome()) {
            LumoSoundManager::getInstance()->onPlayBgSound(screen.music);
        } else {
            showInterstitial(screen.interstitial);
        }
        data->setFirstHome(true);
    } else {
        showInterstitial(screen.interstitial);
    }
    // Stars are only switched on here; a screen without them leaves the effect layer's setting as
    // it was.
    if (screen.screenStar) {
        if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
            effects->setIsScreenStar(true);
    }
}

}  // namespace lumo
