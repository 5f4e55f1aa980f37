/*
 * Blends the source into the canvas with a strength that falls with the distance from a shape's
 * centre. drawCoverData first merges the batch's thin upright bars, then paints each row span in
 * one of three ways: with a single strength for a merged run, from a precomputed table for offsets
 * within the radius, or by walking along the row and tracking the distance. The table stays with
 * the object and is rebuilt when another radius needs it. The single-pixel method works out its
 * strength directly.
 */
#include "paint/LumoDrawCoverManager.h"

#include <vector>

#include "paint/PixelAccess.h"
#include "paint/RuleKernels.h"

namespace lumo {

// The result is not clamped: with radius 8, distance 6 gives 0.25 and distance 10 gives -0.25, so
// callers must expect a negative strength beyond the rim.
float LumoDrawCoverManager::coverStrength(int radius, int64_t distance) {
    if (radius <= 0)
        return 0.f;
    return float(int64_t(radius) - distance) / float(radius);
}

uint8_t LumoDrawCoverManager::coverChannel(uint8_t c, uint8_t s, float a) {
    return truncToByte(float(c) * (1.f - a) + float(s) * a);
}

namespace {
// Radii up to this get a table (about 2 MB at the limit); larger ones walk the distance.
constexpr int kTableRadiusLimit = 128;
}  // namespace

bool LumoDrawCoverManager::coverTableUsable(int radius) const {
    return radius > 0 && radius <= kTableRadiusLimit;
}

void LumoDrawCoverManager::buildCoverTable(int radius) {
    if (tableRadius_ == radius && !tableStrength_.empty())
        return;
    tableRadius_ = radius;
    // Counts floats, one for each image byte of a row, so a span's entries line up with its
    // pixels. Radius 2 gives 3 rows of 20 floats; dx = -1 with |dy| = 1 starts at 20 + 4 = 24 and
    // has strength 0.5.
    const size_t rowBytes = size_t(2 * radius + 1) * 4;
    tableStrength_.assign(rowBytes * size_t(radius + 1), 0.f);
    tableKeep_.assign(tableStrength_.size(), 0.f);
    for (int64_t ady = 0; ady <= radius; ++ady) {
        for (int64_t dx = -radius; dx <= radius; ++dx) {
            // The table is rectangular, so its corners lie beyond the radius: at radius 10 the
            // corner's distance is 14 and its strength -0.4. This is why drawCoverData keeps the
            // in-range span kernel for discs.
            const float a = coverStrength(radius, isqrtFloor(dx * dx + ady * ady));
            const size_t at = size_t(ady) * rowBytes + size_t(dx + radius) * 4;
            for (size_t i = 0; i < 4; ++i) {
                tableStrength_[at + i] = a;
                tableKeep_[at + i] = 1.f - a;
            }
        }
    }
}

void LumoDrawCoverManager::joinColumns() {
    // An empty batch has to leave here, because the resize at the end would give it one shape.
    if (work_.size() < 2)
        return;
    const auto column = [](const DrawRect& r) {
        return !r.disc && r.left == r.right && r.left == r.centreX;
    };
    size_t out = 0;
    for (size_t i = 1; i < work_.size(); ++i) {
        DrawRect& a = work_[out];
        const DrawRect& b = work_[i];
        // Bars on columns 7, 8 and 9 become one run 7..9, whichever way the stroke went. The
        // columnRun test comes first because a joined shape no longer passes as one pixel wide.
        // The same column twice is not joined, so it is blended twice.
        if ((a.columnRun || column(a)) && column(b) && a.bottom == b.bottom && a.top == b.top &&
            a.centreY == b.centreY && (b.left == a.right + 1 || b.right + 1 == a.left)) {
            a.left = std::min(a.left, b.left);
            a.right = std::max(a.right, b.right);
            a.columnRun = true;
            continue;
        }
        work_[++out] = b;
    }
    work_.resize(out + 1);
}

void LumoDrawCoverManager::drawCoverData() {
    joinColumns();
    const int radius = getRadius();
    const bool table = coverTableUsable(radius);
    if (table)
        buildCoverTable(radius);
    const size_t rowBytes = size_t(2 * int64_t(radius) + 1) * 4;
    // Offsets outside the table (shapes wider than their radius): the distance is walked
    // along the row without a square root, and strengths are kept by distance.
    std::vector<float> strength, keep;
    const auto grow = [&](int64_t d) {
        for (size_t i = strength.size(); i <= size_t(d); ++i) {
            strength.push_back(coverStrength(radius, int64_t(i)));
            keep.push_back(1.f - strength.back());
        }
    };
    applyBatch([&](const DrawRect& shape, int y, int x0, int x1, uint8_t* dst,
                   const uint8_t* src) {
        const int64_t dy = int64_t(y) - shape.centreY;
        const int64_t ady = dy < 0 ? -dy : dy;
        int64_t dx = int64_t(x0) - shape.centreX;
        // Only dy counts in a run, as every pixel lies straight above or below its own bar's
        // centre; centreX is still that of the first bar.
        if (shape.columnRun) {
            const bool listed = table && ady <= radius;
            // Points at the dx = 0 entry of the row. It may lie outside the table, so it is used
            // only when listed is true.
            const size_t at = size_t(ady) * rowBytes + size_t(radius) * 4;
            const float a = listed ? tableStrength_[at] : coverStrength(radius, ady);
            const float k = listed ? tableKeep_[at] : 1.f - a;
            if (listed)  // no farther than the radius: 0 <= a <= 1
                coverUniformInRange(dst, src, a, k, size_t(x1 - x0 + 1) * 4);
            else
                coverUniform(dst, src, a, k, size_t(x1 - x0 + 1) * 4);
            return;
        }
        // The whole span must fit: one end outside the table sends all of it to the walk below.
        if (table && ady <= radius && dx >= -radius && int64_t(x1) - shape.centreX <= radius) {
            const size_t at = size_t(ady) * rowBytes + size_t(dx + radius) * 4;
            const size_t bytes = size_t(x1 - x0 + 1) * 4;
            if (bytes == 4)
                coverPixel(dst, src, tableStrength_[at], tableKeep_[at]);
            else if (shape.disc)  // every pixel of a disc is nearer than the radius
                coverSpanInRange(dst, src, &tableStrength_[at], &tableKeep_[at], bytes);
            else
                coverSpan(dst, src, &tableStrength_[at], &tableKeep_[at], bytes);
            return;
        }
        int64_t n = dx * dx + dy * dy;
        int64_t d = isqrtFloor(n);
        for (int x = x0; x <= x1; ++x, ++dx, dst += 4, src += 4) {
            // d = floor(sqrt(dx^2 + dy^2)): n changes by 2 dx + 1 per step, d by a little.
            while (d * d > n)
                --d;
            while ((d + 1) * (d + 1) <= n)
                ++d;
            // The lists are filled in order up to d, so that the index is the distance.
            if (size_t(d) >= strength.size())
                grow(d);
            coverPixel(dst, src, strength[size_t(d)], keep[size_t(d)]);
            // Uses dx before the loop advances it: from dx = 3, dy = 4, n goes from 25 to 32 and d
            // stays 5.
            n += 2 * dx + 1;
        }
    });
}

void LumoDrawCoverManager::onDrawCoverImage(const DrawRect& shape, int x, int y) {
    PixelPair p = pixelAt(getInitImage(), getDrawImage(), x, y);
    if (!p.canvas)
        return;
    const int64_t dx = int64_t(x) - shape.centreX, dy = int64_t(y) - shape.centreY;
    const float a = coverStrength(getRadius(), isqrtFloor(dx * dx + dy * dy));
    for (int i = 0; i < 4; ++i)
        p.canvas[i] = coverChannel(p.canvas[i], p.source[i], a);
    markDirty(p.row, p.row, x, x);
}

}  // namespace lumo
