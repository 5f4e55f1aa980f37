// The compositor's drawing context. Sections:
//   1. pixman helpers            owning handles, colours, views of a texture's rectangle
//   2. placement                 texture-rectangle pixels -> target pixels
//   3. signatures and limits     what makes two draws the same; cache and damage limits
//   4. commands                  what a draw call records
//   5. recording: target, clips  clear, pushClip/popClip, record
//   6. recording: textures       drawTexture and its paths (copy, placed, cached picture)
//   7. recording: solid shapes   fillRect
//   8. carrying out a command    execute, triangles
//   9. flush                     making pictures, hiding what is covered, compositing bands
//  10. changes only              what differs from the last pass, damage, flushChanges

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/DrawBackend.h"
#include "engine/render/Resample.h"
#include "engine/render/Texture.h"
#include "engine/render/ThreadPool.h"
#include "engine/render/TransformCache.h"

namespace engine {

namespace {

// ======================================================================================
// 1. pixman helpers
// ======================================================================================

// Owning handle for a pixman image (pixman's own reference count).
struct PixRef {
    pixman_image_t* p = nullptr;
    PixRef() = default;
    explicit PixRef(pixman_image_t* img) : p(img) {}  // adopts
    PixRef(const PixRef& o) : p(o.p ? pixman_image_ref(o.p) : nullptr) {}
    PixRef(PixRef&& o) noexcept : p(std::exchange(o.p, nullptr)) {}
    PixRef& operator=(PixRef o) noexcept {
        std::swap(p, o.p);
        return *this;
    }
    ~PixRef() {
        if (p)
            pixman_image_unref(p);
    }
    static PixRef share(pixman_image_t* img) {
        return PixRef(img ? pixman_image_ref(img) : nullptr);
    }
};

pixman_color_t pixColor(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257),
            static_cast<uint16_t>(b * 257), static_cast<uint16_t>(a * 257)};
}

unsigned mul255(unsigned x, unsigned y) {
    const unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

PixRef solid(unsigned r, unsigned g, unsigned b, unsigned a, bool componentAlpha = false) {
    const pixman_color_t c = pixColor(r, g, b, a);
    PixRef img(pixman_image_create_solid_fill(&c));
    if (componentAlpha && img.p)
        pixman_image_set_component_alpha(img.p, 1);
    return img;
}

// A view of a rectangle of a texture as its own image, so filtering never reaches the
// neighbouring pictures of an atlas. Shares the texture's pixels.
PixRef subImage(const Texture* tex, int rx, int ry, int rw, int rh) {
    // Still a separate image for the whole texture: transforms and filters are set per use.
    uint32_t* first = tex->data() + static_cast<size_t>(ry) * tex->getPixelsWide() + rx;
    pixman_image_t* sub = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh, first, tex->stride());
    if (!sub)
        return PixRef();
    // The view holds the texture's image (and so its pixels) until it goes.
    pixman_image_set_destroy_function(
        sub,
        [](pixman_image_t*, void* parent) {
            pixman_image_unref(static_cast<pixman_image_t*>(parent));
        },
        pixman_image_ref(tex->pixmanImage()));
    return PixRef(sub);
}

// ======================================================================================
// 2. placement
// ======================================================================================

pixman_fixed_t toFixed(double v) {
    return static_cast<pixman_fixed_t>(std::llround(std::clamp(v, -32767.0, 32767.0) * 65536.0));
}

// The linear part (16.16) and the whole-pixel translation of texture-rectangle pixels ->
// target pixels.
struct Placement {
    pixman_fixed_t a, b, c, d;  // x' = a x + c y, y' = b x + d y
    int tx, ty;
    [[nodiscard]] bool identity() const {
        return a == pixman_fixed_1 && d == pixman_fixed_1 && b == 0 && c == 0;
    }
    [[nodiscard]] double fa() const { return pixman_fixed_to_double(a); }
    [[nodiscard]] double fb() const { return pixman_fixed_to_double(b); }
    [[nodiscard]] double fc() const { return pixman_fixed_to_double(c); }
    [[nodiscard]] double fd() const { return pixman_fixed_to_double(d); }
    [[nodiscard]] double det() const { return fa() * fd() - fb() * fc(); }
};

// Texture-rectangle pixel (u, v) (v down) -> local (u, rh - v) -> window (world) ->
// target (x, H - y).
Placement place(const AffineTransform& w, float rh, int targetH) {
    const double a = w.a, b = -w.b, c = -w.c, d = w.d;
    const double tx = static_cast<double>(w.c) * rh + w.tx;
    const double ty = targetH - (static_cast<double>(w.d) * rh + w.ty);
    Placement p{toFixed(a), toFixed(b), toFixed(c), toFixed(d), 0, 0};
    p.tx = static_cast<int>(std::lround(std::clamp(tx, -1e9, 1e9)));
    p.ty = static_cast<int>(std::lround(std::clamp(ty, -1e9, 1e9)));
    return p;
}

struct Bounds {
    double x0, y0, x1, y1;
};

