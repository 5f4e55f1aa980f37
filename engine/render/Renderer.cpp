#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/render/ThreadPool.h"
#include "engine/render/TransformCache.h"

namespace engine {

namespace {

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

// Sets on src the transform target -> source for: target = L * source.
bool setInverse(pixman_image_t* src, const Placement& p) {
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
    pixman_transform t;
    if (!pixman_transform_from_pixman_f_transform(&t, &inv))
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

// Pictures larger than this are drawn straight from the texture instead of being cached.
constexpr int64_t kMaxCachedPixels = 4 << 20;

}  // namespace

struct Renderer::Command {
    enum class Kind { Composite, Clear, Triangles };
    Kind kind = Kind::Composite;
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
};

Renderer::Renderer(pixman_image_t* target, TransformCache* cache, ThreadPool* pool)
    : target_(target), cache_(cache), pool_(pool) {
    width_ = pixman_image_get_width(target);
    height_ = pixman_image_get_height(target);
    clips_.push_back({0, 0, width_, height_});
}

Renderer::~Renderer() {
    flush();
}

void Renderer::clear(Color4B color) {
    Command cmd;
    cmd.kind = Command::Kind::Clear;
    cmd.clearColor = pixColor(mul255(color.r, color.a), mul255(color.g, color.a),
                              mul255(color.b, color.a), color.a);
    cmd.dst = {0, 0, width_, height_};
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
    commands_.push_back(std::move(cmd));
}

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
    // The rectangle in whole texture pixels, inside the texture.
    const int rx =
        std::clamp(static_cast<int>(std::lround(texRect.minX())), 0, tex->getPixelsWide());
    const int ry =
        std::clamp(static_cast<int>(std::lround(texRect.minY())), 0, tex->getPixelsHigh());
    const int rx1 =
        std::clamp(static_cast<int>(std::lround(texRect.maxX())), rx, tex->getPixelsWide());
    const int ry1 =
        std::clamp(static_cast<int>(std::lround(texRect.maxY())), ry, tex->getPixelsHigh());
    const int rw = rx1 - rx, rh = ry1 - ry;
    if (rw <= 0 || rh <= 0)
        return;
    ++draws_;

    const Placement p = place(toWindow, static_cast<float>(rh), height_);
    if (std::abs(p.det()) < 1e-9)
        return;  // squashed to nothing
    const pixman_op_t op = blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const bool tinted = !(color == Color3B::white());
    PixRef opacityMask = opacity == 255 ? PixRef() : solid(0, 0, 0, opacity);

    // Untransformed and untinted: a straight copy at the rounded position.
    if (p.identity() && !tinted) {
        Command cmd;
        cmd.op = op;
        cmd.src = PixRef::share(tex->pixmanImage());
        cmd.mask = std::move(opacityMask);
        cmd.srcX = rx;
        cmd.srcY = ry;
        cmd.dst = {p.tx, p.ty, p.tx + rw, p.ty + rh};
        record(std::move(cmd));
        return;
    }

    const Bounds lb = linearBounds(p, rw, rh);
    const int bx0 = static_cast<int>(std::floor(lb.x0 + 1e-6));
    const int by0 = static_cast<int>(std::floor(lb.y0 + 1e-6));
    const int bx1 = static_cast<int>(std::ceil(lb.x1 - 1e-6));
    const int by1 = static_cast<int>(std::ceil(lb.y1 - 1e-6));
    const int cw = bx1 - bx0, ch = by1 - by0;
    if (cw <= 0 || ch <= 0)
        return;
    bool cacheable =
        cache_ && hint == DrawHint::Cached && static_cast<int64_t>(cw) * ch <= kMaxCachedPixels;
    TransformCache::Key key;
    TransformCache::EntryPtr entry;
    if (cacheable) {
        key.texture = tex->id();
        key.version = tex->version();
        key.rx = rx;
        key.ry = ry;
        key.rw = rw;
        key.rh = rh;
        key.a = p.a;
        key.b = p.b;
        key.c = p.c;
        key.d = p.d;
        key.r = color.r;
        key.g = color.g;
        key.bl = color.b;
        entry = cache_->find(key);
        // A picture seen for the first time is drawn straight from the texture (the same
        // bytes as through the cache); only one asked for again is kept. So pictures whose
        // scale or rotation changes every frame cost one pass and no cache space.
        if (!entry && !cache_->missedBefore(key))
            cacheable = false;
    }

