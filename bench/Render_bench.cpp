// The compositor against plain pixman on a synthetic frame: 768 x 1024, 150 pictures of
// 128 x 128 scaled 0.5 to 2 and rotated 0 to 60 degrees (about 6.3 megapixels of picture
// area), each with an opacity.
//
// BM_Render_PixmanFloor150: the same draw list as plain pixman calls (clear, then every
// picture with its bilinear transform and opacity mask), the peer to beat.
// BM_Render_GameFrame150: the pictures as sprites of a scene, drawn by the director; the
// transforms stay the same between frames. BM_Render_GameFrame150Moving: every sprite's
// rotation changes every frame. BM_Render_EmptyFrame: a scene with nothing in it.
// The *_Threads4 variants composite on four threads.

#include <benchmark/benchmark.h>

#include <pixman.h>
#include "bench/BenchScene.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TransformCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kW = 768, kH = 1024, kCount = 150, kSide = 128;

struct Item {
    float x, y, scale, rotation;
    uint8_t opacity;
};

// A soft disc with a coloured ring: alpha everywhere, like the game's pictures.
Texture* makePicture(int i) {
    RefPtr<Image> img = Image::createWithRGBA(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f - kSide / 2.f) / (kSide / 2.f);
            const float dy = (y + 0.5f - kSide / 2.f) / (kSide / 2.f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - r) * 8.0f, 0.0f, 1.0f);
            img->setPixel(
                x, y,
                {static_cast<uint8_t>(60 + (i * 37) % 190), static_cast<uint8_t>(255 * r * a),
                 static_cast<uint8_t>((x * 2 + i) % 256), static_cast<uint8_t>(255 * a)});
        }
    }
    return Texture::create(*img);
}

struct Synthetic {
    std::vector<RefPtr<Texture>> textures;
    std::vector<Item> items;
    double area = 0;  // picture pixels drawn, summed
    Synthetic() {
        srand48(20261222);
        for (int i = 0; i < 8; ++i)
            textures.emplace_back(makePicture(i));
        for (int i = 0; i < kCount; ++i) {
            Item it;
            // Skewed towards the large end so the area comes to about 6.3 megapixels.
            it.scale = 0.5f + 1.5f * std::pow(static_cast<float>(drand48()), 0.4f);
            it.rotation = 60.0f * static_cast<float>(drand48());
            it.x = static_cast<float>(drand48() * kW);
            it.y = static_cast<float>(drand48() * kH);
            it.opacity = static_cast<uint8_t>(160 + lrand48() % 96);
            area += double(kSide) * kSide * it.scale * it.scale;
            items.push_back(it);
        }
    }
};

Synthetic& synthetic() {
    static Synthetic* s = new Synthetic();
    return *s;
}

void BM_Render_PixmanFloor150(benchmark::State& state) {
    Synthetic& syn = synthetic();
    std::vector<uint32_t> bits(static_cast<size_t>(kW) * kH);
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, bits.data(), kW * 4);
    const pixman_color_t black{0, 0, 0, 0xffff};
    const pixman_box32_t all{0, 0, kW, kH};
    std::vector<pixman_image_t*> masks;
    for (const Item& it : syn.items) {
        const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(it.opacity * 257)};
        masks.push_back(pixman_image_create_solid_fill(&c));
    }
    for (auto _ : state) {
        pixman_image_fill_boxes(PIXMAN_OP_SRC, frame, &black, 1, &all);
        for (size_t i = 0; i < syn.items.size(); ++i) {
            const Item& it = syn.items[i];
            pixman_image_t* src = syn.textures[i % syn.textures.size()]->pixmanImage();
            // Frame pixel -> picture pixel: about the picture's centre, rotated and scaled.
            const double rad = it.rotation * M_PI / 180.0;
            pixman_f_transform fwd;
            pixman_f_transform_init_identity(&fwd);
            pixman_f_transform_translate(&fwd, nullptr, -kSide / 2.0, -kSide / 2.0);
            pixman_f_transform_scale(&fwd, nullptr, it.scale, it.scale);
            pixman_f_transform_rotate(&fwd, nullptr, std::cos(rad), std::sin(rad));
            pixman_f_transform_translate(&fwd, nullptr, it.x, kH - it.y);
            pixman_f_transform inv;
            pixman_f_transform_invert(&inv, &fwd);
            pixman_transform t;
            pixman_transform_from_pixman_f_transform(&t, &inv);
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            const double half =
                kSide * it.scale * (std::abs(std::cos(rad)) + std::abs(std::sin(rad))) / 2;
            const int x0 = static_cast<int>(std::floor(it.x - half));
            const int y0 = static_cast<int>(std::floor(kH - it.y - half));
            const int side = static_cast<int>(std::ceil(2 * half)) + 1;
            pixman_image_composite32(PIXMAN_OP_OVER, src, masks[i], frame, x0, y0, 0, 0, x0, y0,
                                     side, side);
            pixman_image_set_transform(src, nullptr);
        }
        benchmark::DoNotOptimize(bits.data());
    }
    for (auto* m : masks)
        pixman_image_unref(m);
    pixman_image_unref(frame);
    state.counters["picture_MP"] = syn.area / 1e6;
}