Bounds linearBounds(const Placement& p, double w, double h) {
    const double xs[4] = {0, p.fa() * w, p.fc() * h, p.fa() * w + p.fc() * h};
    const double ys[4] = {0, p.fb() * w, p.fd() * h, p.fb() * w + p.fd() * h};
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

// The transform target -> source for: target = L * source.
bool inverseOf(const Placement& p, pixman_transform& t) {
    pixman_f_transform fwd;
    pixman_f_transform_init_identity(&fwd);
    fwd.m[0][0] = p.fa();
    fwd.m[0][1] = p.fc();
    fwd.m[0][2] = 0;
    fwd.m[1][0] = p.fb();
    fwd.m[1][1] = p.fd();
    fwd.m[1][2] = 0;
    pixman_f_transform inv;
    if (!pixman_f_transform_invert(&inv, &fwd))
        return false;
    return pixman_transform_from_pixman_f_transform(&t, &inv);
}

// Sets that transform on src, with the bilinear filter.
bool setInverse(pixman_image_t* src, const Placement& p) {
    pixman_transform t;
    if (!inverseOf(p, t))
        return false;
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    return true;
}

// The texture rectangle as its own image, sampled through the inverse of placement p (target
// pixel -> texture-rectangle pixel) with bilinear filtering; null when p cannot be inverted.
PixRef placedView(const Texture* tex, int rx, int ry, int rw, int rh, const Placement& p) {
    PixRef view = subImage(tex, rx, ry, rw, rh);
    if (!view.p || !setInverse(view.p, p))
        return PixRef();
    return view;
}

// ======================================================================================
// 3. signatures and limits
// ======================================================================================

// Pictures larger than this are drawn straight from the texture instead of being cached.
constexpr int64_t kMaxCachedPixels = 4 << 20;

// Only pictures at least this large are looked at for opacity (the look costs a pass over
// the pixels once per version; hiding what lies under a small picture saves little).
constexpr int64_t kOpaqueCheckPixels = 4096;

uint64_t packColor(const pixman_color_t& c) {
    return (uint64_t(c.alpha) << 48) | (uint64_t(c.red) << 32) | (uint64_t(c.green) << 16) | c.blue;
}

// How a command makes its pixels; part of its signature.
enum Path : uint32_t {
    kClear = 1,
    kCopy,       // straight from the texture, untransformed
    kPlaced,     // straight from the texture through its transform
    kCached,     // a transformed picture of the cache
    kScratch,    // a tinted picture made for this draw only
    kFill,       // a solid rectangle
    kTriangles,  // a solid quadrilateral, as two triangles
};

// A hash of everything a signature holds (equal signatures, equal hashes).
uint64_t signatureHash(const Renderer::Signature& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t w) { h = (h ^ w) * 1099511628211ull; };
    auto box = [&mix](const PixelBox& b) {
        mix((uint64_t(uint32_t(b.x0)) << 32) | uint32_t(b.y0));
        mix((uint64_t(uint32_t(b.x1)) << 32) | uint32_t(b.y1));
    };
    mix((uint64_t(s.path) << 32) | s.kind);
    mix((uint64_t(s.op) << 32) | s.opacity);
    mix(s.texture);
    mix(s.version);
    box(s.texRect);
    mix((uint64_t(uint32_t(s.a)) << 32) | uint32_t(s.b));
    mix((uint64_t(uint32_t(s.c)) << 32) | uint32_t(s.d));
    mix((uint64_t(uint32_t(s.tx)) << 32) | uint32_t(s.ty));
    mix(s.color);
    for (size_t i = 0; i < s.corners.size(); i += 2)
        mix((uint64_t(uint32_t(s.corners[i])) << 32) | uint32_t(s.corners[i + 1]));
    box(s.dst);
    mix((uint64_t(uint32_t(s.srcX)) << 32) | uint32_t(s.srcY));
    return h;
}

PixRef opacityMask(uint8_t opacity) {
    return opacity == 255 ? PixRef() : solid(0, 0, 0, opacity);
}

// Damage is gathered on a grid of tiles this large, so that many small changes become a
// few rectangles.
constexpr int kTileW = 64;
constexpr int kTileH = 32;

}  // namespace

// ======================================================================================
// 4. commands
// ======================================================================================

struct Renderer::Command {
    enum class Kind { Composite, Clear, Triangles };
    Kind kind = Kind::Composite;
    // What the command draws, and where (dst and srcX/Y, set by record()): two commands
    // with the same signature put the same pixels in the same place.
    Signature sig;
    IRect cover{0, 0, 0, 0};   // the part of dst whose pixels it replaces (opaque)
    bool hidden = false;       // under later opaque commands: not carried out
    std::vector<IRect> parts;  // when not empty: only these parts of dst show
    // Rotated or skewed straight from the texture: drawn by compositeBilinear with this
    // transform (target -> source) and opacity.
    bool rotated = false;
    pixman_transform_t inverse{};
    uint8_t opacity = 255;
    pixman_op_t op = PIXMAN_OP_OVER;
    PixRef src;
    PixRef mask;
    TransformCache::EntryPtr keep;  // keeps a cached picture alive until drawn
    int srcX = 0, srcY = 0;         // source pixel under the destination rectangle's corner
    IRect dst{0, 0, 0, 0};          // clipped destination rectangle
    pixman_color_t clearColor{};
    pixman_triangle_t tris[2]{};
};

// A cached picture whose pixels are made in flush(), before anything is composited.
struct Renderer::Build {
    std::shared_ptr<TransformCache::Entry> entry;
    PixRef src;  // the texture rectangle, transform set
    PixRef mask;
    bool rotated = false;  // untinted and rotated or skewed: made by compositeBilinear
    pixman_transform_t inverse{};
};

namespace {
DrawBackend* gBackend = nullptr;  // installed for renderers made on target pictures
}  // namespace

void Renderer::setBackend(DrawBackend* backend) {
    gBackend = backend;
}

DrawBackend* Renderer::backend() {
    return gBackend;
}

// ======================================================================================
// 5. recording: target, clips
// ======================================================================================

Renderer::Renderer(pixman_image_t* target, TransformCache* cache, ThreadPool* pool)
    : target_(target), cache_(cache), pool_(pool), backend_(gBackend) {
    width_ = pixman_image_get_width(target);
    height_ = pixman_image_get_height(target);
    clips_.push_back({0, 0, width_, height_});
    const char* margins = std::getenv("LUMO_DRAW_MARGINS");
    trim_ = !(margins && *margins && std::strcmp(margins, "0") != 0);
}

Renderer::Renderer(DrawBackend* backend, int width, int height)
    : target_(nullptr), width_(width), height_(height), cache_(nullptr), pool_(nullptr),
      backend_(backend) {
    clips_.push_back({0, 0, width_, height_});
}

void Renderer::setTargetTexture(const Texture* texture) {
    targetTexture_ = texture;
}

Renderer::~Renderer() {
    flush();
}

namespace {
DrawBackend::Target backendTarget(pixman_image_t* image, const Texture* texture, int w, int h) {
    return {image, texture, w, h};
}
}  // namespace

void Renderer::clear(Color4B color) {
    if (backend_) {
        backend_->clear(backendTarget(target_, targetTexture_, width_, height_), color);
        return;
    }
    Command cmd;
    cmd.kind = Command::Kind::Clear;
    cmd.clearColor = pixColor(mul255(color.r, color.a), mul255(color.g, color.a),
                              mul255(color.b, color.a), color.a);
    cmd.dst = {0, 0, width_, height_};
    if (color.a == 255)
        cmd.cover = cmd.dst;
    cmd.sig.path = kClear;
    cmd.sig.color = packColor(cmd.clearColor);
    cmd.sig.dst = {0, 0, width_, height_};
    commands_.push_back(std::move(cmd));
}

