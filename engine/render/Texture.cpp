/*
 * Holds a picture as premultiplied words owned by a pixman image, and works out which parts of it
 * are opaque, visible or recently replaced. An upload settles the buffer in allocate, converts the
 * pixels, then goes through markChanged, which drops the cached transformed pictures, raises the
 * version and logs the change. The remembered answers and the change log both depend on that
 * version, so code that writes pixels directly must call markChanged afterwards or stale results
 * stay in use.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/render/Image.h"
#include "engine/render/TransformCache.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
std::atomic<Texture::ReleaseListener> releaseListener{nullptr};
// With 8 kept, a texture at version 10 remembers versions 3 to 10, so changedSince can answer for
// copies made at version 2 or later.
constexpr size_t kChangesKept = 8;
}

// The conversion loops are worth full vectorisation even in builds optimised for size.
#if defined(__GNUC__) && !defined(__clang__)
#define LUMO_VECTORISE __attribute__((optimize("O3")))
#else
#define LUMO_VECTORISE
#endif

// Adding 128 and then folding in the high byte replaces the division by 255. For colour 200 at
// alpha 128: 25600 + 128 = 25728, plus 25728 >> 8 = 100 gives 25828, and >> 8 gives 100 (exactly
// 100.39).
LUMO_VECTORISE void premultiplyRGBA(const uint8_t* rgba, uint32_t* argb, size_t n) {
    // Branch-free so the compiler can vectorise it: x * a / 255 rounded, which is exact for
    // a = 0 and a = 255 as well. The paint engine re-uploads canvases 20 times a second.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = rgba + i * 4;
        const uint32_t a = p[3];
        uint32_t r = p[0] * a + 128, g = p[1] * a + 128, b = p[2] * a + 128;
        r = (r + (r >> 8)) >> 8;
        g = (g + (g >> 8)) >> 8;
        b = (b + (b >> 8)) >> 8;
        argb[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Divides the alpha back out, rounding to nearest by adding a / 2: a stored 64 at alpha 128 gives
// (16320 + 64) / 128 = 128. Low alphas lose colour precision, so a round trip through
// premultiplyRGBA need not return the original bytes.
void unpremultiplyARGB(const uint32_t* argb, uint8_t* rgba, size_t n) {
    for (size_t i = 0; i < n; ++i, rgba += 4) {
        const uint32_t p = argb[i];
        const uint32_t a = p >> 24;
        // RGBA bytes read as a little-endian word are 0xAABBGGRR, so 0xff112233 becomes
        // 0xff332211. Other byte orders take the bytewise path below, which doesn't depend on it.
        if (a == 255 && std::endian::native == std::endian::little) {
            // Opaque (most of a frame): only the red and blue bytes swap places.
            const uint32_t out = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            std::memcpy(rgba, &out, 4);
            continue;
        }
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // Clear pixels have no colour to recover, and dividing by their alpha would be a division
        // by zero.
        if (a == 0) {
            r = g = b = 0;
        } else if (a != 255) {
            // The clamp matters for pixels whose colour exceeds their alpha, which data() lets a
            // caller write; without it the result would wrap when cut to a byte.
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        rgba[0] = static_cast<uint8_t>(r);
        rgba[1] = static_cast<uint8_t>(g);
        rgba[2] = static_cast<uint8_t>(b);
        rgba[3] = static_cast<uint8_t>(a);
    }
}

Texture::Texture() : id_(nextTextureId.fetch_add(1)) {}

// The cache and the listener are told while the id is still at hand; the pixels go last.
Texture::~Texture() {
    TransformCache::shared().dropTexture(id_);
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // changes the listener in between.
    if (ReleaseListener l = releaseListener.load())
        l(id_);
    release_pixels();
}

void Texture::release_pixels() {
    // The pixels belong to the pixman image and go with its last reference, so a draw
    // recorded before the texture changed size never reads freed memory.
    if (image_)
        pixman_image_unref(image_);
    image_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

// Leaves the texture with a buffer of the given size. On failure the old picture is untouched,
// because the new buffer and image are both complete before the old ones are released.
bool Texture::allocate(int width, int height) {
    if (width < 1 || height < 1)
        return false;
    // Same size: the buffer is reused with its old contents, not cleared. update then overwrites
    // every pixel.
    if (width == width_ && height == height_ && bits_)
        return true;
    // Zeroed memory is fully transparent in premultiplied form, which is what a blank render
    // target has to start as.
    auto* bits = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!bits)
        return false;
    // pixman doesn't free a buffer supplied by the caller, hence the destroy function below; until
    // that is set, the failure path must free the buffer itself.
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, width * 4);
    if (!img) {
        std::free(bits);
        return false;
    }
    pixman_image_set_destroy_function(
        img, [](pixman_image_t*, void* data) { std::free(data); }, bits);
    release_pixels();
    bits_ = bits;
    image_ = img;
    width_ = width;
    height_ = height;
    return true;
}

Texture* Texture::create(const Image& image) {
    if (image.isEmpty())
        return nullptr;
    auto* t = new (std::nothrow) Texture();
    if (!t)
        return nullptr;
    if (!t->update(image)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

// Doesn't count as a replacement, so a blank texture filled once and marked changed still gets
// opaqueInside and visibleInside answers, like one made from a picture.
Texture* Texture::create(int width, int height) {
    auto* t = new (std::nothrow) Texture();
    if (!t)
        return nullptr;
    if (!t->allocate(width, height)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture::update(const Image& image) {
    if (image.isEmpty())
        return false;
    if (!allocate(image.getWidth(), image.getHeight()))
        return false;
    premultiplyRGBA(image.getData(), bits_, static_cast<size_t>(width_) * height_);
    markChanged();
    return true;
}

bool Texture::updateRows(const Image& image, int firstRow, int rowCount) {
    return updateRect(image, 0, firstRow, width_, rowCount);
}

bool Texture::updateRect(const Image& image, int x, int y, int width, int height) {
    // Equal sizes let one pixel index serve both buffers.
    if (!bits_ || image.getWidth() != width_ || image.getHeight() != height_)
        return false;
    // Clip in 64 bits so that huge or negative arguments cannot overflow.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    // On a texture 100 wide, x = -10 with width 30 clips to columns 0 to 20, so the first 10
    // columns asked for are dropped rather than shifted.
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width, width_);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, height_);
    if (x0 >= x1 || y0 >= y1)
        return false;
    const size_t w = static_cast<size_t>(x1 - x0);
    if (w == static_cast<size_t>(width_)) {
        // Whole rows are contiguous in both buffers: one run.
        const size_t first = static_cast<size_t>(y0) * width_;
        premultiplyRGBA(image.getData() + first * 4, bits_ + first,
                        static_cast<size_t>(y1 - y0) * width_);
    } else {
        for (int64_t row = y0; row < y1; ++row) {
            const size_t first = static_cast<size_t>(row) * width_ + static_cast<size_t>(x0);
            premultiplyRGBA(image.getData() + first * 4, bits_ + first, w);
        }
    }
    markChanged();
    // markChanged has just logged this version with an empty rectangle, meaning the whole picture;
    // narrow that entry to what was really converted.
    changes_.back().rect = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w),
                            static_cast<int>(y1 - y0)};
    return true;
}

void Texture::markChanged() {
    // Pictures made from the old pixels can never be asked for again.
    TransformCache::shared().dropTexture(id_);
    ++version_;
    ++replaced_;
    // The empty rectangle stands for all the pixels, the only answer possible when the writer
    // doesn't say what it touched.
    noteChange({});
}

// Called once per version step, so the kept versions are consecutive; changedSince relies on that
// to detect a gap by looking at the oldest entry alone.
void Texture::noteChange(const PixelRect& rect) {
    if (changes_.size() >= kChangesKept)
        changes_.erase(changes_.begin());
    changes_.push_back({version_, rect});
}

bool Texture::changedSince(uint64_t version, PixelRect& out) const {
    if (version >= version_)
        return false;
    // Every version after `version` must be one of those kept, each with its rectangle.
    if (changes_.empty() || changes_.front().version > version + 1)
        return false;
    // Starts inside out so that the first rectangle replaces it. {2, 2, 4, 4} and {10, 3, 2, 2}
    // join to {2, 2, 10, 4}, which also covers unchanged pixels between them.
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const Change& c : changes_) {
        if (c.version <= version)
            continue;
        // One whole-picture change among the newer versions makes a partial answer wrong, so the
        // caller must copy everything.
        if (c.rect.empty())
            return false;
        x0 = std::min(x0, c.rect.x);
        y0 = std::min(y0, c.rect.y);
        x1 = std::max(x1, c.rect.x + c.rect.w);
        y1 = std::max(y1, c.rect.y + c.rect.h);
    }
    if (x0 >= x1 || y0 >= y1)
        return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void Texture::setReleaseListener(ReleaseListener listener) {
    releaseListener.store(listener);
}

namespace {

// ANDing the words leaves 0xff in the top byte only if every alpha was 0xff. An empty range counts
// as opaque, which the inset search below can run into.
LUMO_VECTORISE bool allOpaque(const uint32_t* bits, int stride, int x0, int y0, int x1, int y1) {
    for (int row = y0; row < y1; ++row) {
        // Row by row, so that a transparent part is found out soon.
        const uint32_t* p = bits + static_cast<size_t>(row) * stride;
        uint32_t all = 0xffffffffu;
        for (int col = x0; col < x1; ++col)
            all &= p[col];
        if ((all >> 24) != 0xffu)
            return false;
    }
    return true;
}

}  // namespace

Texture::PixelRect Texture::findOpaqueInside(const uint32_t* bits, int stride,
                                             const PixelRect& area) {
    const int x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
    if (!bits || area.empty())
        return {};
    if (allOpaque(bits, stride, x0, y0, x1, y1))
        return area;
    // The opaque run through the middle, across and down, then inset equally from all four
    // sides as little as keeps it all opaque (rounded corners, a soft rim).
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    auto opaqueAt = [bits, stride](int cx, int cy) {
        return (bits[static_cast<size_t>(cy) * stride + cx] >> 24) == 0xffu;
    };
    // The search grows outwards from the centre, so a picture with a hole there gets no answer
    // even if other parts are opaque.
    if (!opaqueAt(midX, midY))
        return {};
    int l = midX, r = midX + 1, t = midY, b = midY + 1;
    while (l > x0 && opaqueAt(l - 1, midY))
        --l;
    while (r < x1 && opaqueAt(r, midY))
        ++r;
    while (t > y0 && opaqueAt(midX, t - 1))
        --t;
    while (b < y1 && opaqueAt(midX, b))
        ++b;
    // Binary search for the smallest inset that is all opaque.
    int lo = 0, hi = std::min(r - l, b - t) / 2;
    // A larger inset lies wholly inside a smaller one, so once some inset fits, all larger ones do
    // too; the binary search depends on this. For a 10 x 10 picture with only its corner pixels
    // clear, hi goes 5, 2, 1, then 0 fails, giving {1, 1, 8, 8}.
    auto fits = [&](int d) { return allOpaque(bits, stride, l + d, t + d, r - d, b - d); };
    if (hi <= 0 || !fits(hi))
        return {};
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return {l + hi, t + hi, r - l - 2 * hi, b - t - 2 * hi};
}

namespace {

// Looks at all 32 bits, not just alpha: a pixel with zero alpha but some colour still changes the
// target when added, so it isn't clear.
LUMO_VECTORISE bool rowClear(const uint32_t* p, int x0, int x1) {
    uint32_t any = 0;
    for (int col = x0; col < x1; ++col)
        any |= p[col];
    return any == 0;
}

}  // namespace

Texture::PixelRect Texture::findVisibleInside(const uint32_t* bits, int stride,
                                              const PixelRect& area) {
    const int x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
    if (!bits || area.empty())
        return {};
    auto row = [bits, stride](int y) { return bits + static_cast<size_t>(y) * stride; };
    int top = y0, bottom = y1;
    while (top < bottom && rowClear(row(top), x0, x1))
        ++top;
    if (top == bottom)
        return {};
    // Needs no bound, since the row at top is known to hold a pixel that isn't clear.
    while (rowClear(row(bottom - 1), x0, x1))
        --bottom;
    // Columns: each row can only widen what the rows before it found.
    int left = x1, right = x0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* p = row(y);
        int l = x0;
        // Stops at the best edge so far, so later rows scan only the margins still thought clear,
        // and a clear row in the middle changes nothing.
        while (l < left && p[l] == 0)
            ++l;
        left = std::min(left, l);
        int r = x1;
        while (r > right && p[r - 1] == 0)
            --r;
        right = std::max(right, r);
    }
    return {left, top, right - left, bottom - top};
}

Texture::PixelRect Texture::opaqueInside(int x, int y, int width, int height) const {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    // Making a texture from a picture already counts as one replacement, so only a second one
    // marks it as changing often.
    if (!bits_ || x0 >= x1 || y0 >= y1 || replaced_ > 1)
        return {};
    const PixelRect asked{x0, y0, x1 - x0, y1 - y0};
    // The remembered version starts at 0 and textures at 1, so the first question also passes
    // through here.
    if (opaqueVersion_ != version_) {
        opaque_.clear();
        opaqueVersion_ = version_;
    }
    // Compared after clipping, so requests that differ only outside the texture share one answer.
    for (const OpaqueAnswer& a : opaque_) {
        if (a.asked.x == asked.x && a.asked.y == asked.y && a.asked.w == asked.w &&
            a.asked.h == asked.h)
            return a.inside;
    }
    constexpr size_t kAnswersKept = 16;
    if (opaque_.size() >= kAnswersKept)
        opaque_.erase(opaque_.begin());
    const PixelRect inside = findOpaqueInside(bits_, width_, asked);
    opaque_.push_back({asked, inside});
    return inside;
}

Texture::PixelRect Texture::visibleInside(int x, int y, int width, int height) const {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1)
        return {};
    const PixelRect asked{x0, y0, x1 - x0, y1 - y0};
    // Without a search the whole clipped rectangle is the cautious answer: it may draw clear
    // pixels but never leaves out visible ones, whereas opaqueInside has to answer empty.
    if (!bits_ || replaced_ > 1)
        return asked;
    if (visibleVersion_ != version_) {
        visible_.clear();
        visibleVersion_ = version_;
    }
    for (const OpaqueAnswer& a : visible_) {
        if (a.asked.x == asked.x && a.asked.y == asked.y && a.asked.w == asked.w &&
            a.asked.h == asked.h)
            return a.inside;
    }
    constexpr size_t kAnswersKept = 64;  // an atlas's pictures
    if (visible_.size() >= kAnswersKept)
        visible_.erase(visible_.begin());
    const PixelRect inside = findVisibleInside(bits_, width_, asked);
    visible_.push_back({asked, inside});
    return inside;
}

Image* Texture::newImage() const {
    Image* img = Image::createWithRGBA(width_, height_);
    if (img && bits_) {
        unpremultiplyARGB(bits_, img->getData(), static_cast<size_t>(width_) * height_);
    }
    return img;
}

}  // namespace engine
