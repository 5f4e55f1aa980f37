#pragma once
// The clear rule: every pass moves a covered pixel 40 % of the way towards the source,
// c 0.6 + s 0.4 in floating point, truncated. Washing and wiping tools use it.

#include "paint/LumoDrawImageManager.h"

namespace lumo {

class LumoDrawClearManager : public LumoDrawImageManager {
public:
    // Applies the current batch with the clear rule.
    void drawClearData();
    // One pass of the rule on canvas pixel (x, y); nothing outside the canvas.
    void onDrawClearImage(int x, int y);

    // The rule on one channel value.
    [[nodiscard]] static uint8_t clearChannel(uint8_t c, uint8_t s);

protected:
    LumoDrawClearManager() = default;
};

}  // namespace lumo
