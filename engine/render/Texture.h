#pragma once
// A picture ready for the compositor: premultiplied ARGB in a pixman image (32 bits per
// pixel, native byte order, rows top to bottom).
//
// Every texture has a process-wide unique id, and a version that increases whenever its
// pixels are replaced (update, or markChanged after writing them directly). The
// compositor's cache of transformed pictures is keyed by both, so a re-uploaded paint
// canvas is never shown stale and a new texture never inherits an old one's pictures.

#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Image;

class Texture : public Ref {
public:
    // A texture holding the picture's pixels (converted to premultiplied alpha). Null for
    // an empty picture.
    static Texture* create(const Image& image);
    // A transparent texture of that size (render targets). Null for a size below 1 x 1.
    static Texture* create(int width, int height);

    // Replaces the pixels (the size may change) and bumps the version. False, and
    // nothing changed, for an empty picture.
    bool update(const Image& image);
    // Replaces only rows [firstRow, firstRow + rowCount) (counted from the top) with the
    // same rows of `image`, which has the texture's size: only those rows are converted,
    // and only this texture's transformed pictures are dropped. The rows are clipped to
    // the texture. False, and nothing changed, when the sizes differ or nothing is left.
    bool updateRows(const Image& image, int firstRow, int rowCount);
    // The same for the rectangle of `width` x `height` pixels whose top-left pixel is at
    // column x, row y (rows from the top), clipped to the texture.
    bool updateRect(const Image& image, int x, int y, int width, int height);
    // After writing pixels through data(): bumps the version.
    void markChanged();

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    [[nodiscard]] uint64_t id() const { return id_; }
    [[nodiscard]] uint64_t version() const { return version_; }

    // Premultiplied a8r8g8b8 pixels; stride in bytes.
    [[nodiscard]] uint32_t* data() const { return bits_; }
    [[nodiscard]] int stride() const { return width_ * 4; }
    [[nodiscard]] pixman_image_t* pixmanImage() const { return image_; }

    // The pixels as a straight-alpha RGBA picture (autoreleased).
    [[nodiscard]] Image* newImage() const;

    // The resolved file the texture was loaded from (empty for made ones).
    [[nodiscard]] const std::string& getPath() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

    // A rectangle inside the given one (texture pixels, top-left origin, clipped to the
    // texture) whose pixels are all fully opaque: the whole rectangle for an opaque picture,
    // the inside of a panel with rounded corners, empty when none is found. The compositor
    // skips drawing what it hides. The answer is remembered until the pixels change; pictures
    // whose pixels were replaced after they were made (paint canvases, render targets)
    // change too often for the look to pay and always answer empty.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    };
    [[nodiscard]] PixelRect opaqueInside(int x, int y, int width, int height) const;
    // The part of the rectangle (clipped to the texture) whose pixels are not all clear:
    // drawing the rest over anything changes nothing. Remembered like opaqueInside; the
    // whole rectangle for pictures whose pixels change often.
    [[nodiscard]] PixelRect visibleInside(int x, int y, int width, int height) const;
    // The same look at any premultiplied pixels (stride in pixels), not remembered.
    static PixelRect findOpaqueInside(const uint32_t* bits, int stride, const PixelRect& area);
    // The smallest rectangle inside `area` holding every pixel that is not all zero (a
    // picture's transparent margins cut off); empty when the whole area is clear.
    static PixelRect findVisibleInside(const uint32_t* bits, int stride, const PixelRect& area);

    // The part of the pixels replaced since `version` (texture pixels, top-left origin):
    // false when that is not known (too long ago, or the whole picture), so a copy kept
    // elsewhere (a GPU's) sends only a painted stroke's rectangle instead of the canvas.
    bool changedSince(uint64_t version, PixelRect& out) const;
    // Called with a texture's id when it goes, for copies kept elsewhere (one listener;
    // null for none).
    using ReleaseListener = void (*)(uint64_t id);
    static void setReleaseListener(ReleaseListener listener);

    // Bytes held by the pixels.
    [[nodiscard]] size_t byteSize() const { return static_cast<size_t>(width_) * height_ * 4; }

    bool init() { return true; }

protected:
    Texture();
    ~Texture() override;

private:
    bool allocate(int width, int height);
    void release_pixels();

    int width_ = 0;
    int height_ = 0;
    uint32_t* bits_ = nullptr;         // owned
    pixman_image_t* image_ = nullptr;  // owned; wraps bits_
    uint64_t id_;
    uint64_t version_ = 1;
    std::string path_;
    struct OpaqueAnswer {
        PixelRect asked, inside;
    };
    // The answers for the current version, one per rectangle asked about (an atlas's
    // pictures), the oldest dropped beyond a few.
    mutable std::vector<OpaqueAnswer> opaque_;
    mutable uint64_t opaqueVersion_ = 0;
    mutable std::vector<OpaqueAnswer> visible_;  // the same for visibleInside
    mutable uint64_t visibleVersion_ = 0;
    unsigned replaced_ = 0;  // times the pixels were replaced
    // The rectangles replaced by the last few versions (empty rectangle: all of it).
    struct Change {
        uint64_t version;
        PixelRect rect;
    };
    std::vector<Change> changes_;
    void noteChange(const PixelRect& rect);
};

// Straight RGBA bytes <-> premultiplied a8r8g8b8 words, n pixels.
void premultiplyRGBA(const uint8_t* rgba, uint32_t* argb, size_t n);
void unpremultiplyARGB(const uint32_t* argb, uint8_t* rgba, size_t n);

}  // namespace engine
