// BM_Screen_Home, BM_Screen_Map: one frame of the screen (game time on by 1/60 s, then the
// whole scene composed on one thread) in its busiest moment. Arguments: the window size
// (768 x 1024, 540 x 960 and 1536 x 2048).
// - Home, 5 s in: the background, the characters and three or four jellyfish playing, the
//   title wiggling, the start and privacy buttons pulsing, screen stars sparkling.
// - Map, 2.5 s in with the settings panel open: both layout timelines and both decoration
//   armatures playing, the coin widget and the next-to-last swirl of a tapped step.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/LumoButtonLayer.h"
#include "bench/BenchGame.h"

namespace {

engine::Size windowOf(const benchmark::State& state) {
    return {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
}

void BM_Screen_Home(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 2, windowOf(state)))
        return;
    bench::play(5.0);
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_Home)->Apply(bench::screenSizes);

void BM_Screen_Map(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 3, windowOf(state)))
        return;
    lumo::LumoButtonLayer::getInstance()->onSetOn(nullptr);
    bench::play(2.5);
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_Map)->Apply(bench::screenSizes);

}  // namespace
