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
// Placement: the linear part of a transform (scale, rotation, flip) is honoured exactly
// (up to 1/65536), with bilinear filtering; the translation is rounded to whole target
// pixels, so a picture that only moves is reused from the transformed-picture cache and
// copied with pixman's untransformed fast path.

#include <pixman.h>

#include <memory>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Texture;
class TransformCache;
class ThreadPool;

// What a draw call should do with the transformed picture it makes.
enum class DrawHint {
    Cached,     // keep it: the same picture at the same scale and rotation comes again
    Transient,  // changes every frame (particles, streaks): draw straight from the texture
};

class Renderer {
public:
    // target: premultiplied a8r8g8b8 (not owned, must outlive the renderer). cache: shared
    // transformed pictures (not owned; null disables caching). pool: optional bands.
    Renderer(pixman_image_t* target, TransformCache* cache, ThreadPool* pool = nullptr);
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

    // Number of draw calls recorded since construction (for tests and statistics).
    [[nodiscard]] size_t drawCount() const { return draws_; }

    struct Command;
    struct Build;

private:
    struct IRect {
        int x0, y0, x1, y1;  // target pixels, half-open, rows from the top
        [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    void record(Command&& cmd);
    // Runs one command on the rows [bandTop, bandBottom) of the target; band is the image of
    // those rows.
    void execute(const Command& cmd, pixman_image_t* band, int bandTop, int bandBottom) const;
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
};

}  // namespace engine
