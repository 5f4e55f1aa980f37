/*
 * Turns stroke points into shapes and prepares a batch of them for the paint rules. A point
 * becomes a disc and the gap between two points a series of bars, all appended to queue_; joinBars
 * then shortens work_, the list the rules paint from. batchIsPaintable checks the two pictures,
 * and markDirty gathers the touched area into one rectangle. The two free functions keep
 * coordinates and distances in whole numbers that cannot overflow.
 */
#include "paint/LumoDrawImageManager.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace lumo {

namespace {
// Far beyond any canvas, small enough that squares and sums of coordinates and radii stay
// exact in 64-bit integers.
constexpr float kCanvasLimit = 16777216.f;  // 2^24
// A copy bar is 11 pixels thick: centre 20 covers 15 to 25.
constexpr int kCopyBarHalfWidth = 5;
}  // namespace

int32_t truncCanvas(float v) {
    // Casting NaN or a float out of range to an integer is undefined, so these cases leave before
    // the cast. NaN needs its own test, because both comparisons below are false for it.
    if (std::isnan(v))
        return -int32_t(kCanvasLimit);  // nowhere on a canvas
    if (v > kCanvasLimit)
        return int32_t(kCanvasLimit);
    if (v < -kCanvasLimit)
        return -int32_t(kCanvasLimit);
    return static_cast<int32_t>(v);  // truncates towards zero
}

int64_t isqrtFloor(int64_t n) {
    if (n <= 0)
        return 0;
    // The floating-point root of a large n can be off by rounding, so the loops correct it in
    // either direction; 24 gives 4.
    auto h = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (h * h > n)
        --h;
    while ((h + 1) * (h + 1) <= n)
        ++h;
    return h;
}

void LumoDrawImageManager::decodePointVector(const engine::Vec2& p) {
    const float r = static_cast<float>(getRadius());
    queue_.push_back({truncCanvas(p.x - r), truncCanvas(p.x + r), truncCanvas(p.y - r),
                      truncCanvas(p.y + r), truncCanvas(p.x), truncCanvas(p.y), true});
}

void LumoDrawImageManager::decodeLineVector(const engine::Vec2& p, bool horizontal) {
    const float r = static_cast<float>(getRadius());
    // Other draw types get a bar one pixel thick. When it is upright, its left, right and centre
    // columns agree, which LumoDrawCoverManager::joinColumns relies on.
    const float w = getDrawType() == DRAWTYPE::Copy ? float(kCopyBarHalfWidth) : 0.f;
    const float hx = horizontal ? r : w;
    const float hy = horizontal ? w : r;
    queue_.push_back({truncCanvas(p.x - hx), truncCanvas(p.x + hx), truncCanvas(p.y - hy),
                      truncCanvas(p.y + hy), truncCanvas(p.x), truncCanvas(p.y), false});
}

void LumoDrawImageManager::decodeGap(const engine::Vec2& last, const engine::Vec2& p) {
    const float dx = p.x - last.x;
    const float dy = p.y - last.y;
    const int64_t adx = std::llabs(truncCanvas(dx));
    const int64_t ady = std::llabs(truncCanvas(dy));
    // Stepping along the longer axis keeps neighbouring bars at most one pixel apart, so the
    // stroke has no holes. From (10, 10) to (12, 14) there are five bars, at x = 10, 10.5, 11,
    // 11.5 and 12; the starting point gets a bar too.
    if (adx <= ady) {
        // Steep (or no) move: one horizontal bar per pixel row. A move with dy = 0 has
        // no x offset, even when |dx| is below one pixel.
        for (int64_t i = 0; i <= ady; ++i) {
            const float s = static_cast<float>(dy > 0 ? i : -i);
            const float offset = dy != 0.f ? s * dx / dy : 0.f;
            decodeLineVector(engine::Vec2(last.x + offset, last.y + s), true);
        }
    } else {
        const float k = dy / dx;  // |dx| >= 1 here
        for (int64_t i = 0; i <= adx; ++i) {
            const float s = static_cast<float>(dx > 0 ? i : -i);
            decodeLineVector(engine::Vec2(last.x + s, last.y + s * k), false);
        }
    }
}

