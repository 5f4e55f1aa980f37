#pragma once
// The copy rule: a covered pixel takes the source's value. Make-up brushes and pencils and
// the spa tools that put something on use it.

#include "paint/LumoDrawCoverManager.h"

namespace lumo {

class LumoDrawCopyManager : public LumoDrawCoverManager {
public:
    // Applies the current batch with the copy rule.
    void drawCopyData();
    // Copies source pixel (x, y) onto the canvas; nothing outside the canvas.
    void onDrawCopyImage(int x, int y);

protected:
    LumoDrawCopyManager() = default;
};

}  // namespace lumo
