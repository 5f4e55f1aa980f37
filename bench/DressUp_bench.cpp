// BM_Screenshot_Write: the screenshot panel's work at 768 x 1024 over the map screen: the
// background, main and UI layers drawn into the capture picture and the PNG written (beside
// its place, then renamed over it), as one save press does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "economy/LumoPrintScreenManager.h"
#include "engine/render/RenderTexture.h"

namespace {

void BM_Screenshot_Write(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 3))
        return;
    bench::play(2.5);
    const std::string path =
        (std::filesystem::temp_directory_path() / "lumo-bench-shot.png").string();
    lumo::LumoPrintScreenManager* shots = lumo::LumoPrintScreenManager::getInstance();
    for (auto _ : state) {
        engine::RenderTexture* shot = shots->printScreen();
        if (!shot || !shot->saveToFile(path)) {
            state.SkipWithError("the picture could not be written");
            break;
        }
    }
    std::remove(path.c_str());
    bench::endGame();
}
BENCHMARK(BM_Screenshot_Write)->Unit(benchmark::kMillisecond);

}  // namespace