void Renderer::pushClip(const Rect& windowRect) {
    const IRect& cur = clips_.back();
    IRect r{static_cast<int>(std::lround(windowRect.minX())),
            static_cast<int>(std::lround(height_ - windowRect.maxY())),
            static_cast<int>(std::lround(windowRect.maxX())),
            static_cast<int>(std::lround(height_ - windowRect.minY()))};
    r = {std::max(r.x0, cur.x0), std::max(r.y0, cur.y0), std::min(r.x1, cur.x1),
         std::min(r.y1, cur.y1)};
    clips_.push_back(r);
}

void Renderer::popClip() {
    if (clips_.size() > 1)
        clips_.pop_back();
}

void Renderer::record(Command&& cmd) {
    const IRect& c = clips_.back();
    IRect d = cmd.dst;
    const IRect clipped{std::max(d.x0, c.x0), std::max(d.y0, c.y0), std::min(d.x1, c.x1),
                        std::min(d.y1, c.y1)};
    if (clipped.empty())
        return;
    cmd.srcX += clipped.x0 - d.x0;
    cmd.srcY += clipped.y0 - d.y0;
    cmd.dst = clipped;
    const IRect& k = cmd.cover;
    cmd.cover = {std::max(k.x0, clipped.x0), std::max(k.y0, clipped.y0), std::min(k.x1, clipped.x1),
                 std::min(k.y1, clipped.y1)};
    cmd.sig.op = static_cast<uint32_t>(cmd.op);
    cmd.sig.kind = static_cast<uint32_t>(cmd.kind);
    cmd.sig.dst = {clipped.x0, clipped.y0, clipped.x1, clipped.y1};
    cmd.sig.srcX = cmd.srcX;
    cmd.sig.srcY = cmd.srcY;
    commands_.push_back(std::move(cmd));
}

// ======================================================================================
// 6. recording: textures
// ======================================================================================

// What one drawTexture call asks for, worked out once and shared by the paths below.
struct Renderer::TextureDraw {
    const Texture* tex = nullptr;
    int rx = 0, ry = 0, rw = 0, rh = 0;  // the rectangle, whole texture pixels
    Placement p{};
    pixman_op_t op = PIXMAN_OP_OVER;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool tinted = false;
    DrawHint hint = DrawHint::Cached;
    Signature what;  // everything that decides the pixels; each path sets its own path code
};

void Renderer::drawTexture(const Texture* tex, const AffineTransform& toWindow, uint8_t opacity,
                           Color3B color, BlendMode blend, DrawHint hint) {
    if (!tex)
        return;
    drawTexture(tex, Rect(Vec2(), tex->getContentSize()), toWindow, opacity, color, blend, hint);
}

void Renderer::drawTexture(const Texture* tex, const Rect& texRect, const AffineTransform& toWindow,
                           uint8_t opacity, Color3B color, BlendMode blend, DrawHint hint) {
    if (!tex || opacity == 0 || !tex->pixmanImage())
        return;
    // A render texture showing itself inside its own pass reads what it writes: skipped.
    if (tex->pixmanImage() == target_)
        return;
    TextureDraw d;
    d.tex = tex;
    if (!texelRect(tex, texRect, d))
        return;
    ++draws_;
    if (backend_) {
        const IRect& c = clips_.back();
        if (c.empty())
            return;
        backend_->drawTexture(backendTarget(target_, targetTexture_, width_, height_),
                              {c.x0, c.y0, c.x1, c.y1},
                              {tex, d.rx, d.ry, d.rw, d.rh, toWindow, opacity, color, blend});
        return;
    }
    d.p = place(toWindow, static_cast<float>(d.rh), height_);
    if (std::abs(d.p.det()) < 1e-9)
        return;  // squashed to nothing
    d.op = blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    d.opacity = opacity;
    d.color = color;
    d.tinted = !(color == Color3B::white());
    d.hint = hint;
    describe(d);
    if (d.p.identity() && !d.tinted)
        drawCopy(d);
    else
        drawTransformed(d);
}

bool Renderer::texelRect(const Texture* tex, const Rect& texRect, TextureDraw& d) {
    const int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    d.rx = std::clamp(static_cast<int>(std::lround(texRect.minX())), 0, w);
    d.ry = std::clamp(static_cast<int>(std::lround(texRect.minY())), 0, h);
    const int rx1 = std::clamp(static_cast<int>(std::lround(texRect.maxX())), d.rx, w);
    const int ry1 = std::clamp(static_cast<int>(std::lround(texRect.maxY())), d.ry, h);
    d.rw = rx1 - d.rx;
    d.rh = ry1 - d.ry;
    return d.rw > 0 && d.rh > 0;
}

void Renderer::describe(TextureDraw& d) {
    Signature& s = d.what;
    s.opacity = d.opacity;
    s.texture = d.tex->id();
    s.version = d.tex->version();
    s.texRect = {d.rx, d.ry, d.rx + d.rw, d.ry + d.rh};
    s.a = d.p.a;
    s.b = d.p.b;
    s.c = d.p.c;
    s.d = d.p.d;
    s.tx = d.p.tx;
    s.ty = d.p.ty;
    s.color = (uint64_t(d.color.r) << 16) | (uint64_t(d.color.g) << 8) | d.color.b;
}

void Renderer::drawCopy(const TextureDraw& d) {
    // Untransformed and untinted: a straight copy at the rounded position.
    const Placement& p = d.p;
    Command cmd;
    cmd.op = d.op;
    cmd.src = PixRef::share(d.tex->pixmanImage());
    cmd.mask = opacityMask(d.opacity);
    cmd.srcX = d.rx;
    cmd.srcY = d.ry;
    cmd.dst = {p.tx, p.ty, p.tx + d.rw, p.ty + d.rh};
    // An opaque picture drawn over replaces what is under it: the same bytes as a plain
    // copy, which is much cheaper, and what is under it need not be drawn at all.
    if (d.op == PIXMAN_OP_OVER && d.opacity == 255 &&
        static_cast<int64_t>(d.rw) * d.rh >= kOpaqueCheckPixels) {
        const Texture::PixelRect in = d.tex->opaqueInside(d.rx, d.ry, d.rw, d.rh);
        if (!in.empty() && static_cast<int64_t>(in.w) * in.h >= kOpaqueCheckPixels) {
            cmd.cover = {p.tx + in.x - d.rx, p.ty + in.y - d.ry, p.tx + in.x - d.rx + in.w,
                         p.ty + in.y - d.ry + in.h};
            if (in.w == d.rw && in.h == d.rh)
                cmd.op = PIXMAN_OP_SRC;
        }
    }
    // Only the part that is not clear changes anything.
    const Texture::PixelRect v = trim_ ? d.tex->visibleInside(d.rx, d.ry, d.rw, d.rh)
                                       : Texture::PixelRect{d.rx, d.ry, d.rw, d.rh};
    if (v.empty())
        return;
    cmd.srcX = v.x;
    cmd.srcY = v.y;
    cmd.dst = {p.tx + v.x - d.rx, p.ty + v.y - d.ry, p.tx + v.x - d.rx + v.w,
               p.ty + v.y - d.ry + v.h};
    cmd.sig = d.what;
    cmd.sig.path = kCopy;
    record(std::move(cmd));
}

