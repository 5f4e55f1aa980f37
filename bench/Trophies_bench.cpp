// BM_Screen_Trophies: one frame of the trophy screen (game time on by 1/60 s, then the whole
// scene composed on one thread) at its busiest: six trophies won, the one just won
// sparkling, the dragging hint sliding, the screen stars falling and the sea-palace
// background playing, 0.35 s in. Arguments: the window size (768 x 1024 and 540 x 960, and
// the desktop's largest, 1536 x 2048).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchGame.h"
#include "state/TrophyManager.h"

namespace {

void BM_Screen_Trophies(benchmark::State& state) {
    srand48(3);
    const engine::Size window(static_cast<float>(state.range(0)),
                              static_cast<float>(state.range(1)));
    if (!bench::launchGame(state, 0, window))
        return;
    lumo::TrophyManager* trophies = lumo::TrophyManager::getInstance();
    for (int id = 1; id <= 6; ++id)
        trophies->records()[static_cast<size_t>(id - 1)].open = true;
    trophies->setNewOpenTrophy(6);
    lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::Trophy, false);
    bench::play(0.35);  // the stars at their steady number, the sparkle at its fullest
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_Trophies)->Apply(bench::screenSizes);

}  // namespace
