#pragma once
// The compositor's drawing context: a target picture (the frame buffer or a render
// texture), the clip, and the list of what is drawn into it this pass.
//
// Spaces: callers speak window space (pixels, origin bottom left, y up). The target's rows
// run from the top, so window y = 0 is the target's bottom row. Texture rectangles are in
// texture pixels with the origin at the top left (as atlases give them).
//
// Drawing is recorded by the draw calls and carried out by flush(), which may split the
// target into horizontal bands done on several threads; the result is the same bytes
// whatever the number of threads.
//
// Changes only: flushChanges() compares what a pass draws with what the previous pass over
// the same target drew (each draw's picture, transform, tint, opacity, blend and place) and
// redraws only the parts of the target where the two differ, leaving the rest as it is.
// Where every draw covering a pixel is the same, in the same order, that pixel comes out the
// same, so the result is the same bytes as drawing everything.
//
// Placement: the linear part of a transform (scale, rotation, flip) is honoured exactly
// (up to 1/65536), with bilinear filtering; the translation is rounded to whole target
// pixels, so a picture that only moves is reused from the transformed-picture cache and
// copied with pixman's untransformed fast path.

#include <pixman.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"
#include "engine/render/TransformCache.h"

namespace engine {

class DrawBackend;
class Texture;
class ThreadPool;

// What a draw call should do with the transformed picture it makes.
enum class DrawHint {
    Cached,     // keep it: the same picture at the same scale and rotation comes again
    Transient,  // changes every frame (particles, streaks): draw straight from the texture
};

// A rectangle of target pixels, origin at the top left, rows down, half-open.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    [[nodiscard]] int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

class Renderer {
public:
    // One draw of a pass, as flushChanges compares it: two draws with equal signatures put
    // the same pixels in the same place. Fields a kind of draw does not use stay zero.
    struct Signature {
        uint32_t path = 0;     // how the pixels are made (copy, placed, cached, fill, ...)
        uint32_t kind = 0;     // composite, clear or triangles
        uint32_t op = 0;       // the pixman operator
        uint32_t opacity = 0;  // of a picture (255 opaque)
        uint64_t texture = 0, version = 0;     // the picture's texture (id, version)
        PixelBox texRect;                      // its rectangle, texture pixels (x0, y0, x1, y1)
        int32_t a = 0, b = 0, c = 0, d = 0;    // the linear part, 16.16: x' = a x + c y
        int32_t tx = 0, ty = 0;                // the whole-pixel translation
        uint64_t color = 0;                    // tint (r, g, b) or fill colour (a, r, g, b)
        std::array<int32_t, 12> corners{};     // a solid quadrilateral's two triangles, 16.16
        PixelBox dst;                          // the clipped rectangle drawn, target pixels
        int32_t srcX = 0, srcY = 0;            // the source pixel under dst's corner
        bool operator==(const Signature&) const = default;
    };
    struct PassRecord {
        std::vector<Signature> drawn;  // in drawing order
        std::vector<PixelBox> where;   // each draw's clipped rectangle
        int width = 0, height = 0;
        bool valid = false;  // false: nothing known, the next pass draws everything
    };

    // target: premultiplied a8r8g8b8 (not owned, must outlive the renderer). cache: shared
    // transformed pictures (not owned; null disables caching). pool: optional bands.
    Renderer(pixman_image_t* target, TransformCache* cache, ThreadPool* pool = nullptr);
    // A pass over a backend's own frame of that size: every draw goes to the backend.
    Renderer(DrawBackend* backend, int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] pixman_image_t* target() const { return target_; }

    // Fills the whole target (ignoring the clip) with a colour (straight alpha).
    void clear(Color4B color);

    // Draws the sub-rectangle texRect of tex (texture pixels, top-left origin). Its local
    // space has (0, 0) at the rectangle's bottom-left corner and (w, h) at the top-right,
    // y up; toWindow maps local space to window space (a node's world transform).
    // opacity multiplies the picture's alpha; color multiplies its colour channels.
    void drawTexture(const Texture* tex, const Rect& texRect, const AffineTransform& toWindow,
                     uint8_t opacity = 255, Color3B color = Color3B::white(),
                     BlendMode blend = BlendMode::Normal, DrawHint hint = DrawHint::Cached);
    // The whole texture.
    void drawTexture(const Texture* tex, const AffineTransform& toWindow, uint8_t opacity = 255,
                     Color3B color = Color3B::white(), BlendMode blend = BlendMode::Normal,
                     DrawHint hint = DrawHint::Cached);
    // A solid rectangle (local space as above, size given) in a straight-alpha colour.
    void fillRect(const Size& size, const AffineTransform& toWindow, Color4B color,
                  BlendMode blend = BlendMode::Normal);

    // Clipping in window space; nested clips intersect. Everything is always clipped to
    // the target.
    void pushClip(const Rect& windowRect);
    void popClip();

