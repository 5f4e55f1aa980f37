#pragma once
// Host notifications (a rewarded video is ready, it was closed) arrive on whatever thread
// the host uses. The game runs on the main thread only, so they are handed over here.

#include <functional>

namespace engine {

// Thread-safe: fn runs on the main thread at the start of the next frame (the director's
// queue), never inside this call.
void postToMainThread(std::function<void()> fn);

}  // namespace engine