// A scene of the synthetic pictures as sprites, centred on their positions.
void buildScene(std::vector<Sprite*>& sprites) {
    Synthetic& syn = synthetic();
    Scene* scene = bench::freshScene(Size(kW, kH));
    sprites.clear();
    for (size_t i = 0; i < syn.items.size(); ++i) {
        const Item& it = syn.items[i];
        Sprite* s = Sprite::createWithTexture(syn.textures[i % syn.textures.size()].get());
        s->setPosition(it.x, it.y);
        s->setScale(it.scale);
        s->setRotation(it.rotation);
        s->setOpacity(it.opacity);
        scene->addChild(s);
        sprites.push_back(s);
    }
    TransformCache::shared().clear();
    Director::getInstance()->tick(1.0f / 60);  // the first frame fills the cache
}

void gameFrame(benchmark::State& state, int threads, bool moving, bool empty) {
    Director* d = Director::getInstance();
    Compositor* c = Compositor::install(threads);
    std::vector<Sprite*> sprites;
    buildScene(sprites);
    if (empty) {
        d->getRunningScene()->removeAllChildren();
        d->tick(1.0f / 60);
    }
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            ++frame;
            for (size_t i = 0; i < sprites.size(); ++i) {
                const Item& it = synthetic().items[i];
                sprites[i]->setRotation(std::fmod(it.rotation + 0.37f * frame, 60.0f));
            }
        }
        d->tick(1.0f / 60);
        benchmark::DoNotOptimize(c->frameBuffer());
    }
    state.counters["draws"] = static_cast<double>(c->lastDrawCount());
    state.counters["cache_MB"] = static_cast<double>(TransformCache::shared().bytes()) / (1 << 20);
    d->reset();
    d->setPainter(nullptr);
    TransformCache::shared().clear();
}

void BM_Render_GameFrame150(benchmark::State& s) {
    gameFrame(s, 1, false, false);
}
void BM_Render_GameFrame150Moving(benchmark::State& s) {
    gameFrame(s, 1, true, false);
}
void BM_Render_EmptyFrame(benchmark::State& s) {
    gameFrame(s, 1, false, true);
}
void BM_Render_GameFrame150_Threads4(benchmark::State& s) {
    gameFrame(s, 4, false, false);
}
void BM_Render_GameFrame150Moving_Threads4(benchmark::State& s) {
    gameFrame(s, 4, true, false);
}
void BM_Render_EmptyFrame_Threads4(benchmark::State& s) {
    gameFrame(s, 4, false, true);
}

}  // namespace

BENCHMARK(BM_Render_PixmanFloor150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_GameFrame150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_GameFrame150Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_GameFrame150_Threads4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render_GameFrame150Moving_Threads4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render_EmptyFrame_Threads4)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// What a host pays to read the frame as a straight-alpha picture (window upload,
// screenshots) after the 150-picture frame.
void BM_Render_LastFrameImage(benchmark::State& state) {
    Director* d = Director::getInstance();
    Compositor* c = Compositor::install(1);
    std::vector<Sprite*> sprites;
    buildScene(sprites);
    for (auto _ : state) {
        state.PauseTiming();
        d->tick(1.0f / 60);
        state.ResumeTiming();
        benchmark::DoNotOptimize(c->lastFrame()->getData());
    }
    d->reset();
    d->setPainter(nullptr);
    TransformCache::shared().clear();
}

}  // namespace

BENCHMARK(BM_Render_LastFrameImage)->Unit(benchmark::kMillisecond);

namespace {

// A paint canvas re-uploaded as the paint engine does 20 times a second: 512 x 512 with
// soft alpha. BM_Render_TextureUpdate512 replaces the whole picture,
// BM_Render_TextureUpdateRows64 the 64 rows a brush stroke touched.
RefPtr<Image> paintCanvas() {
    RefPtr<Image> canvas = Image::createWithRGBA(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            canvas->setPixel(x, y,
                             {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90,
                              static_cast<uint8_t>((x * y) & 0xff)});
    return canvas;
}

void BM_Render_TextureUpdate512(benchmark::State& state) {
    RefPtr<Image> canvas = paintCanvas();
    RefPtr<Texture> tex = Texture::create(*canvas);
    for (auto _ : state) {
        tex->update(*canvas);
        benchmark::DoNotOptimize(tex->data());
    }
}

void BM_Render_TextureUpdateRows64(benchmark::State& state) {
    RefPtr<Image> canvas = paintCanvas();
    RefPtr<Texture> tex = Texture::create(*canvas);
    int first = 0;
    for (auto _ : state) {
        tex->updateRows(*canvas, first, 64);
        first = (first + 64) % 512;
        benchmark::DoNotOptimize(tex->data());
    }
}

}  // namespace

BENCHMARK(BM_Render_TextureUpdate512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render_TextureUpdateRows64)->Unit(benchmark::kMicrosecond);
