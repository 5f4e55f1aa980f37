#pragma once
// The prince's steps are gated by the store: entering such a screen opens its step (the
// trophy and the next map step) at once when its map step is bought, and otherwise shows
// the store's gate, whose payment opens the step and, a second later, throws a sparkle with
// a chime in the middle of the window.

#include <functional>
#include <string_view>

#include "app/LumoScreenManager.h"

namespace engine {
class Node;
}

namespace lumo {

inline constexpr float kGateCheerDelay = 1.0f;  // seconds from paying to the sparkle
inline constexpr std::string_view kGateCheerSound = "lingling.mp3";

// Runs `openStep` now when `scene` has no gate or its step is bought; else adds the gate to
// `screen` (it runs `openStep` when paid, and the cheer of `particles` on `screen`).
void openStepOrGate(engine::Node* screen, CURRENTSCENE scene, std::string_view particles,
                    const std::function<void()>& openStep);

}  // namespace lumo
