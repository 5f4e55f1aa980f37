// BM_Screen_GirlMakeUp: one frame of the girl's make-up (game time on by 1/60 s, then the
// whole scene composed on one thread) in the middle of a paint stroke: blusher and lipstick
// already on her face, the eyeshadow list open, and the eyebrow pencil sweeping to and fro
// over her brows, a move a frame, painting as it goes. Arguments: the window size.
//
// BM_Face_Capture: leaving the screen draws her face with everything painted on it into a
// window-sized picture (once per visit). Arguments: the window size.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/LumoMainLayer.h"
#include "bench/BenchGame.h"
#include "engine/render/RenderTexture.h"
#include "scenes/makeup/MakeUpToolView.h"
#include "scenes/makeup/MakeUpView.h"
#include "state/LumoData.h"

namespace {

lumo::MakeUpView* openMakeUp(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 5, {static_cast<float>(state.range(0)),
                                      static_cast<float>(state.range(1))}))
        return nullptr;
    bench::play(2.5);  // the tool pages have slid in
    auto* screen = dynamic_cast<lumo::MakeUpView*>(lumo::LumoMainLayer::getInstance()->getUINode());
    if (!screen)
        state.SkipWithError("no make-up screen");
    return screen;
}

engine::Node* toolOn(lumo::MakeUpView* screen, int page, const char* name, int tag = -1) {
    lumo::MakeUpToolView* tray = screen->getToolView();
    tray->setCurrentPage(page);
    tray->onInitPage(true);
    bench::play(2.5);
    engine::Node* group = tray->getToolRoot()->getChildByName("tool" + std::to_string(page));
    for (engine::Node* n : group->getChildren()) {
        if (n->getName() == name && (tag < 0 || n->getTag() == tag))
            return n;
    }
    return nullptr;
}


void BM_Screen_GirlMakeUp(benchmark::State& state) {
    lumo::MakeUpView* screen = openMakeUp(state);
    if (!screen)
        return;
    const float s = lumo::LumoScreenManager::getScreenSmallScale();
    const engine::Vec2 eyes = bench::centreOf(screen->getFaceLayer("yanjing"));
    auto at = [&](float x, float y) { return eyes + engine::Vec2(x, y) * s; };
    bench::sweep(toolOn(screen, 7, "saihong", 2), at(-84, -119 + 70), at(128, -119 + 70), true);
    bench::sweep(toolOn(screen, 9, "kouhong", 4), at(4, -183 + 70), at(74, -183 + 70), true);
    engine::Node* pencil = toolOn(screen, 2, "meimao2");
    // The pencil's tip (its upper left corner) sweeps over her brows; the list it opened
    // slides in meanwhile.
    bench::sweep(pencil, at(-35, -7 + 70), at(185, -7 + 70), false);
    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    state.counters["dragging"] = screen->getToolView()->getDropingView() != nullptr;
    bench::runFrames(state, [&](int i) {
        const float t = static_cast<float>(i % 24) / 12;
        const float x = t <= 1 ? t : 2 - t;
        fingers.touchMoved(at(-35 + 220 * x, -7 + 70));
    });
    fingers.touchEnded(at(-35, 63));
    bench::endGame();
}
BENCHMARK(BM_Screen_GirlMakeUp)->Apply(bench::screenSizes);

void BM_Face_Capture(benchmark::State& state) {
    lumo::MakeUpView* screen = openMakeUp(state);
    if (!screen)
        return;
    const float s = lumo::LumoScreenManager::getScreenSmallScale();
    const engine::Vec2 eyes = bench::centreOf(screen->getFaceLayer("yanjing"));
    bench::sweep(toolOn(screen, 9, "kouhong", 3), eyes + engine::Vec2(4, -113) * s,
          eyes + engine::Vec2(74, -113) * s, true);
    for (auto _ : state) {
        screen->onSaveFace();
        benchmark::DoNotOptimize(lumo::LumoData::getInstance()->getSaveFace());
    }
    bench::endGame();
}
BENCHMARK(BM_Face_Capture)->Args({768, 1024})->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace
