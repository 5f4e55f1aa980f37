#pragma once
// The state of the paint engine and its brush shapes. The engine is one object,
// LumoDrawManager, built as a chain in which each class adds one painting rule:
//
//     LumoDrawImageManager (node) <- LumoDrawClearManager <- LumoDrawCoverManager
//         <- LumoDrawCopyManager <- LumoDrawManager
//
// A tool registers a canvas picture (the one a face sprite shows) and a source picture of
// the same size (what the canvas turns into where it is painted), then feeds finger
// positions. Touch calls only queue integer shapes; the 0.05 s tick applies them to the
// canvas pixels and uploads the rows that changed into the canvas texture.
//
// Canvas coordinates: pixels of the picture, x to the right, y up from the sprite's bottom
// edge (picture rows run from the top, so pixel (x, y) is row height - 1 - y).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace lumo {

// Which rule paints a covered pixel (canvas value c, source value s, per RGBA channel).
enum class DRAWTYPE : int {
    Copy = 0,   // c becomes s
    Cover = 1,  // c (1 - a) + s a, a = (R - d) / R with d the distance to the centre
    Clear = 2,  // c 0.6 + s 0.4: each pass moves 40 % of the way towards the source
};

// One brush shape in canvas pixels; bounds inclusive.
struct DrawRect {
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t top = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    bool disc = false;  // the disc of radius R around the centre, else the whole rectangle
    // Set by the engine on a run of one-pixel-wide bars it joined for the cover rule:
    // every pixel's distance is its row's distance from the centre row.
    bool columnRun = false;
};

// A decoded picture by file name. The canvas entries also own the texture that shows them
// (made on the first upload), so painting writes into it without touching the shared
// texture of the picture file that other sprites may show.
struct DrawImageIcon {
    std::string name;
    engine::RefPtr<engine::Image> image;
    engine::RefPtr<engine::Texture> texture;  // canvas entries only; null until uploaded
    bool fullUpload = true;                   // the whole picture must go up next time
};

class LumoDrawImageManager : public engine::Node {
public:
    virtual engine::Image* getInitImage() const { return initImage_.get(); }
    virtual void setInitImage(engine::Image* image) { initImage_ = image; }
    virtual engine::Image* getDrawImage() const { return drawImage_.get(); }
    virtual void setDrawImage(engine::Image* image) { drawImage_ = image; }
    virtual engine::Image* getRangeImage() const { return rangeImage_.get(); }
    virtual void setRangeImage(engine::Image* image) { rangeImage_ = image; }
    virtual bool getIsAuto() const { return isAuto_; }
    virtual void setIsAuto(bool v) { isAuto_ = v; }
    virtual int getRadius() const { return radius_; }
    virtual void setRadius(int r) { radius_ = r; }
    virtual DRAWTYPE getDrawType() const { return drawType_; }
    virtual void setDrawType(DRAWTYPE t) { drawType_ = t; }

    // Queues a disc of radius R at p (canvas coordinates).
    void decodePointVector(const engine::Vec2& p);
    // Queues a bar of length 2R centred on p: across x when horizontal, else across y;
    // 11 pixels thick for the copy rule, 1 pixel otherwise.
    void decodeLineVector(const engine::Vec2& p, bool horizontal);
    // Fills the segment from the last point to p with bars, one pixel step at a time along
    // the longer axis.
    void decodeGap(const engine::Vec2& last, const engine::Vec2& p);

    [[nodiscard]] const std::vector<DrawRect>& getShapeQueue() const { return queue_; }
    [[nodiscard]] bool getTextureDirty() const { return dirty_; }

    [[nodiscard]] const char* typeName() const override { return "LumoDrawManager"; }

protected:
    LumoDrawImageManager() = default;

    // Whether the current batch may be painted: canvas and source both decoded RGBA
    // pictures of one size. Logs the two file names once per stroke when not.
    bool batchIsPaintable();
    // Marks the canvas rows [first, last] (picture rows) and columns as changed.
    void markDirty(int firstRow, int lastRow, int firstCol, int lastCol);
    // Joins runs of bars in the batch that tile a rectangle: consecutive bars of the same
    // height side by side (or of the same width one above the other) become one shape.
    // Every pixel then still gets the rule once per shape that covered it, in queue
    // order, as long as joined bars did not overlap; `overlapping` also joins bars that
    // overlap, which is exact only for a rule that gives the same result however often it
    // is applied (copy).
    void joinBars(bool overlapping);
    // Applies the batch with one rule: clears the dirty flag, then hands every covered row
    // span of every shape, in order, to kernel(shape, y, x0, x1, canvasRow, sourceRow),
    // the two pointers at pixel x0. Spans of one shape are disjoint, so any order of the
    // pixels inside a shape gives the same bytes as a pixel-by-pixel walk.
    template <class Kernel>
    void applyBatch(Kernel&& kernel);

