#pragma once
// The eyes of a spa character: lids that blink for ever and eyes that can be held shut.

#include <functional>

#include "engine/scene/Node.h"

namespace lumo::spa {

inline constexpr float kBlinkOpen = 1.8f;  // seconds the eyes stay open
inline constexpr float kBlinkShut = 0.1f;  // seconds a blink lasts

// Hides the lids, then shows them for a blink after every `openSeconds` (1.9 s from blink
// to blink by default); after a blink they hide again unless `heldShut()` says the eyes are
// held shut. Null lids: nothing.
void blinkForever(engine::Node* lids, std::function<bool()> heldShut,
                  float openSeconds = kBlinkOpen);
// Lids shown and eyes hidden (close), or the other way round; either may be null.
void shutEyes(engine::Node* lids, engine::Node* eyes, bool close);

}  // namespace lumo::spa
