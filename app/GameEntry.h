#pragma once
// What the hosts (the desktop window, the headless runner, the JNI library) call into the
// game, and what play scripts may read of it. Everything here runs on the main thread,
// except the two notify functions, which may be called from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "bridge/HostHelper.h"  // kHostHelperClass, for the hosts

namespace lumo {

// The application delegate: the engine's host calls these three at launch, when the app
// goes to the background and when it comes back.
class AppDelegate {
public:
    // Colour, depth and stencil bits the game asks of the host's GL context.
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    static GLContextAttrs glContextAttrs();

    // Builds the scene and shows the first screen. Returns true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

// The host reports a rewarded video ready / closed. Thread-safe: the game's handlers run on
// the main thread at the start of the next frame.
void notifyRewardVideoReady();
void notifyRewardVideoClosed();

// Read-only views for play scripts; nullopt while there is no game state.
namespace probe {
std::optional<int> currentScene();
std::optional<int> coins();
// A property of the look record by its accessor name without "get" ("TouFa", "CoinNum",
// "RewardVideoSuccess"): integers in decimal, flags as true/false; nullopt for unknown names.
std::optional<std::string> data(std::string_view property);
}  // namespace probe

}  // namespace lumo