    // A picture of w x h target pixels, with texture-rectangle pixel (0, 0) at (originX,
    // originY) from its corner, made (transformed and tinted) in flush(); null when it cannot
    // be. overhead: bytes counted for it beyond its pixels.
    auto queuePicture = [&](int w, int h, int originX, int originY,
                            size_t overhead) -> std::shared_ptr<TransformCache::Entry> {
        auto picture = std::make_shared<TransformCache::Entry>();
        picture->originX = originX;
        picture->originY = originY;
        picture->bytes = static_cast<size_t>(w) * h * 4 + overhead;
        picture->image = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
        if (!picture->image)
            return nullptr;
        Build build;
        build.entry = picture;
        build.src = placedView(tex, rx, ry, rw, rh, p);
        if (!build.src.p)
            return nullptr;
        if (tinted)
            build.mask = solid(color.r, color.g, color.b, 255, true);
        pending_.push_back(std::move(build));
        return picture;
    };

    // Both paths sample with the same transform (texture pixel -> its offset from where the
    // texture's corner lands), so they give the same bytes.
    if (!cacheable) {
        const IRect full{p.tx + bx0, p.ty + by0, p.tx + bx1, p.ty + by1};
        if (!tinted) {
            // Straight from the texture with its transform and opacity in one pass.
            Command cmd;
            cmd.op = op;
            cmd.src = placedView(tex, rx, ry, rw, rh, p);
            if (!cmd.src.p)
                return;
            cmd.mask = std::move(opacityMask);
            cmd.dst = full;
            cmd.srcX = bx0;
            cmd.srcY = by0;
            record(std::move(cmd));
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
        entry = queuePicture(vis.x1 - vis.x0, vis.y1 - vis.y0, p.tx - vis.x0, p.ty - vis.y0, 0);
        if (!entry)
            return;
    } else if (!entry) {
        auto fresh = queuePicture(cw, ch, -bx0, -by0, 128);
        if (!fresh)
            return;
        cache_->insert(key, fresh);
        entry = std::move(fresh);
    }
    const int w = pixman_image_get_width(entry->image);
    const int h = pixman_image_get_height(entry->image);
    Command cmd;
    cmd.op = op;
    cmd.src = PixRef::share(entry->image);
    cmd.mask = std::move(opacityMask);
    cmd.keep = entry;
    cmd.dst = {p.tx - entry->originX, p.ty - entry->originY, p.tx - entry->originX + w,
               p.ty - entry->originY + h};
    record(std::move(cmd));
}

void Renderer::fillRect(const Size& size, const AffineTransform& toWindow, Color4B color,
                        BlendMode blend) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0)
        return;
    ++draws_;
    const pixman_op_t op = blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    Command cmd;
    cmd.op = op;
    cmd.src = solid(mul255(color.r, color.a), mul255(color.g, color.a), mul255(color.b, color.a),
                    color.a);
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
        record(std::move(cmd));
        return;
    }
    cmd.kind = Command::Kind::Triangles;
    auto fx = [](const Vec2& v) {
        return pixman_point_fixed_t{pixman_double_to_fixed(v.x), pixman_double_to_fixed(v.y)};
    };
    cmd.tris[0] = {fx(q[0]), fx(q[1]), fx(q[2])};
    cmd.tris[1] = {fx(q[0]), fx(q[2]), fx(q[3])};
    cmd.dst = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    record(std::move(cmd));
}

