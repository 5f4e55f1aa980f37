#pragma once
// What the game does when the host's rewarded videos start, become ready and close: the
// music pauses and comes back, the lock badges follow the readiness, the pending locked
// item opens and the store on screen counts the video toward its gate.

namespace lumo {

// Gives those to the host bridge (LumoSDKManager::setRewardVideoHooks). The game's
// registration calls it; calling it again changes nothing.
void installRewardVideoHooks();

}  // namespace lumo