void Renderer::drawTransformed(const TextureDraw& d) {
    const Placement& p = d.p;
    const Bounds lb = linearBounds(p, d.rw, d.rh);
    const int bx0 = static_cast<int>(std::floor(lb.x0 + 1e-6));
    const int by0 = static_cast<int>(std::floor(lb.y0 + 1e-6));
    const int bx1 = static_cast<int>(std::ceil(lb.x1 - 1e-6));
    const int by1 = static_cast<int>(std::ceil(lb.y1 - 1e-6));
    const int cw = bx1 - bx0, ch = by1 - by0;
    if (cw <= 0 || ch <= 0)
        return;
    bool cacheable = cache_ && d.hint == DrawHint::Cached &&
                     static_cast<int64_t>(cw) * ch <= kMaxCachedPixels;
    const TransformCache::Key key = cacheKey(d);
    TransformCache::EntryPtr entry;
    if (cacheable) {
        entry = cache_->find(key);
        // A picture seen for the first time is drawn straight from the texture (the same
        // bytes as through the cache); only one asked for again is kept. So pictures whose
        // scale or rotation changes every frame cost one pass and no cache space.
        if (!entry && !cache_->missedBefore(key))
            cacheable = false;
    }

    // Both paths sample with the same transform (texture pixel -> its offset from where the
    // texture's corner lands), so they give the same bytes.
    if (!cacheable) {
        const IRect full{p.tx + bx0, p.ty + by0, p.tx + bx1, p.ty + by1};
        if (!d.tinted) {
            drawPlaced(d, full, bx0, by0);
            return;
        }
        // Tinted: the tint must scale the picture's colour only, not how much of what is
        // behind it shows through. One pass with a per-channel mask would do both, so the
        // picture is tinted into a scratch picture first, exactly as a cached one is made,
        // and that is drawn with the opacity. The scratch covers only the visible part, so
        // a huge picture costs no more than the target.
        const IRect& clip = clips_.back();
        const IRect vis{std::max(full.x0, clip.x0), std::max(full.y0, clip.y0),
                        std::min(full.x1, clip.x1), std::min(full.y1, clip.y1)};
        if (vis.empty())
            return;
        entry = queuePicture(d, vis.x1 - vis.x0, vis.y1 - vis.y0, p.tx - vis.x0, p.ty - vis.y0, 0);
        if (!entry)
            return;
    } else if (!entry) {
        auto fresh = queuePicture(d, cw, ch, -bx0, -by0, 128);
        if (!fresh)
            return;
        cache_->insert(key, fresh);
        entry = std::move(fresh);
    }
    drawPicture(d, std::move(entry), cacheable ? kCached : kScratch);
}

TransformCache::Key Renderer::cacheKey(const TextureDraw& d) {
    TransformCache::Key key;
    key.texture = d.tex->id();
    key.version = d.tex->version();
    key.rx = d.rx;
    key.ry = d.ry;
    key.rw = d.rw;
    key.rh = d.rh;
    key.a = d.p.a;
    key.b = d.p.b;
    key.c = d.p.c;
    key.d = d.p.d;
    key.r = d.color.r;
    key.g = d.color.g;
    key.bl = d.color.b;
    return key;
}

void Renderer::drawPlaced(const TextureDraw& d, const IRect& box, int boxSrcX, int boxSrcY) {
    // Straight from the texture with its transform and opacity in one pass, only where the
    // picture's pixels that are not clear can reach: a target pixel samples the texels
    // around the point its centre maps to, so the part of the texture that is not clear,
    // grown by a texel, placed, and grown by a pixel for rounding, holds all it changes.
    const Placement& p = d.p;
    const Texture::PixelRect v = trim_ ? d.tex->visibleInside(d.rx, d.ry, d.rw, d.rh)
                                       : Texture::PixelRect{d.rx, d.ry, d.rw, d.rh};
    if (v.empty())
        return;
    const Placement lin{p.a, p.b, p.c, p.d, 0, 0};
    const double vx = v.x - d.rx - 1.0, vy = v.y - d.ry - 1.0;
    const double xs[4] = {vx, vx + v.w + 2.0, vx, vx + v.w + 2.0};
    const double ys[4] = {vy, vy, vy + v.h + 2.0, vy + v.h + 2.0};
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (int i = 0; i < 4; ++i) {
        const double tx = lin.fa() * xs[i] + lin.fc() * ys[i];
        const double ty = lin.fb() * xs[i] + lin.fd() * ys[i];
        x0 = std::min(x0, tx);
        x1 = std::max(x1, tx);
        y0 = std::min(y0, ty);
        y1 = std::max(y1, ty);
    }
    const IRect reach{p.tx + static_cast<int>(std::floor(x0)) - 1,
                      p.ty + static_cast<int>(std::floor(y0)) - 1,
                      p.tx + static_cast<int>(std::ceil(x1)) + 1,
                      p.ty + static_cast<int>(std::ceil(y1)) + 1};
    const IRect full{std::max(box.x0, reach.x0), std::max(box.y0, reach.y0),
                     std::min(box.x1, reach.x1), std::min(box.y1, reach.y1)};
    if (full.empty())
        return;
    const int srcX = boxSrcX + full.x0 - box.x0, srcY = boxSrcY + full.y0 - box.y0;
    Command cmd;
    cmd.op = d.op;
    cmd.src = placedView(d.tex, d.rx, d.ry, d.rw, d.rh, p);
    if (!cmd.src.p)
        return;
    cmd.mask = opacityMask(d.opacity);
    cmd.dst = full;
    cmd.srcX = srcX;
    cmd.srcY = srcY;
    cmd.sig = d.what;
    cmd.sig.path = kPlaced;
    cmd.rotated = (p.b != 0 || p.c != 0) && inverseOf(p, cmd.inverse);
    cmd.opacity = d.opacity;
    record(std::move(cmd));
}

