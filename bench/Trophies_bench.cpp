// BM_Screen_Trophies: one frame of the trophy screen, composed on one thread, at its busiest:
// six trophies won, the one just won sparkling, the dragging hint sliding, the screen stars
// falling and the sea-palace background playing. Arguments: the window size (768 x 1024 and
// 540 x 960). Needs the app package beside the benchmark (<build>/package).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/GameEntry.h"
#include "app/LumoMain.h"
#include "app/LumoScreenManager.h"
#include "bench/BenchScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Director.h"
#include "state/TrophyManager.h"

namespace {

void BM_Screen_Trophies(benchmark::State& state) {
    const auto package = bench::packageDir("jiangbei.csb");
    if (package.empty()) {
        state.SkipWithError("no app package beside the benchmark");
        return;
    }
    engine::Director* d = engine::Director::getInstance();
    bench::freshScene(
        engine::Size(static_cast<float>(state.range(0)), static_cast<float>(state.range(1))));
    engine::Compositor::install(1);
    auto& files = engine::FileUtils::getInstance();
    files.reset();
    files.setAssetRoot(package.string());
    srand48(3);
    lumo::AppDelegate().applicationDidFinishLaunching();
    lumo::LumoScreenManager* screens = lumo::LumoScreenManager::getInstance();
    lumo::TrophyManager* trophies = lumo::TrophyManager::getInstance();
    for (int id = 1; id <= 6; ++id)
        trophies->records()[static_cast<size_t>(id - 1)].open = true;
    trophies->setNewOpenTrophy(6);
    screens->changeScene(lumo::CURRENTSCENE::Trophy, false);
    // Let the stars reach their steady number and the sparkle its fullest.
    for (int i = 0; i < 20; ++i)
        d->tick(1.0f / 60);
    for (auto _ : state) {
        d->tick(1.0f / 60);
    }
    lumo::LumoMain::shutdown();
    engine::AutoreleasePool::getInstance().drain();
    files.reset();
    d->reset();
}
BENCHMARK(BM_Screen_Trophies)->Args({768, 1024})->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace
