// Test-only native entry of org.lumo.salon.test.GameDriver: launches the game inside the VM
// through the delegate JNI_OnLoad made, and steps frames of exactly 1/60 s.
#include <jni.h>

#include <string>

#include "app/GameEntry.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Director.h"
#include "host/jni/JniEntry.h"

extern "C" {

// Answers false when there is no delegate or the launch fails. The asset root and frame size are
// set first, so they are in place when launching starts. A null asset root keeps the one already
// set.
JNIEXPORT jboolean JNICALL Java_org_lumo_salon_test_GameDriver_start(JNIEnv* env, jclass,
                                                                     jint width, jint height,
                                                                     jstring assetRoot) {
    lumo::AppDelegate* app = lumo::jniAppDelegate();
    if (!app)
        return JNI_FALSE;
    if (assetRoot) {
        const char* root = env->GetStringUTFChars(assetRoot, nullptr);
        if (root) {
            engine::FileUtils::getInstance().setAssetRoot(root);
            // The characters belong to the VM and must be released once setAssetRoot() has
            // returned.
            env->ReleaseStringUTFChars(assetRoot, root);
        }
    }
    engine::Director::getInstance()->setFrameSize(
        engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

// Game time depends only on the number of frames, not on real time: 60 frames make one second.
// Zero or fewer do nothing.
JNIEXPORT void JNICALL Java_org_lumo_salon_test_GameDriver_step(JNIEnv*, jclass, jint frames) {
    for (jint i = 0; i < frames; ++i)
        engine::Director::getInstance()->tick(1.0f / 60);
}

// Missing game state becomes 0, since a jint cannot be empty.
JNIEXPORT jint JNICALL Java_org_lumo_salon_test_GameDriver_currentScene(JNIEnv*, jclass) {
    return lumo::probe::currentScene().value_or(0);
}

// Only the exact text "true" counts; a missing property reads as not ready.
JNIEXPORT jboolean JNICALL Java_org_lumo_salon_test_GameDriver_rewardVideoReady(JNIEnv*, jclass) {
    return lumo::probe::data("RewardVideoSuccess").value_or("false") == "true" ? JNI_TRUE
                                                                               : JNI_FALSE;
}

}  // extern "C"
