// BM_Screen_StoreGate: one frame with the step gate open, composed on one thread: the
// gate's grey layer and padlock, the store panel on the UI layer with both cards and their
// bars, and the loading spinner of a video turning over it all. BM_Screen_BuyDialog: the
// item purchase dialog. Both on their own, without the screen they would cover (its cost is
// its own benchmark's); BM_Screen_StoreGateOverTrophies puts the gate over the trophy screen. Arguments: the window
// size (768 x 1024, 540 x 960 and 1536 x 2048). Needs the app package beside the benchmark.

#include <benchmark/benchmark.h>

#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "bench/BenchGame.h"
#include "economy/MiniStoreView.h"
#include "economy/StoreDialogs.h"
#include "engine/scene/Director.h"
#include "state/LumoData.h"
#include "state/MapManager.h"

namespace {

enum class Dialog { Gate, Buy, GateOverTrophies };

void storeFrame(benchmark::State& state, Dialog dialog) {
    srand48(3);
    if (!bench::startGame(state, bench::argumentFrame(state)))
        return;
    engine::Director* d = engine::Director::getInstance();
    // Past the logo: the main layer holds no screen unless the trophies are asked for.
    for (int i = 0; i < 150; ++i)
        d->tick(1.0f / 60);
    engine::Node* under = lumo::LumoMainLayer::getInstance();
    if (dialog == Dialog::GateOverTrophies) {
        lumo::LumoScreenManager::getInstance()->changeScene(lumo::CURRENTSCENE::Trophy, false);
        under = lumo::LumoMainLayer::getInstance()->getUINode();
    }
    lumo::LumoData::getInstance()->setCoinNum(40);
    lumo::LumoData::getInstance()->setRewardVideoStepNum(2);
    if (dialog != Dialog::Buy) {
        for (auto& step : lumo::MapManager::getInstance()->records())
            step.buyOpen = false;
        lumo::MiniStoreView* gate = lumo::MiniStoreView::createGate(8, nullptr);
        under->addChild(gate);
        lumo::LumoUiLayer::getInstance()->addChild(lumo::VideoLoadingView::create());
    } else {
        lumo::BuyView* buy = lumo::BuyView::create();
        buy->addCoinNum(10);
        lumo::LumoUiLayer::getInstance()->addChild(buy);
    }
    // The gate's panel is in (3.7 s) and every card has popped.
    for (int i = 0; i < 240; ++i)
        d->tick(1.0f / 60);
    bench::runFrames(state);
    bench::endGame();
}

void BM_Screen_StoreGate(benchmark::State& state) {
    storeFrame(state, Dialog::Gate);
}
void BM_Screen_BuyDialog(benchmark::State& state) {
    storeFrame(state, Dialog::Buy);
}
void BM_Screen_StoreGateOverTrophies(benchmark::State& state) {
    storeFrame(state, Dialog::GateOverTrophies);
}
BENCHMARK(BM_Screen_StoreGate)->Apply(bench::screenSizes);
BENCHMARK(BM_Screen_BuyDialog)->Apply(bench::screenSizes);
BENCHMARK(BM_Screen_StoreGateOverTrophies)->Apply(bench::screenSizes);

}  // namespace