    std::vector<DrawRect> queue_;  // queued by the touch calls, not yet applied
    std::vector<DrawRect> work_;   // the batch of the current tick; empty between ticks
    std::vector<DrawImageIcon> canvases_;  // kept for the whole run
    std::vector<DrawImageIcon> sources_;   // emptied when a stroke has been released
    bool dirty_ = false;
    // Changed area of the last batch, picture rows and columns, inclusive; empty when
    // dirtyTop_ > dirtyBottom_.
    int dirtyTop_ = 0, dirtyBottom_ = -1, dirtyLeft_ = 0, dirtyRight_ = -1;
    bool mismatchLogged_ = false;

private:
    engine::RefPtr<engine::Image> initImage_;
    engine::RefPtr<engine::Image> drawImage_;
    engine::RefPtr<engine::Image> rangeImage_;
    bool isAuto_ = false;
    int radius_ = 0;
    DRAWTYPE drawType_ = DRAWTYPE::Copy;
};

// Integer part of a canvas coordinate (truncation towards zero), held inside a range where
// every sum and square the rules form stays exact in 64 bits.
int32_t truncCanvas(float v);

// The pixels of `shape` inside a width x height canvas, one row span at a time:
// fn(y, x0, x1) with x0 <= x1 inclusive, rows bottom to top. A disc keeps the pixels whose
// squared distance from its centre is below radius squared.
template <class Fn>
void forEachSpan(const DrawRect& shape, int radius, int width, int height, Fn&& fn);

// Largest h with h * h <= n (n >= 0).
int64_t isqrtFloor(int64_t n);

template <class Fn>
void forEachSpan(const DrawRect& shape, int radius, int width, int height, Fn&& fn) {
    const int64_t y0 = std::max<int64_t>(shape.bottom, 0);
    const int64_t y1 = std::min<int64_t>(shape.top, int64_t(height) - 1);
    const int64_t boxX0 = std::max<int64_t>(shape.left, 0);
    const int64_t boxX1 = std::min<int64_t>(shape.right, int64_t(width) - 1);
    if (boxX0 > boxX1)
        return;
    const int64_t r2 = int64_t(radius) * radius;
    for (int64_t y = y0; y <= y1; ++y) {
        int64_t x0 = boxX0, x1 = boxX1;
        if (shape.disc) {
            // (x - cx)^2 < r2 - dy^2, i.e. |x - cx| <= isqrt(r2 - dy^2 - 1).
            const int64_t dy = y - shape.centreY;
            const int64_t room = r2 - dy * dy - 1;
            if (room < 0)
                continue;
            const int64_t half = isqrtFloor(room);
            x0 = std::max<int64_t>(x0, shape.centreX - half);
            x1 = std::min<int64_t>(x1, shape.centreX + half);
            if (x0 > x1)
                continue;
        }
        fn(int(y), int(x0), int(x1));
    }
}

template <class Kernel>
void LumoDrawImageManager::applyBatch(Kernel&& kernel) {
    dirty_ = false;
    dirtyTop_ = 0;
    dirtyBottom_ = -1;
    if (work_.empty() || !batchIsPaintable())
        return;
    engine::Image* canvas = getInitImage();
    const engine::Image* source = getDrawImage();
    const int w = canvas->getWidth(), h = canvas->getHeight();
    uint8_t* dst = canvas->getData();
    const uint8_t* src = source->getData();
    for (const DrawRect& shape : work_) {
        int rowMin = h, rowMax = -1, colMin = w, colMax = -1;
        forEachSpan(shape, getRadius(), w, h, [&](int y, int x0, int x1) {
            const int row = h - 1 - y;
            const size_t at = (size_t(row) * size_t(w) + size_t(x0)) * 4;
            kernel(shape, y, x0, x1, dst + at, src + at);
            rowMin = std::min(rowMin, row);
            rowMax = std::max(rowMax, row);
            colMin = std::min(colMin, x0);
            colMax = std::max(colMax, x1);
        });
        if (rowMin <= rowMax)
            markDirty(rowMin, rowMax, colMin, colMax);
    }
}

}  // namespace lumo
