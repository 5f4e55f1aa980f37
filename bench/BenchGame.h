#pragma once
// The whole game launched for benchmarks of its screens: the app package of the build tree,
// the compositor on one thread, the default (silent, in-memory, host-less) services, and
// exact 1/60 s frames.

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameEntry.h"
#include "app/LumoMain.h"
#include "app/LumoScreenManager.h"
#include "bench/BenchScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

// Launches the game in a window of `frame`, composed on `compositorThreads` threads (0 leaves
// the painter as it is), at its logo; false (and the benchmark skipped) without a package.
inline bool startGame(benchmark::State& state, engine::Size frame, int compositorThreads = 1) {
    const auto package = packageDir("ditu.csb");
    if (package.empty()) {
        state.SkipWithError("no app package beside the benchmark");
        return false;
    }
    freshScene(frame, compositorThreads);
    engine::FileUtils::getInstance().reset();
    engine::FileUtils::getInstance().setAssetRoot(package.string());
    lumo::AppDelegate().applicationDidFinishLaunching();
    return true;
}

// The window size the benchmark's two arguments give.
inline engine::Size argumentFrame(const benchmark::State& state) {
    return engine::Size(static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
}

// Launches the game in a window of `frame` and goes straight to `screen`; false (and the
// benchmark skipped) without a package.
inline bool launchGame(benchmark::State& state, int screen,
                       engine::Size frame = engine::Size(768, 1024)) {
    if (!startGame(state, frame))
        return false;
    lumo::LumoScreenManager::getInstance()->changeScene(screen, false);
    return true;
}

// The window sizes every screen benchmark runs at: the design size, a phone's and a tablet's.
inline void screenSizes(benchmark::internal::Benchmark* b) {
    b->Args({768, 1024})->Args({540, 960})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
}

// Game time on by whole frames.
inline void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
        engine::Director::getInstance()->tick(kFrame);
}

// Runs the benchmark's frames and reports what share of the frame the compositor redrew in
// them ("redrawn", 1 = every frame whole). `beforeFrame(i)`, when given, runs before frame i
// (a finger that moves a step a frame).
inline void runFrames(benchmark::State& state,
                      const std::function<void(int frame)>& beforeFrame = {}) {
    auto* compositor =
        dynamic_cast<engine::Compositor*>(engine::Director::getInstance()->getPainter());
    const uint64_t redrawn0 = compositor ? compositor->redrawnPixels() : 0;
    const uint64_t painted0 = compositor ? compositor->paintedPixels() : 0;
    int frame = 0;
    for (auto _ : state) {
        if (beforeFrame)
            beforeFrame(frame++);
        engine::Director::getInstance()->tick(kFrame);
    }
    if (compositor && compositor->paintedPixels() > painted0)
        state.counters["redrawn"] = static_cast<double>(compositor->redrawnPixels() - redrawn0) /
                                    static_cast<double>(compositor->paintedPixels() - painted0);
}

inline void endGame() {
    lumo::LumoMain::shutdown();
    engine::AutoreleasePool::getInstance().drain();
    engine::Director* d = engine::Director::getInstance();
    d->setPainter(nullptr);
    d->reset();
    d->purgeCachedData();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().reset();
}

// The middle of a node's content in window pixels.
inline engine::Vec2 centreOf(const engine::Node* n) {
    const engine::Size& s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Lifts a tray's tool (120 pixels up from its middle) and sweeps from `from` to `to` (window
// points), a move a frame; `release`: let go and let the tool fly back.
inline void sweep(engine::Node* tool, engine::Vec2 from, engine::Vec2 to, bool release) {
    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 start = centreOf(tool);
    fingers.touchBegan(start);
    fingers.touchMoved(start + engine::Vec2(0, 120));
    for (int i = 0; i <= 12; ++i) {
        play(1.0 / 60);
        fingers.touchMoved(from + (to - from) * (static_cast<float>(i) / 12));
    }
    if (release) {
        fingers.touchEnded(to);
        play(0.5);
    }
}

}  // namespace bench
