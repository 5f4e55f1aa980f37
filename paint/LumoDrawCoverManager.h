#pragma once
// The cover rule: c (1 - a) + s a with a = (R - d) / R, d the pixel's distance from the
// shape's centre truncated to an integer: full strength at the centre, nothing at the rim.

#include <vector>

#include "paint/LumoDrawClearManager.h"

namespace lumo {

class LumoDrawCoverManager : public LumoDrawClearManager {
public:
    // Applies the current batch with the cover rule.
    void drawCoverData();
    // The rule on canvas pixel (x, y) for a shape (its centre gives d).
    void onDrawCoverImage(const DrawRect& shape, int x, int y);

    // a for radius R and distance d; 0 (the pixel keeps its value) when R is not positive.
    [[nodiscard]] static float coverStrength(int radius, int64_t distance);
    [[nodiscard]] static uint8_t coverChannel(uint8_t c, uint8_t s, float a);

protected:
    LumoDrawCoverManager() = default;

private:
    // Strength and 1 - strength of every offset (dx, |dy|) within the radius, four copies
    // per pixel (one per channel), row |dy| after row: the rule's inner loop then reads
    // them in a line. Built for one radius and kept while the radius stays.
    void buildCoverTable(int radius);
    // Joins consecutive one-pixel-wide bars side by side on one centre row into runs;
    // each pixel keeps its own bar's distance (straight up or down from its centre).
    void joinColumns();
    bool coverTableUsable(int radius) const;

    int tableRadius_ = 0;
    std::vector<float> tableStrength_;
    std::vector<float> tableKeep_;
};

}  // namespace lumo