void LumoDrawImageManager::joinBars(bool overlapping) {
    if (work_.size() < 2)
        return;
    // Whether [a0, a1] and [b0, b1] side by side (or overlapping, when allowed) make one
    // interval.
    const auto joins = [overlapping](int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
        // [0, 4] and [5, 8] join in both modes, [0, 4] and [3, 8] only in this one.
        if (overlapping)
            return b0 <= a1 + 1 && a0 <= b1 + 1;
        return b0 == a1 + 1 || a0 == b1 + 1;
    };
    size_t out = 0;
    for (size_t i = 1; i < work_.size(); ++i) {
        DrawRect& a = work_[out];
        const DrawRect& b = work_[i];
        // Discs stay apart, as two of them do not make a rectangle. Bars must share both edges on
        // the other axis, so that the union covers exactly their pixels. A joined bar keeps the
        // first one's centre, which suits only rules that ignore the centre.
        if (!a.disc && !b.disc) {
            if (a.bottom == b.bottom && a.top == b.top && joins(a.left, a.right, b.left, b.right)) {
                a.left = std::min(a.left, b.left);
                a.right = std::max(a.right, b.right);
                continue;
            }
            if (a.left == b.left && a.right == b.right && joins(a.bottom, a.top, b.bottom, b.top)) {
                a.bottom = std::min(a.bottom, b.bottom);
                a.top = std::max(a.top, b.top);
                continue;
            }
        }
        // Later shapes are compared with this one alone, so the painting order is kept.
        work_[++out] = b;
    }
    work_.resize(out + 1);
}

bool LumoDrawImageManager::batchIsPaintable() {
    const engine::Image* canvas = getInitImage();
    const engine::Image* source = getDrawImage();
    const auto sized = [](const engine::Image* img) {
        // Four bytes a pixel; the product is taken in size_t so that large sizes do not overflow
        // int.
        return img && !img->isEmpty() &&
               img->getDataLen() == size_t(img->getWidth()) * size_t(img->getHeight()) * 4;
    };
    if (sized(canvas) && sized(source) && canvas->getWidth() == source->getWidth() &&
        canvas->getHeight() == source->getHeight())
        return true;
    // The flag keeps a stroke that fails on every batch from filling the log.
    if (!mismatchLogged_) {
        mismatchLogged_ = true;
        const auto describe = [](const engine::Image* img) {
            if (!img)
                return std::string("no picture");
            return "\"" + img->getFilePath() + "\" " + std::to_string(img->getWidth()) + "x" +
                   std::to_string(img->getHeight());
        };
        engine::logError("paint", "canvas " + describe(canvas) + " and source " +
                                      describe(source) +
                                      " are not two decoded pictures of one size; nothing "
                                      "is painted with them");
    }
    return false;
}

void LumoDrawImageManager::markDirty(int firstRow, int lastRow, int firstCol, int lastCol) {
    // Top beyond bottom means nothing is marked yet, so the first rectangle replaces the bounds.
    // Later ones widen them: rows 2..5 and then 8..9 give 2..9, with the untouched rows between
    // included.
    if (dirtyTop_ > dirtyBottom_) {
        dirtyTop_ = firstRow;
        dirtyBottom_ = lastRow;
        dirtyLeft_ = firstCol;
        dirtyRight_ = lastCol;
    } else {
        dirtyTop_ = std::min(dirtyTop_, firstRow);
        dirtyBottom_ = std::max(dirtyBottom_, lastRow);
        dirtyLeft_ = std::min(dirtyLeft_, firstCol);
        dirtyRight_ = std::max(dirtyRight_, lastCol);
    }
    dirty_ = true;
}

}  // namespace lumo