std::shared_ptr<TransformCache::Entry> Renderer::queuePicture(const TextureDraw& d, int w, int h,
                                                              int originX, int originY,
                                                              size_t overhead) {
    auto picture = std::make_shared<TransformCache::Entry>();
    picture->originX = originX;
    picture->originY = originY;
    picture->bytes = static_cast<size_t>(w) * h * 4 + overhead;
    picture->image = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
    if (!picture->image)
        return nullptr;
    Build build;
    build.entry = picture;
    build.src = placedView(d.tex, d.rx, d.ry, d.rw, d.rh, d.p);
    if (!build.src.p)
        return nullptr;
    if (d.tinted)
        build.mask = solid(d.color.r, d.color.g, d.color.b, 255, true);
    else
        build.rotated = (d.p.b != 0 || d.p.c != 0) && inverseOf(d.p, build.inverse);
    pending_.push_back(std::move(build));
    return picture;
}

void Renderer::drawPicture(const TextureDraw& d, TransformCache::EntryPtr entry, uint32_t path) {
    const int w = pixman_image_get_width(entry->image);
    const int h = pixman_image_get_height(entry->image);
    Command cmd;
    cmd.op = d.op;
    cmd.src = PixRef::share(entry->image);
    cmd.mask = opacityMask(d.opacity);
    cmd.sig = d.what;
    cmd.sig.path = path;
    cmd.dst = {d.p.tx - entry->originX, d.p.ty - entry->originY, d.p.tx - entry->originX + w,
               d.p.ty - entry->originY + h};
    cmd.keep = std::move(entry);
    record(std::move(cmd));
}

// ======================================================================================
// 7. recording: solid shapes
// ======================================================================================

void Renderer::fillRect(const Size& size, const AffineTransform& toWindow, Color4B color,
                        BlendMode blend) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0)
        return;
    ++draws_;
    if (backend_) {
        const IRect& c = clips_.back();
        if (!c.empty())
            backend_->fillRect(backendTarget(target_, targetTexture_, width_, height_),
                               {c.x0, c.y0, c.x1, c.y1}, {size, toWindow, color, blend});
        return;
    }
    const pixman_op_t op = blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    Command cmd;
    cmd.op = op;
    cmd.src = solid(mul255(color.r, color.a), mul255(color.g, color.a), mul255(color.b, color.a),
                    color.a);
    cmd.sig.color = packColor(pixColor(color.r, color.g, color.b, color.a));
    auto toTarget = [&](float x, float y) {
        const Vec2 w = toWindow.apply(Vec2(x, y));
        return Vec2(w.x, static_cast<float>(height_) - w.y);
    };
    const Vec2 q[4] = {toTarget(0, 0), toTarget(size.width, 0), toTarget(size.width, size.height),
                       toTarget(0, size.height)};
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const auto& v : q) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (toWindow.b == 0 && toWindow.c == 0) {
        // Axis-aligned: whole pixels, like pictures.
        cmd.dst = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                   static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))};
        if (color.a == 255 && op == PIXMAN_OP_OVER)
            cmd.cover = cmd.dst;
        cmd.sig.path = kFill;
        record(std::move(cmd));
        return;
    }
    cmd.kind = Command::Kind::Triangles;
    auto fx = [](const Vec2& v) {
        return pixman_point_fixed_t{pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)};
    };
    cmd.tris[0] = {fx(q[0]), fx(q[1]), fx(q[2])};
    cmd.tris[1] = {fx(q[0]), fx(q[2]), fx(q[3])};
    cmd.sig.path = kTriangles;
    for (int i = 0; i < 2; ++i) {
        const pixman_triangle_t& t = cmd.tris[i];
        int32_t* c = &cmd.sig.corners[static_cast<size_t>(6 * i)];
        for (const pixman_point_fixed_t& pt : {t.p1, t.p2, t.p3}) {
            *c++ = pt.x;
            *c++ = pt.y;
        }
    }
    cmd.dst = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    record(std::move(cmd));
}

// ======================================================================================
// 8. carrying out a command
// ======================================================================================

void Renderer::execute(const Command& cmd, pixman_image_t* band, int bandTop, int bandBottom,
                       const IRect& area) const {
    const int x0 = std::max(cmd.dst.x0, area.x0), x1 = std::min(cmd.dst.x1, area.x1);
    const int y0 = std::max({cmd.dst.y0, area.y0, bandTop});
    const int y1 = std::min({cmd.dst.y1, area.y1, bandBottom});
    if (x0 >= x1 || y0 >= y1)
        return;
    const int shiftX = x0 - cmd.dst.x0, shiftY = y0 - cmd.dst.y0;
    const int w = x1 - x0, h = y1 - y0;
    switch (cmd.kind) {
        case Command::Kind::Clear: {
            const pixman_box32_t box{x0, y0 - bandTop, x1, y1 - bandTop};
            pixman_image_fill_boxes(PIXMAN_OP_SRC, band, &cmd.clearColor, 1, &box);
            break;
        }
        case Command::Kind::Composite:
            if (cmd.rotated) {
                const SourcePixels pixels{
                    pixman_image_get_data(cmd.src.p), pixman_image_get_width(cmd.src.p),
                    pixman_image_get_height(cmd.src.p), pixman_image_get_stride(cmd.src.p) / 4};
                if (compositeBilinear(cmd.op, pixels, cmd.inverse, cmd.srcX + shiftX,
                                      cmd.srcY + shiftY, cmd.opacity, pixman_image_get_data(band),
                                      pixman_image_get_stride(band) / 4, x0, y0 - bandTop, w, h))
                    break;
            }
            pixman_image_composite32(cmd.op, cmd.src.p, cmd.mask.p, band, cmd.srcX + shiftX,
                                     cmd.srcY + shiftY, cmd.srcX + shiftX, cmd.srcY + shiftY, x0,
                                     y0 - bandTop, w, h);
            break;
        case Command::Kind::Triangles:
            executeTriangles(cmd, band, bandTop, x0, y0, w, h);
            break;
    }
}

