// BM_Screen_PrinceMakeUp: one frame of the prince's make-up (game time on by 1/60 s, then
// the whole scene composed on one thread) in the middle of a paint stroke: spiky hair and
// blue eyes on, his lashes already painted, and the brow pencil 2 sweeping to and fro over his brows, a move a frame, painting as it goes,
// its colour list open beside him and his room animating behind. Arguments: the window
// size.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/LumoMainLayer.h"
#include "bench/BenchGame.h"
#include "scenes/makeup/MakeUpListView.h"
#include "scenes/makeup/MakeUpToolView.h"
#include "scenes/makeup/PrinceMakeUpView.h"
#include "state/LumoData.h"

namespace {

engine::Node* toolOn(lumo::PrinceMakeUpView* screen, int page, const std::string& name) {
    lumo::MakeUpToolView* tray = screen->getToolView();
    tray->setCurrentPage(page);
    tray->onInitPage(true);
    bench::play(1.0);
    return tray->getToolNode("tool" + std::to_string(page) + "/" + name);
}


void BM_Screen_PrinceMakeUp(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 8, bench::argumentFrame(state)))
        return;
    lumo::LumoData* data = lumo::LumoData::getInstance();
    data->setPrinceTouFa(3);
    data->setPrinceYanJing(2);
    data->setPrinceJieMao2(3);
    data->setPrinceMeiMao2(5);
    lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::PrinceMakeUp, false);
    bench::play(1.0);
    auto* screen =
        dynamic_cast<lumo::PrinceMakeUpView*>(lumo::LumoMainLayer::getInstance()->getUINode());
    if (!screen) {
        state.SkipWithError("no make-up screen");
        return;
    }
    // Offsets from the middle of his face in design units (y up): the tip of a pencil or
    // brush is the copy's upper left corner, 75 units left of and above the finger.
    const float s = lumo::LumoScreenManager::getScreenSmallScale();
    const engine::Vec2 face = bench::centreOf(screen->findUINode("face"));
    auto at = [&](float x, float y) { return face + engine::Vec2(x, y) * s; };
    bench::sweep(toolOn(screen, 3, "jiemao2"), at(-40, -57), at(190, -57), true);
    engine::Node* pencil = toolOn(screen, 2, "meimao2");
    bench::sweep(pencil, at(-35, 11), at(185, 11), false);
    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    state.counters["dragging"] = screen->getToolView()->getDropingView() != nullptr;
    state.counters["list"] = screen->getListView()->isVisible();
    bench::runFrames(state, [&](int i) {
        const float t = static_cast<float>(i % 24) / 12;
        const float x = t <= 1 ? t : 2 - t;
        fingers.touchMoved(at(-35 + 220 * x, 11));
    });
    fingers.touchEnded(at(-35, 11));
    bench::endGame();
}
BENCHMARK(BM_Screen_PrinceMakeUp)->Apply(bench::screenSizes);

}  // namespace
