// BM_Screen_GirlDressUp: a frame of the girl's dress-up 1.5 s after a dress icon was tapped
// on the dress list: the room's skeleton, the girl bobbing in an animated dress, swaying hair,
// a tail and a glittering wand, the list on screen. BM_Screen_Show: a frame of the show 6 s
// in, both characters bobbing in animated clothes, the prince blinking, a sparkle burst on the
// effect layer. Arguments: the window size (768 x 1024, 540 x 960 and 1536 x 2048).
// BM_Screenshot_Write: the screenshot panel's work at 768 x 1024 over the map screen: the
// background, main and UI layers drawn into the capture picture and the PNG written (beside
// its place, then renamed over it), as one save press does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "app/LumoMainLayer.h"
#include "economy/LumoPrintScreenManager.h"
#include "engine/render/RenderTexture.h"
#include "scenes/dressup/DressUpView.h"
#include "state/LumoData.h"

namespace {

engine::Size windowOf(const benchmark::State& state) {
    return {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
}

void BM_Screen_GirlDressUp(benchmark::State& state) {
    srand48(1);
    lumo::LumoData::getInstance()->setShouChi(1);
    lumo::LumoData::getInstance()->setTouFa(3);
    if (!bench::launchGame(state, 6, windowOf(state)))
        return;
    bench::play(2.5);
    if (auto* screen = dynamic_cast<lumo::DressUpView*>(lumo::LumoMainLayer::getInstance()->getUINode())) {
        screen->onAddList(lumo::DRESS_UP_LIST::LianYiQun);
        bench::play(0.6);
        for (const auto& icon : screen->getListView()->getIcons()) {
            if (icon->getIconNum() == 1)
                icon->onClick();
        }
    }
    bench::play(1.5);
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_GirlDressUp)->Apply(bench::screenSizes);

void BM_Screen_Show(benchmark::State& state) {
    srand48(1);
    lumo::LumoData::getInstance()->setLianYiQun(2);
    lumo::LumoData::getInstance()->setShouChi(1);
    if (!bench::launchGame(state, 10, windowOf(state)))
        return;
    bench::play(6.2);  // the third sparkle burst is under way
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_Show)->Apply(bench::screenSizes);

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