void Renderer::executeTriangles(const Command& cmd, pixman_image_t* band, int bandTop, int x0,
                                int y0, int w, int h) {
    // Rasterised into a mask of just the part drawn here.
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
    if (!mask)
        return;
    pixman_triangle_t t[2];
    for (int i = 0; i < 2; ++i) {
        t[i] = cmd.tris[i];
        for (pixman_point_fixed_t* pt : {&t[i].p1, &t[i].p2, &t[i].p3}) {
            pt->x -= pixman_int_to_fixed(x0);
            pt->y -= pixman_int_to_fixed(y0);
        }
    }
    pixman_add_triangles(mask, 0, 0, 2, t);
    pixman_image_composite32(cmd.op, cmd.src.p, mask, band, 0, 0, 0, 0, x0, y0 - bandTop, w, h);
    pixman_image_unref(mask);
}

// ======================================================================================
// 9. flush
// ======================================================================================

void Renderer::prepareForThreads(bool builds) {
    static uint32_t scratchBits = 0;
    pixman_image_t* scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &scratchBits, 4);
    if (!scratch)
        return;
    auto touch = [scratch](pixman_image_t* src, pixman_image_t* mask) {
        if (src)
            pixman_image_composite32(PIXMAN_OP_OVER, src, mask, scratch, 0, 0, 0, 0, 0, 0, 1, 1);
    };
    if (builds) {
        for (const Build& b : pending_)
            touch(b.src.p, b.mask.p);
    } else {
        // After the builds: cached pictures hold their pixels by now.
        for (const Command& c : commands_)
            touch(c.src.p, c.mask.p);
    }
    pixman_image_unref(scratch);
}

void Renderer::buildPictures() {
    // Every picture queued is made, drawn this pass or not: a cached one may be asked for
    // by a later pass.
    auto build = [this](int i) {
        const Build& b = pending_[static_cast<size_t>(i)];
        const int w = pixman_image_get_width(b.entry->image);
        const int h = pixman_image_get_height(b.entry->image);
        if (b.rotated) {
            const SourcePixels pixels{
                pixman_image_get_data(b.src.p), pixman_image_get_width(b.src.p),
                pixman_image_get_height(b.src.p), pixman_image_get_stride(b.src.p) / 4};
            if (compositeBilinear(PIXMAN_OP_SRC, pixels, b.inverse, -b.entry->originX,
                                  -b.entry->originY, 255, pixman_image_get_data(b.entry->image),
                                  pixman_image_get_stride(b.entry->image) / 4, 0, 0, w, h))
                return;
        }
        pixman_image_composite32(PIXMAN_OP_SRC, b.src.p, b.mask.p, b.entry->image,
                                 -b.entry->originX, -b.entry->originY, 0, 0, 0, 0, w, h);
    };
    auto buildAndMeasure = [this, &build](int i) {
        build(i);
        TransformCache::Entry& e = *pending_[static_cast<size_t>(i)].entry;
        const Texture::PixelRect v = Texture::findVisibleInside(
            pixman_image_get_data(e.image), pixman_image_get_stride(e.image) / 4,
            {0, 0, pixman_image_get_width(e.image), pixman_image_get_height(e.image)});
        e.visible[0] = v.x;
        e.visible[1] = v.y;
        e.visible[2] = std::max(0, v.w);
        e.visible[3] = std::max(0, v.h);
        e.visibleKnown = true;
    };
    const int threads = pool_ ? pool_->threadCount() : 1;
    if (threads > 1 && pending_.size() > 1) {
        prepareForThreads(true);
        pool_->run(static_cast<int>(pending_.size()), buildAndMeasure);
    } else {
        for (size_t i = 0; i < pending_.size(); ++i)
            buildAndMeasure(static_cast<int>(i));
    }
    pending_.clear();
}

void Renderer::trimToVisible() {
    // Clear pixels drawn over or added change nothing: a made picture is drawn only where
    // it is not clear, which also keeps its clear margins out of the damage.
    for (Command& cmd : commands_) {
        if (!trim_ || !cmd.keep || !cmd.keep->visibleKnown ||
            (cmd.op != PIXMAN_OP_OVER && cmd.op != PIXMAN_OP_ADD))
            continue;
        const TransformCache::Entry& e = *cmd.keep;
        // Picture pixel (u, v) lands on target pixel (dst.x0 - srcX + u, dst.y0 - srcY + v).
        const int ox = cmd.dst.x0 - cmd.srcX, oy = cmd.dst.y0 - cmd.srcY;
        const IRect v{ox + e.visible[0], oy + e.visible[1], ox + e.visible[0] + e.visible[2],
                      oy + e.visible[1] + e.visible[3]};
        const IRect d{std::max(v.x0, cmd.dst.x0), std::max(v.y0, cmd.dst.y0),
                      std::min(v.x1, cmd.dst.x1), std::min(v.y1, cmd.dst.y1)};
        if (d.empty()) {
            cmd.hidden = true;
            continue;
        }
        cmd.srcX += d.x0 - cmd.dst.x0;
        cmd.srcY += d.y0 - cmd.dst.y0;
        cmd.dst = d;
    }
}

void Renderer::findCachedCover(Command& cmd) const {
    // A transformed picture of the cache drawn over as it is: its opaque inside (an opaque
    // background or panel scaled to the window) is looked for once, when it is drawn again.
    if (cmd.sig.path != kCached || cmd.mask.p || cmd.op != PIXMAN_OP_OVER || !cmd.keep)
        return;
    const TransformCache::Entry& e = *cmd.keep;
    const int w = pixman_image_get_width(e.image), h = pixman_image_get_height(e.image);
    if (static_cast<int64_t>(w) * h < kOpaqueCheckPixels)
        return;
    if (!e.opaqueKnown) {
        if (++e.draws < 2)
            return;
        const Texture::PixelRect in = Texture::findOpaqueInside(
            pixman_image_get_data(e.image), pixman_image_get_stride(e.image) / 4, {0, 0, w, h});
        e.opaque[0] = in.x;
        e.opaque[1] = in.y;
        e.opaque[2] = in.w;
        e.opaque[3] = in.h;
        e.opaqueKnown = true;
    }
    if (static_cast<int64_t>(e.opaque[2]) * e.opaque[3] < kOpaqueCheckPixels)
        return;
    // Picture pixel (u, v) lands on target pixel (dst.x0 - srcX + u, dst.y0 - srcY + v).
    const int ox = cmd.dst.x0 - cmd.srcX, oy = cmd.dst.y0 - cmd.srcY;
    const IRect c{ox + e.opaque[0], oy + e.opaque[1], ox + e.opaque[0] + e.opaque[2],
                  oy + e.opaque[1] + e.opaque[3]};
    cmd.cover = {std::max(c.x0, cmd.dst.x0), std::max(c.y0, cmd.dst.y0), std::min(c.x1, cmd.dst.x1),
                 std::min(c.y1, cmd.dst.y1)};
    if (e.opaque[2] == w && e.opaque[3] == h)
        cmd.op = PIXMAN_OP_SRC;  // the same bytes, copied
}

