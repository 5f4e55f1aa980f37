#pragma once
// The phone's Java side as the game sees it: the class whose static methods the game calls.

namespace lumo {

// The phone's Java helper class whose static methods the game calls (JNI class name), and
// the Java package of ADRewardVideoManager ("org.lumo.salon").
inline constexpr const char* kHostHelperClass = "org/lumo/salon/HostHelper";

}  // namespace lumo
