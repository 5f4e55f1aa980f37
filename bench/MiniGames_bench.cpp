// The coin games. Needs the app package beside the benchmark (<build>/package).
//
// BM_Screen_Mole, BM_Screen_Fruit, BM_Screen_Bottle: one frame of each game composed on one
// thread at its busiest: six moles up with a hit one bursting under the hammer; eight fruit
// falling with a full basket and a score pop; the bottle spinning in flight over three
// boards. The game runs on between frames; every second of game time it is set up afresh
// (outside the timing), so the busy moment lasts. Arguments: the window size.
// BM_Bottle_PhysicsStep: one update of the bottle game (a world step and the nodes moved
// to their bodies) with the bottle in flight and three solid boards.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/LumoUiLayer.h"
#include "bench/BenchGame.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "minigames/DaDiShuView.h"
#include "minigames/JieShuiGuoView.h"
#include "minigames/RongPingZiView.h"

namespace {

using bench::kFrame;

// The game launched headless at the window size of the arguments, with the package's assets.
bool launch(benchmark::State& state, int compositorThreads) {
    srand48(3);
    return bench::startGame(state, bench::argumentFrame(state), compositorThreads);
}

void ticks(int n) {
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance()->tick(kFrame);
}

// Frames of a game that `setUp` builds and brings to its busy moment; rebuilt every second.
void runFrames(benchmark::State& state, const std::function<lumo::CoinGameView*()>& setUp) {
    if (!launch(state, 1))
        return;
    ticks(150);  // logo and home behind the game
    lumo::CoinGameView* game = setUp();
    int frames = 0;
    for (auto _ : state) {
        engine::Director::getInstance()->tick(kFrame);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            game->leaveGame();
            game = setUp();
            state.ResumeTiming();
        }
    }
    bench::endGame();
}

engine::Vec2 worldCentre(engine::Node* n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

void BM_Screen_Mole(benchmark::State& state) {
    runFrames(state, [] {
        auto* game = lumo::DaDiShuView::create();
        lumo::LumoUiLayer::getInstance()->addHideBannerUI(game);
        while (game->getActiveMoles().size() < 6)
            game->onAddDiShu();
        ticks(13);
        lumo::DiShuView* mole = game->getActiveMoles().front();
        mole->setIsZhaDan(false);
        auto& input = engine::Director::getInstance()->getEventDispatcher();
        const engine::Vec2 at = worldCentre(mole->getSprite());
        input.touchBegan(at);
        input.touchEnded(at);
        ticks(19);  // the burst of stars and the score pop
        return game;
    });
}
BENCHMARK(BM_Screen_Mole)->Apply(bench::screenSizes);

void BM_Screen_Fruit(benchmark::State& state) {
    runFrames(state, [] {
        auto* game = lumo::JieShuiGuoView::create();
        lumo::LumoUiLayer::getInstance()->addHideBannerUI(game);
        engine::Node* basket = game->getBasket();
        for (int i = 0; i < 6; ++i) {
            game->onAddShuiGuo();
            lumo::ShuiGuoView* item = game->getItems().back();
            item->setIsZhaDan(false);
            item->stopAllActions();
            item->setPosition(basket->getParent()->convertToWorldSpace(basket->getPosition()));
            game->onDecodeHit();
        }
        for (int i = 0; i < 8; ++i)
            game->onAddShuiGuo();
        ticks(70);  // the fruit well inside the screen
        return game;
    });
}
BENCHMARK(BM_Screen_Fruit)->Apply(bench::screenSizes);

void throwBottle() {
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    input.touchBegan(engine::Vec2(300, 300));
    ticks(6);
    input.touchEnded(engine::Vec2(340, 300));
}

void BM_Screen_Bottle(benchmark::State& state) {
    runFrames(state, [] {
        auto* game = lumo::RongPingZiView::create();
        lumo::LumoUiLayer::getInstance()->addHideBannerUI(game);
        ticks(30);  // the first scroll
        game->addQiao(false);
        throwBottle();
        ticks(10);
        return game;
    });
}
BENCHMARK(BM_Screen_Bottle)->Apply(bench::screenSizes);

void BM_Bottle_PhysicsStep(benchmark::State& state) {
    if (!launch(state, 0))
        return;
    ticks(150);
    auto* game = lumo::RongPingZiView::create();
    lumo::LumoUiLayer::getInstance()->addHideBannerUI(game);
    ticks(30);
    game->addQiao(true);  // three boards, all solid
    throwBottle();
    ticks(12);
    b2Body* bottle = game->getPingZiBody();
    const b2Vec2 at = bottle->GetPosition();
    const b2Vec2 v = bottle->GetLinearVelocity();
    const float angle = bottle->GetAngle();
    for (auto _ : state) {
        bottle->SetTransform(at, angle);
        bottle->SetLinearVelocity(v);
        bottle->SetAngularVelocity(b2_pi);
        game->update(lumo::RongPingZiWorldView::kStepSeconds);
    }
    bench::endGame();
}
BENCHMARK(BM_Bottle_PhysicsStep)->Args({768, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace
