/*
 * Connects the host's rewarded-video events to the sound, lock and store code through four
 * callbacks. They capture nothing and look up the managers when they run.
 */
#include "economy/RewardVideoHooks.h"

#include "app/LumoSoundManager.h"
#include "bridge/LumoSDKManager.h"
#include "locks/LumoLockManager.h"
#include "economy/MiniStoreView.h"
#include "state/LumoData.h"

namespace lumo {

void installRewardVideoHooks() {
    LumoSDKManager::RewardVideoHooks hooks;
    hooks.pauseMusic = [] { LumoSoundManager::getInstance()->onStopBgSoundAD(); };
    hooks.resumeMusic = [] { LumoSoundManager::getInstance()->onPlayBgSoundAD(); };
    hooks.videoReady = [] { LumoLockManager::getInstance()->changeLockIcon(); };
    hooks.videoClosed = [] {
        LumoLockManager::getInstance()->onRewardVideoClose();
        // With no gate registered the cast gives null, and the video is then counted for no gate.
        if (auto* store =
                dynamic_cast<MiniStoreView*>(LumoData::getInstance()->getRewardVideoStepView()))
            store->onRewardVideoCloseCallBack();
    };
    LumoSDKManager::setRewardVideoHooks(std::move(hooks));
}

}  // namespace lumo