    // Carries out everything recorded so far. Called by the compositor and by render
    // textures at the end of a pass; also safe to call at any point.
    void flush();
    // Carries out the pass, redrawing only where it differs from the pass in `record` (which
    // the target must still show); `record` then describes this pass, and `damage` receives
    // the disjoint rectangles redrawn (empty: nothing changed). With `check`, the whole pass
    // is drawn once more into a scratch picture and compared; false when they differ.
    bool flushChanges(PassRecord& record, std::vector<PixelBox>& damage, bool check = false);

    // Another way of drawing (a GPU): while one is installed, renderers made on a target
    // picture send their draws to it, and it leaves the result in the picture's pixels
    // (see DrawBackend.h). Null (the default) composites with pixman. Not owned.
    static void setBackend(DrawBackend* backend);
    [[nodiscard]] static DrawBackend* backend();
    // The texture whose pixels the target is (a render texture's), for a backend that keeps
    // its own copy of them.
    void setTargetTexture(const Texture* texture);

    // Number of draw calls recorded since construction (for tests and statistics).
    [[nodiscard]] size_t drawCount() const { return draws_; }

    struct Command;
    struct Build;

private:
    struct IRect {
        int x0, y0, x1, y1;  // target pixels, half-open, rows from the top
        [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    struct TextureDraw;
    void record(Command&& cmd);
    // drawTexture, step by step: the rectangle in whole texture pixels (false: empty); the
    // signature of what is drawn; then one of the ways to draw it.
    static bool texelRect(const Texture* tex, const Rect& texRect, TextureDraw& d);
    static void describe(TextureDraw& d);
    void drawCopy(const TextureDraw& d);         // untransformed, untinted
    void drawTransformed(const TextureDraw& d);  // scaled, rotated or tinted
    void drawPlaced(const TextureDraw& d, const IRect& box, int boxSrcX, int boxSrcY);
    void drawPicture(const TextureDraw& d, TransformCache::EntryPtr entry,
                     uint32_t path);
    // Queues a transformed picture of w x h to be made in flush() (null when it cannot be).
    std::shared_ptr<TransformCache::Entry> queuePicture(const TextureDraw& d, int w, int h,
                                                      int originX, int originY, size_t overhead);
    static TransformCache::Key cacheKey(const TextureDraw& d);
    // Runs one command inside `area` (target pixels) on the rows [bandTop, bandBottom) of
    // the target; band is the image of those rows.
    void execute(const Command& cmd, pixman_image_t* band, int bandTop, int bandBottom,
                 const IRect& area) const;
    // The same, only where the command is not hidden.
    void executeShown(const Command& cmd, pixman_image_t* band, int bandTop, int bandBottom,
                      const IRect& area) const;
    static void executeTriangles(const Command& cmd, pixman_image_t* band, int bandTop, int x0,
                                 int y0, int w, int h);
    // Makes the pictures the commands need.
    void buildPictures();
    // Sets the cover of a command drawing a cached picture over, from the picture's pixels.
    void findCachedCover(Command& cmd) const;
    // Narrows commands drawing made pictures to the part that is not clear.
    void trimToVisible();
    // Drops commands hidden under a later opaque one.
    void cullHidden();
    static std::vector<IRect> shownParts(pixman_region32_t& covered, const IRect& d);
    // flushChanges, step by step: the signatures and rectangles of the commands shown; the
    // areas to redraw (none: nothing changed); with `check`, whether the target now holds
    // what drawing the whole pass would give.
    void listShown(std::vector<Signature>& drawn, std::vector<PixelBox>& where) const;
    [[nodiscard]] std::vector<PixelBox> chooseDamage(const PassRecord& record,
                                                     const std::vector<Signature>& drawn,
                                                     const std::vector<PixelBox>& where) const;
    [[nodiscard]] bool matchesWholePass() const;
    // What drawing the commands inside the areas would cost, in pixels.
    [[nodiscard]] int64_t cost(const std::vector<PixelBox>& areas) const;
    // Runs every command inside the areas, on the pool's threads when there is one.
    void composite(pixman_image_t* target, const std::vector<IRect>& areas);
    // pixman works out an image's properties lazily on first use; that is done here, on one
    // thread, before the images are shared by several.
    void prepareForThreads(bool builds);

    pixman_image_t* target_;
    int width_ = 0;
    int height_ = 0;
    TransformCache* cache_;
    ThreadPool* pool_;
    std::vector<IRect> clips_;
    std::vector<Command> commands_;
    std::vector<Build> pending_;  // cached pictures to make before compositing
    size_t draws_ = 0;
    DrawBackend* backend_ = nullptr;  // when set, draws go there instead
    const Texture* targetTexture_ = nullptr;
    bool trim_ = true;  // pictures drawn only where they are not clear (LUMO_DRAW_MARGINS=1: whole)
};

}  // namespace engine
