// One director tick over a tree of 2,000 nodes, each with a running action.

#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

void BM_Core_TickTree2000(benchmark::State& state) {
    using namespace engine;
    Director* d = Director::getInstance();
    Scene* scene = bench::freshScene();
    // 40 groups of 50: a realistic depth of three levels.
    for (int g = 0; g < 40; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 49; ++i) {
            Node* n = Node::create();
            n->setContentSize(Size(64, 64));
            group->addChild(n, i % 3);
            n->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
        }
        group->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
    }
    d->tick(1.f / 60);
    for (auto _ : state) {
        d->tick(1.f / 60);
    }
    d->reset();
}
BENCHMARK(BM_Core_TickTree2000)->Unit(benchmark::kMicrosecond);

}  // namespace
