// The native side of the phone's Java shell. The Java package is "org.lumo.salon": the
// helper class whose static methods the game calls is org.lumo.salon.HostHelper
// (kHostHelperClass), and the rewarded-video notifications come from the static native
// methods of org.lumo.salon.ADRewardVideoManager:
//
//     package org.lumo.salon;
//     public class ADRewardVideoManager {
//         public static native void onRewardVideoSuccess();
//         public static native void onRewardVideoClose();
//     }
//
// Both notifications may arrive on any Java thread; they are queued onto the game's main
// thread and run at the start of its next frame.

#include "host/jni/JniEntry.h"

#include <jni.h>

#include <memory>

#include "app/GameEntry.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/jni/JniBridge.h"
#include "engine/core/Log.h"

namespace lumo {

namespace {
std::unique_ptr<AppDelegate> gDelegate;
}

AppDelegate* jniAppDelegate() {
    return gDelegate.get();
}

}  // namespace lumo

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::logDebug("main", "JNI_OnLoad");
    // The host's Java side answers the game's requests.
    engine::Bridge::install(std::make_unique<engine::JniBridge>(vm));
    lumo::gDelegate = std::make_unique<lumo::AppDelegate>();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_lumo_salon_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*,
                                                                                     jclass) {
    lumo::notifyRewardVideoReady();
}

JNIEXPORT void JNICALL Java_org_lumo_salon_ADRewardVideoManager_onRewardVideoClose(JNIEnv*,
                                                                                   jclass) {
    lumo::notifyRewardVideoClosed();
}

}  // extern "C"
