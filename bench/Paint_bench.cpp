// One paint tick of a fast brush stroke on a 512 x 512 canvas, texture update included:
// radius 50, gap filling on, the finger down and then 12 moves 30 pixels apart, all within
// one 0.05 s tick.
//
// BM_Paint_Tick/copy|cover|clear: the paint engine (row spans, table rules, the changed
// rows uploaded into the canvas texture). BM_Paint_TickReference/...: the same work done
// the literal way, pixel by pixel, with a new texture built from the whole canvas.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "tests/support/PaintReference.h"

namespace {

constexpr int kSide = 512;
constexpr int kRadius = 50;
constexpr int kMoves = 12;
constexpr float kStepPixels = 30.f;

std::vector<uint8_t> randomPicture(long seed) {
    srand48(seed);
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    for (auto& b : px)
        b = uint8_t(lrand48() & 0xff);
    return px;
}

// The two pictures as PNG files of this process, removed at the end.
struct Pictures {
    Pictures() {
        dir = std::filesystem::temp_directory_path() /
              ("lumo-paint-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        canvas = write("canvas", randomPicture(1));
        source = write("source", randomPicture(2));
    }
    ~Pictures() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::vector<uint8_t>& px) {
        engine::RefPtr<engine::Image> img = engine::Image::createWithRGBA(kSide, kSide, px.data());
        const std::string path = (dir / (name + ".png")).string();
        img->saveToFile(path);
        return path;
    }
    std::filesystem::path dir;
    std::string canvas, source;
};

engine::Vec2 fingerAt(int i) {
    return {80.f + float(i) * kStepPixels, 256.f + float(i % 3) * 4.f};
}

void BM_Paint_Tick(benchmark::State& state, int rule) {
    Pictures files;
    engine::Scene* scene = bench::freshScene();
    lumo::LumoDrawManager* paint = lumo::LumoDrawManager::getInstance();
    engine::Sprite* sprite = engine::Sprite::create(files.canvas);
    sprite->setAnchorPoint(engine::Vec2());
    scene->addChild(sprite);
    const auto type = static_cast<lumo::DRAWTYPE>(rule);
    for (auto _ : state) {
        paint->onAddDrawImage(sprite, files.canvas, files.source, type, kRadius, true);
        paint->onDrawBegan(fingerAt(0));
        for (int i = 1; i <= kMoves; ++i)
            paint->onDrawMoved(fingerAt(i));
        paint->update(lumo::LumoDrawManager::kTickInterval);
        benchmark::DoNotOptimize(paint->getInitImage()->getData());
    }
    lumo::LumoDrawManager::destroyInstance();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance().drain();
}

void BM_Paint_TickReference(benchmark::State& state, int type) {
    testing_support::PaintReference ref(kSide, kSide, randomPicture(1), randomPicture(2), type,
                                        kRadius, true);
    for (auto _ : state) {
        ref.began(fingerAt(0));
        for (int i = 1; i <= kMoves; ++i)
            ref.moved(fingerAt(i));
        ref.tick();
        engine::RefPtr<engine::Image> img =
            engine::Image::createWithRGBA(kSide, kSide, ref.canvas.data());
        engine::RefPtr<engine::Texture> texture = engine::Texture::create(*img);
        benchmark::DoNotOptimize(texture.get());
        engine::AutoreleasePool::getInstance().drain();
    }
}

// Registered by rule name: BM_Paint_Tick/copy, /cover, /clear and the same for the reference.
const bool registered = [] {
    const char* names[] = {"copy", "cover", "clear"};
    for (int rule = 0; rule < 3; ++rule) {
        benchmark::RegisterBenchmark((std::string("BM_Paint_Tick/") + names[rule]).c_str(),
                                     BM_Paint_Tick, rule)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            (std::string("BM_Paint_TickReference/") + names[rule]).c_str(), BM_Paint_TickReference, rule)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
