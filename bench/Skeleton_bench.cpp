// BM_Skeleton_Step10: 10 armatures of 20 bones (a chain, each bone with a slot showing a
// 24 x 24 picture of one atlas), each playing a looping animation that turns and moves
// every bone; advanced by 1/60 s and drawn by the compositor: one frame per iteration.

#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"

#include <memory>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace {

using namespace engine;

// Both JSON builders loop to this count, so each picture name "p0" to "p19" shown by a slot has
// its rectangle in the atlas.
constexpr int kBones = 20;

// Builds the four lists in one pass. Bone, slot, skin entry and timeline number i all carry the
// name "b" + i, and it is this shared name that ties them together, so it must stay the same in
// all four.
std::string skeletonJson() {
    std::string bones, slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        const std::string n = "b" + std::to_string(i);
        // Bone 0 is the root and has no transform. Each later bone hangs from the one before it,
        // 18 units along x and turned by 8 degrees, so a bone's place depends on the whole chain
        // above it.
        bones += std::string(i ? "," : "") + "{\"name\":\"" + n + "\"" +
                 (i ? ",\"parent\":\"b" + std::to_string(i - 1) +
                          "\",\"transform\":{\"x\":18,\"skX\":8,\"skY\":8}"
                    : "") +
                 "}";
        slots += std::string(i ? "," : "") + "{\"name\":\"" + n + "\",\"parent\":\"" + n + "\"}";
        skin += std::string(i ? "," : "") + "{\"name\":\"" + n + "\",\"display\":[{\"name\":\"p" +
                std::to_string(i) + "\"}]}";
        // Both timelines fill the animation's 24 frames: rotation as 12 + 12 + 0, going from 0 to
        // 15 degrees and back, and translation as 24 + 0, sliding y from 0 to 4. A zero duration
        // marks the closing key.
        timelines += std::string(i ? "," : "") + "{\"name\":\"" + n +
                     "\",\"rotateFrame\":[{\"duration\":12,\"tweenEasing\":0},{\"duration\":12,"
                     "\"tweenEasing\":0,\"rotate\":15},{\"duration\":0}],\"translateFrame\":[{"
                     "\"duration\":24,"
                     "\"tweenEasing\":0},{\"duration\":0,\"y\":4}]}";
    }
    // A playTimes of 0 loops without end, so the benchmark may run for as many iterations as it
    // likes. At 24 frames a second one loop lasts a second, or 60 ticks.
    return "{\"version\":\"5.5\",\"frameRate\":24,\"armature\":[{\"name\":\"chain\",\"bone\":[" +
           bones + "],\"slot\":[" + slots + "],\"skin\":[{\"slot\":[" + skin +
           "]}],\"animation\":[{\"name\":\"wave\",\"duration\":24,\"playTimes\":0,\"bone\":[" +
           timelines + "]}]}]}";
}

std::string atlasJson() {
    std::string subs;
    for (int i = 0; i < kBones; ++i) {
        // Five cells to a row, 25 apart, leave one pixel between the 24-pixel pictures. The last,
        // i = 19, sits at x = 100, y = 75 and ends inside the 128 x 128 atlas.
        subs += std::string(i ? "," : "") + "{\"name\":\"p" + std::to_string(i) +
                "\",\"x\":" + std::to_string((i % 5) * 25) +
                ",\"y\":" + std::to_string((i / 5) * 25) + ",\"width\":24,\"height\":24}";
    }
    return "{\"imagePath\":\"atlas.png\",\"width\":128,\"height\":128,\"SubTexture\":[" + subs +
           "]}";
}

void BM_Skeleton_Step10(benchmark::State& state) {
    Director* d = Director::getInstance();
    Scene* scene = bench::freshScene(Size(768, 1024), 1);

    RefPtr<Image> img = Image::createWithRGBA(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            img->setPixel(x, y,
                          {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 120, 230});
    RefPtr<Texture> tex = Texture::create(*img);
    const std::string ske = skeletonJson(), atlas = atlasJson();
    for (int i = 0; i < 10; ++i) {
        // Each display holds its own copy of the data, as the game's views do.
        auto s = SkeletonReader::parseSkeleton(ske, "chain_ske.json");
        auto a = SkeletonReader::parseAtlas(atlas, "chain_tex.json");
        // The parsed data is moved into the display, which leaves s and a hollow, so they have to
        // be parsed afresh on each pass.
        ArmatureDisplay* disp = ArmatureDisplay::create(
            std::make_shared<const SkeletonData>(std::move(*s)),
            std::make_shared<const TextureAtlasData>(std::move(*a)), tex.get());
        disp->play("wave");
        // Two columns and five rows: i = 9 lands at (400, 820), within the 768 x 1024 scene.
        disp->setPosition(100 + (i % 2) * 300, 100 + (i / 2) * 180);
        scene->addChild(disp);
    }
    // One frame before the timed loop keeps first-frame work out of the measurement.
    d->tick(1.0f / 60);
    for (auto _ : state) {
        d->tick(1.0f / 60);
    }
    state.counters["bones"] = 10 * kBones;
    d->setPainter(nullptr);
    d->reset();
    TextureCache::getInstance().removeAllTextures();
}
BENCHMARK(BM_Skeleton_Step10)->Unit(benchmark::kMillisecond);

}  // namespace
