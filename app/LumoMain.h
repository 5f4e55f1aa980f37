#pragma once
// The start-up routine: search folders, the stored progress (read once), and the one scene
// with its five layers, bottom to top: background, main, button bar, UI, effects.

namespace lumo {

class LumoMain {
public:
    void onRun();

    // Drops the scene, the layers and every singleton's state back to a fresh launch, the
    // settings store, audio and host bridge untouched. For tests and hosts that start over.
    static void shutdown();
};

}  // namespace lumo
