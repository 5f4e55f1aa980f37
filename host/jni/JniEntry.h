#pragma once
// The game as a library inside a Java VM: the native entry (JNI_OnLoad) and the exports of
// org.lumo.salon.ADRewardVideoManager are in JniEntry.cpp. This header is for programs
// that drive the library themselves (the JVM test's frame stepper).

namespace lumo {

class AppDelegate;

// The application delegate created by JNI_OnLoad; null before the library was loaded by a VM.
AppDelegate* jniAppDelegate();

}  // namespace lumo
