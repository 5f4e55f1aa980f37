// BM_Particles_Step50: 50 endless particle systems of 100 particles (additive, a 32 x 32
// picture, sizes 12 to 28 pixels, white) spread over a 768 x 1024 frame, advanced by 1/60 s
// and drawn by the compositor: one frame per iteration. BM_Particles_Step50Tinted: the same
// with colours running from orange to pink over each particle's life.

#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"

#include <cmath>

#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// The body of both benchmarks. The seeds are the same in both, so only the colour settings differ
// between them.
void run(benchmark::State& state, bool tinted) {
    Director* d = Director::getInstance();
    Scene* scene = bench::freshScene(Size(768, 1024), 1);

    RefPtr<Image> img = Image::createWithRGBA(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Alpha falls with the distance from the centre: pixel (15, 15) gets 243, while a
            // corner has r of about 1.37 and is clamped to 0. Without the clamp its negative value
            // would not fit the unsigned byte.
            const float r = std::hypot(x - 15.5f, y - 15.5f) / 16;
            img->setPixel(x, y,
                          {255, 220, 150, static_cast<uint8_t>(std::clamp(1 - r, 0.f, 1.f) * 255)});
        }
    }
    RefPtr<Texture> tex = Texture::create(*img);
    ParticleDescription desc;
    desc.maxParticles = 100;
    desc.duration = -1;
    desc.lifespan = 1;
    // 120 a second, each living 1 s, would make 120, so the cap of 100 is the limit. It is reached
    // after about 0.83 s, within the 1.5 s of warm-up below.
    desc.emissionRate = 120;
    desc.speed = 60;
    desc.speedVariance = 30;
    desc.angleVariance = 180;
    desc.gravityY = -40;
    desc.startSize = 28;
    desc.finishSize = 12;
    if (tinted) {
        desc.startColor = {1.f, 0.6f, 0.3f, 1.f};
        desc.finishColor = {1.f, 0.2f, 0.6f, 0.f};
    }
    desc.blendSource = 770;
    desc.blendDestination = 1;
    // One copy serves all 50 systems; later changes to `desc` would not reach them.
    auto shared = std::make_shared<const ParticleDescription>(desc);
    for (int i = 0; i < 50; ++i) {
        ParticleSystem* p = ParticleSystem::createWithDescription(shared, tex.get());
        p->setSeed(static_cast<uint32_t>(i));
        // Five columns and ten rows, by integer division: i = 49 lands at (680, 935), still inside
        // the frame.
        p->setPosition(80 + (i % 5) * 150, 80 + (i / 5) * 95);
        scene->addChild(p);
    }
    for (int i = 0; i < 90; ++i)
        d->tick(1.0f / 60);  // fill every system
    int particles = 0;
    for (auto _ : state) {
        d->tick(1.0f / 60);
    }
    // Counted after the timed loop. The cast is unchecked, so the scene must hold nothing but
    // particle systems.
    for (Node* n : scene->getChildren())
        particles += static_cast<ParticleSystem*>(n)->getParticleCount();
    state.counters["particles"] = particles;
    d->setPainter(nullptr);
    d->reset();
    TextureCache::getInstance().removeAllTextures();
}
void BM_Particles_Step50(benchmark::State& state) {
    run(state, false);
}
void BM_Particles_Step50Tinted(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_Particles_Step50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles_Step50Tinted)->Unit(benchmark::kMillisecond);

}  // namespace