// The rectangles of d outside `covered`, when they are few; none (draw it all) otherwise.
std::vector<Renderer::IRect> Renderer::shownParts(pixman_region32_t& covered, const IRect& d) {
    constexpr int kMaxParts = 8;
    std::vector<IRect> parts;
    pixman_region32_t shows;
    pixman_region32_init_rect(&shows, d.x0, d.y0, static_cast<unsigned>(d.x1 - d.x0),
                              static_cast<unsigned>(d.y1 - d.y0));
    pixman_region32_subtract(&shows, &shows, &covered);
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&shows, &n);
    if (n <= kMaxParts) {
        for (int i = 0; i < n; ++i)
            parts.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    }
    pixman_region32_fini(&shows);
    return parts;
}

void Renderer::cullHidden() {
    // From the last command back, the opaque parts drawn so far hide what lies under them:
    // a command wholly under them is dropped, one partly under them is drawn only where it
    // shows (when that takes a few rectangles).
    pixman_region32_t covered;
    pixman_region32_init(&covered);
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        Command& cmd = *it;
        cmd.parts.clear();
        if (cmd.hidden)
            continue;
        findCachedCover(cmd);
        const IRect& d = cmd.dst;
        if (pixman_region32_not_empty(&covered)) {
            const pixman_box32_t box{d.x0, d.y0, d.x1, d.y1};
            switch (pixman_region32_contains_rectangle(&covered, &box)) {
                case PIXMAN_REGION_IN:
                    cmd.hidden = true;
                    continue;
                case PIXMAN_REGION_PART:
                    cmd.parts = shownParts(covered, d);
                    break;
                default:
                    break;
            }
        }
        if (!cmd.cover.empty())
            pixman_region32_union_rect(&covered, &covered, cmd.cover.x0, cmd.cover.y0,
                                       static_cast<unsigned>(cmd.cover.x1 - cmd.cover.x0),
                                       static_cast<unsigned>(cmd.cover.y1 - cmd.cover.y0));
    }
    pixman_region32_fini(&covered);
}

// Runs a command in the area, only where it shows.
void Renderer::executeShown(const Command& cmd, pixman_image_t* band, int bandTop, int bandBottom,
                            const IRect& area) const {
    if (cmd.hidden)
        return;
    if (cmd.parts.empty()) {
        execute(cmd, band, bandTop, bandBottom, area);
        return;
    }
    for (const IRect& part : cmd.parts) {
        const IRect both{std::max(part.x0, area.x0), std::max(part.y0, area.y0),
                         std::min(part.x1, area.x1), std::min(part.y1, area.y1)};
        if (!both.empty())
            execute(cmd, band, bandTop, bandBottom, both);
    }
}

void Renderer::composite(pixman_image_t* target, const std::vector<IRect>& areas) {
    const int threads = pool_ ? pool_->threadCount() : 1;
    const int height = pixman_image_get_height(target);
    auto run = [&](pixman_image_t* band, int top, int bottom) {
        // Area by area, so that the pixels of one stay in the cache while it is drawn.
        for (const IRect& area : areas) {
            if (area.y1 <= top || area.y0 >= bottom)
                continue;
            for (const Command& cmd : commands_)
                executeShown(cmd, band, top, bottom, area);
        }
    };
    if (threads <= 1 || height < 64) {
        run(target, 0, height);
        return;
    }
    prepareForThreads(false);
    const int bands = threads * 2;
    const int width = pixman_image_get_width(target);
    uint32_t* bits = pixman_image_get_data(target);
    const int stride = pixman_image_get_stride(target);
    pool_->run(bands, [&](int i) {
        const int top = height * i / bands, bottom = height * (i + 1) / bands;
        if (top >= bottom)
            return;
        pixman_image_t* band = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, width, bottom - top,
            reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                        static_cast<ptrdiff_t>(stride) * top),
            stride);
        run(band, top, bottom);
        pixman_image_unref(band);
    });
}

void Renderer::flush() {
    if (backend_) {
        backend_->flush(backendTarget(target_, targetTexture_, width_, height_));
        return;
    }
    if (commands_.empty() && pending_.empty())
        return;
    buildPictures();
    trimToVisible();
    cullHidden();
    composite(target_, {{0, 0, width_, height_}});
    commands_.clear();
}

// ======================================================================================
// 10. changes only
// ======================================================================================

namespace {

// The union of the rectangles as disjoint rectangles.
std::vector<PixelBox> exactAreas(const std::vector<pixman_box32_t>& changed) {
    std::vector<PixelBox> areas;
    pixman_region32_t region;
    if (pixman_region32_init_rects(&region, changed.data(), static_cast<int>(changed.size()))) {
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &n);
        for (int i = 0; i < n; ++i)
            areas.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    }
    pixman_region32_fini(&region);
    return areas;
}

