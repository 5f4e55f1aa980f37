#pragma once
// Another way of carrying out a Renderer's drawing (a GPU), fed draw by draw.
//
// A Renderer made while a backend is installed (Renderer::setBackend), or made on a
// backend's own frame, sends every draw here instead of compositing it with pixman: the
// same calls in the same order, with the texture rectangle already clamped to the texture
// and the clip already worked out in target pixels. The backend draws them at once or when
// the pass is flushed; after flush() of a pass over a picture of pixels (a render texture),
// those pixels hold the result, so whoever reads them on the CPU (screenshots, captured
// faces, saved pictures) sees what was drawn.

#include <pixman.h>

#include <cstdint>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Texture;
struct PixelBox;

class DrawBackend {
public:
    // What a pass draws into: the backend's own frame (image null), or a picture of pixels
    // (a render texture's, texture set when it is one).
    struct Target {
        pixman_image_t* image = nullptr;
        const Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // Clip rectangle in target pixels, origin top left, rows down, half-open.
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct TextureDraw {
        const Texture* texture = nullptr;
        int rx = 0, ry = 0, rw = 0, rh = 0;  // texture pixels, top-left origin, inside it
        AffineTransform toWindow;            // as Renderer::drawTexture takes it
        uint8_t opacity = 255;
        Color3B color = Color3B::white();
        BlendMode blend = BlendMode::Normal;
    };
    struct FillDraw {
        Size size;
        AffineTransform toWindow;
        Color4B color;  // straight alpha
        BlendMode blend = BlendMode::Normal;
    };

    virtual ~DrawBackend() = default;
    virtual void clear(const Target& target, Color4B color) = 0;
    virtual void drawTexture(const Target& target, const Clip& clip, const TextureDraw& draw) = 0;
    virtual void fillRect(const Target& target, const Clip& clip, const FillDraw& fill) = 0;
    // The end of a pass (or any point of it): everything sent so far is carried out.
    virtual void flush(const Target& target) = 0;
};

}  // namespace engine
