#pragma once
// What the spa screens share about their layers: the opacity convention and walking a
// container's children.
//
//   255  shown;
//   254  just used or taken away: no longer counts as shown while it fades;
//   2    just revealed by a tool, fading in;
//   1    invisible, yet found by the hit tests, so a tool passing over it can reveal it.

#include <cstdint>

#include "engine/scene/Node.h"

namespace lumo {

inline constexpr uint8_t kSpaShown = 255;
inline constexpr uint8_t kSpaUsed = 254;
inline constexpr uint8_t kSpaRevealed = 2;
inline constexpr uint8_t kSpaHidden = 1;

// Calls fn(child) for every child of `parent` (null: nothing). fn may not add or remove
// children of `parent`.
template <class Fn>
void forEachChild(engine::Node* parent, Fn&& fn) {
    if (!parent)
        return;
    for (engine::Node* child : parent->getChildren())
        fn(child);
}

}  // namespace lumo