// The tiles of a grid that the rectangles touch, as runs along each row of tiles joined with
// the same run of the row above: fewer, larger rectangles.
std::vector<PixelBox> tileAreas(const std::vector<pixman_box32_t>& changed, int width, int height) {
    const int cols = (width + kTileW - 1) / kTileW, rows = (height + kTileH - 1) / kTileH;
    std::vector<uint8_t> tiles(static_cast<size_t>(cols) * rows, 0);
    for (const pixman_box32_t& b : changed) {
        for (int r = b.y1 / kTileH; r <= (b.y2 - 1) / kTileH; ++r)
            for (int c = b.x1 / kTileW; c <= (b.x2 - 1) / kTileW; ++c)
                tiles[static_cast<size_t>(r) * cols + c] = 1;
    }
    std::vector<PixelBox> areas;
    std::vector<size_t> above, current;  // indices in areas of the runs ending in a row
    for (int r = 0; r < rows; ++r) {
        const int y0 = r * kTileH, y1 = std::min(height, y0 + kTileH);
        current.clear();
        for (int c = 0; c < cols;) {
            if (!tiles[static_cast<size_t>(r) * cols + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && tiles[static_cast<size_t>(r) * cols + end])
                ++end;
            const int x0 = c * kTileW, x1 = std::min(width, end * kTileW);
            size_t joined = areas.size();
            for (size_t a : above) {
                if (areas[a].x0 == x0 && areas[a].x1 == x1) {
                    areas[a].y1 = y1;
                    joined = a;
                    break;
                }
            }
            if (joined == areas.size())
                areas.push_back({x0, y0, x1, y1});
            current.push_back(joined);
            c = end;
        }
        std::swap(above, current);
    }
    return areas;
}

// The rectangles where two passes differ: a draw of one pass is matched with an equal draw
// of the other, in order; every draw left without a partner marks its rectangle. At a pixel
// outside all of them both passes make the same draws in the same order.
std::vector<pixman_box32_t> changedRects(const Renderer::PassRecord& before,
                                         const std::vector<Renderer::Signature>& drawn,
                                         const std::vector<PixelBox>& where, int width,
                                         int height) {
    auto hash = [](const Renderer::Signature& s) { return signatureHash(s); };
    // The earlier pass's draws by signature, in order within each signature.
    std::vector<std::pair<uint64_t, size_t>> index;
    index.reserve(before.drawn.size());
    for (size_t i = 0; i < before.drawn.size(); ++i)
        index.emplace_back(hash(before.drawn[i]), i);
    std::sort(index.begin(), index.end());
    std::vector<bool> matched(before.drawn.size(), false);

    std::vector<pixman_box32_t> changed;
    auto mark = [&](const PixelBox& b) {
        const int x0 = std::clamp(b.x0, 0, width), x1 = std::clamp(b.x1, 0, width);
        const int y0 = std::clamp(b.y0, 0, height), y1 = std::clamp(b.y1, 0, height);
        if (x0 < x1 && y0 < y1)
            changed.push_back({x0, y0, x1, y1});
    };
    size_t next = 0;  // draws of the earlier pass before this one are passed over
    for (size_t j = 0; j < drawn.size(); ++j) {
        const uint64_t h = hash(drawn[j]);
        auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(h, next));
        bool found = false;
        for (; it != index.end() && it->first == h; ++it) {
            if (before.drawn[it->second] == drawn[j]) {
                matched[it->second] = true;
                next = it->second + 1;
                found = true;
                break;
            }
        }
        if (!found)
            mark(where[j]);
    }
    for (size_t i = 0; i < before.drawn.size(); ++i) {
        if (!matched[i])
            mark(before.where[i]);
    }
    return changed;
}

}  // namespace

int64_t Renderer::cost(const std::vector<PixelBox>& areas) const {
    // Pixels drawn, and for each piece of a draw what starting it costs, in pixels.
    constexpr int64_t kPieceCost = 1500;
    int64_t total = 0;
    auto piece = [&total](const IRect& a, const PixelBox& b) {
        const int64_t w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
        const int64_t h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        if (w > 0 && h > 0)
            total += kPieceCost + w * h;
    };
    for (const Command& cmd : commands_) {
        if (cmd.hidden)
            continue;
        for (const PixelBox& area : areas) {
            if (cmd.parts.empty()) {
                piece(cmd.dst, area);
            } else {
                for (const IRect& part : cmd.parts)
                    piece(part, area);
            }
        }
    }
    return total;
}

void Renderer::listShown(std::vector<Signature>& drawn, std::vector<PixelBox>& where) const {
    drawn.reserve(commands_.size());
    where.reserve(commands_.size());
    for (const Command& cmd : commands_) {
        if (cmd.hidden)
            continue;
        drawn.push_back(cmd.sig);
        where.push_back({cmd.dst.x0, cmd.dst.y0, cmd.dst.x1, cmd.dst.y1});
    }
}

std::vector<PixelBox> Renderer::chooseDamage(const PassRecord& record,
                                             const std::vector<Signature>& drawn,
                                             const std::vector<PixelBox>& where) const {
    const std::vector<PixelBox> whole{{0, 0, width_, height_}};
    if (!record.valid || record.width != width_ || record.height != height_)
        return whole;
    const std::vector<pixman_box32_t> changed = changedRects(record, drawn, where, width_, height_);
    if (changed.empty())
        return {};
    // The cheapest way to draw it: exactly where it changed, whole tiles, or all.
    std::vector<PixelBox> damage = whole;
    int64_t best = cost(whole);
    std::vector<PixelBox> candidates[] = {exactAreas(changed), tileAreas(changed, width_, height_)};
    for (std::vector<PixelBox>& areas : candidates) {
        const int64_t c = cost(areas);
        if (c < best) {
            best = c;
            damage = std::move(areas);
        }
    }
    return damage;
}

bool Renderer::matchesWholePass() const {
    pixman_image_t* all =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, nullptr, width_ * 4);
    if (!all)
        return true;
    for (const Command& cmd : commands_)
        executeShown(cmd, all, 0, height_, {0, 0, width_, height_});
    const auto* a = reinterpret_cast<const uint8_t*>(pixman_image_get_data(all));
    const auto* b = reinterpret_cast<const uint8_t*>(pixman_image_get_data(target_));
    const int strideB = pixman_image_get_stride(target_);
    bool same = true;
    for (int y = 0; y < height_ && same; ++y)
        same = std::memcmp(a + static_cast<size_t>(y) * width_ * 4,
                           b + static_cast<size_t>(y) * strideB,
                           static_cast<size_t>(width_) * 4) == 0;
    pixman_image_unref(all);
    return same;
}

bool Renderer::flushChanges(PassRecord& record, std::vector<PixelBox>& damage, bool check) {
    if (backend_) {
        // A backend draws its passes whole.
        flush();
        damage = {{0, 0, width_, height_}};
        record.valid = false;
        return true;
    }
    buildPictures();
    trimToVisible();
    cullHidden();
    std::vector<Signature> drawn;
    std::vector<PixelBox> where;
    listShown(drawn, where);
    damage = chooseDamage(record, drawn, where);
    std::vector<IRect> areas;
    areas.reserve(damage.size());
    for (const PixelBox& b : damage)
        areas.push_back({b.x0, b.y0, b.x1, b.y1});
    composite(target_, areas);
    const bool same = !check || matchesWholePass();
    record.drawn = std::move(drawn);
    record.where = std::move(where);
    record.width = width_;
    record.height = height_;
    record.valid = true;
    commands_.clear();
    return same;
}

}  // namespace engine