void Renderer::execute(const Command& cmd, pixman_image_t* band, int bandTop,
                       int bandBottom) const {
    const int y0 = std::max(cmd.dst.y0, bandTop), y1 = std::min(cmd.dst.y1, bandBottom);
    if (y0 >= y1)
        return;
    const int shift = y0 - cmd.dst.y0;
    switch (cmd.kind) {
        case Command::Kind::Clear: {
            const pixman_box32_t box{cmd.dst.x0, y0 - bandTop, cmd.dst.x1, y1 - bandTop};
            pixman_image_fill_boxes(PIXMAN_OP_SRC, band, &cmd.clearColor, 1, &box);
            break;
        }
        case Command::Kind::Composite:
            pixman_image_composite32(cmd.op, cmd.src.p, cmd.mask.p, band, cmd.srcX,
                                     cmd.srcY + shift, cmd.srcX, cmd.srcY + shift, cmd.dst.x0,
                                     y0 - bandTop, cmd.dst.x1 - cmd.dst.x0, y1 - y0);
            break;
        case Command::Kind::Triangles: {
            // Rasterised into a mask clipped to this band's part of the clipped rectangle.
            const int w = cmd.dst.x1 - cmd.dst.x0, h = y1 - y0;
            pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
            if (!mask)
                break;
            pixman_triangle_t t[2];
            for (int i = 0; i < 2; ++i) {
                t[i] = cmd.tris[i];
                for (pixman_point_fixed_t* pt : {&t[i].p1, &t[i].p2, &t[i].p3}) {
                    pt->x -= pixman_int_to_fixed(cmd.dst.x0);
                    pt->y -= pixman_int_to_fixed(y0);
                }
            }
            pixman_add_triangles(mask, 0, 0, 2, t);
            pixman_image_composite32(cmd.op, cmd.src.p, mask, band, 0, 0, 0, 0, cmd.dst.x0,
                                     y0 - bandTop, w, h);
            pixman_image_unref(mask);
            break;
        }
    }
}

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

void Renderer::flush() {
    if (commands_.empty() && pending_.empty())
        return;
    const int threads = pool_ ? pool_->threadCount() : 1;
    // Cached pictures first: each is independent of the others.
    auto build = [this](int i) {
        const Build& b = pending_[static_cast<size_t>(i)];
        const int w = pixman_image_get_width(b.entry->image);
        const int h = pixman_image_get_height(b.entry->image);
        pixman_image_composite32(PIXMAN_OP_SRC, b.src.p, b.mask.p, b.entry->image,
                                 -b.entry->originX, -b.entry->originY, 0, 0, 0, 0, w, h);
    };
    if (threads > 1 && pending_.size() > 1) {
        prepareForThreads(true);
        pool_->run(static_cast<int>(pending_.size()), build);
    } else {
        for (size_t i = 0; i < pending_.size(); ++i)
            build(static_cast<int>(i));
    }
    pending_.clear();

    if (threads <= 1 || height_ < 64) {
        for (const Command& cmd : commands_)
            execute(cmd, target_, 0, height_);
    } else {
        prepareForThreads(false);
        const int bands = threads * 2;
        uint32_t* bits = pixman_image_get_data(target_);
        const int stride = pixman_image_get_stride(target_);
        pool_->run(bands, [&](int i) {
            const int top = height_ * i / bands, bottom = height_ * (i + 1) / bands;
            if (top >= bottom)
                return;
            pixman_image_t* band = pixman_image_create_bits(
                PIXMAN_a8r8g8b8, width_, bottom - top,
                reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) +
                                            static_cast<ptrdiff_t>(stride) * top),
                stride);
            for (const Command& cmd : commands_)
                execute(cmd, band, top, bottom);
            pixman_image_unref(band);
        });
    }
    commands_.clear();
}

}  // namespace engine
