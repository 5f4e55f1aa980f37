// BM_Screen_PrinceDressUp: one frame of the prince's dress-up (game time on by 1/60 s, then
// the whole scene composed on one thread) at its busiest: the prince floating and blinking
// in the clothes that move (8), with a tail swishing, a crown and a glittering trident, the
// clothes list open and an icon dragged out of it following the finger. Arguments: the
// window size.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/LumoMainLayer.h"
#include "bench/BenchGame.h"
#include "scenes/dressup/PrinceDressUpView.h"
#include "state/LumoData.h"

namespace {

void BM_Screen_PrinceDressUp(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 3, {static_cast<float>(state.range(0)),
                                      static_cast<float>(state.range(1))}))
        return;
    lumo::LumoData* data = lumo::LumoData::getInstance();
    data->setPrinceYiFu(8);
    data->setPrinceWeiBa(5);
    data->setPrinceTouShi(5);
    data->setPrinceShouChi(1);
    lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::PrinceDressUp, false);
    bench::play(1.0);
    auto* screen =
        dynamic_cast<lumo::PrinceDressUpView*>(lumo::LumoMainLayer::getInstance()->getUINode());
    if (!screen) {
        state.SkipWithError("no dress-up screen");
        return;
    }
    screen->onAddList(lumo::PRINCE_DRESS_UP_LIST::YiFu);
    bench::play(1.0);
    lumo::LumoListIconView* icon = screen->getListView()->getIcons().at(3).get();
    const engine::Size& size = icon->getContentSize();
    const engine::Vec2 from = icon->convertToWorldSpace({size.width / 2, size.height / 2});
    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    fingers.touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
        fingers.touchMoved(from + engine::Vec2(-20.f * i, 0));
        bench::play(1.0 / 60);
    }
    state.counters["dragging"] = screen->getListView()->getDropingView() != nullptr;
    int i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i++ % 48) / 24;
        const float y = t <= 1 ? t : 2 - t;
        fingers.touchMoved(from + engine::Vec2(-200, -300 * y));
        engine::Director::getInstance()->tick(bench::kFrame);
    }
    fingers.touchEnded(from + engine::Vec2(-200, 0));
    bench::endGame();
}
BENCHMARK(BM_Screen_PrinceDressUp)->Apply(bench::screenSizes);

}  // namespace
