#include "support/EngineTest.h"

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/ProcessState.h"

namespace testing_support {

void EngineTest::SetUp() {
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setFrameSize(engine::Size(768, 1024));
    liveAtStart_ = engine::Ref::liveCount();
    scene_ = engine::Scene::create();
    director()->runWithScene(scene_);
}

void EngineTest::TearDown() {
    director()->reset();
    // The game's singletons (layers, managers, the look record) go back to a fresh launch
    // first, so that a Ref one of them still holds counts as a leak of the test.
    engine::resetProcessState();
    engine::AutoreleasePool::getInstance().drain();
    if (checkLeaks_) {
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_)
            << "Refs made by the test (the engine's or the game's) are still alive after "
               "every registered reset ran";
    }
}

void EngineTest::step(int n) {
    for (int i = 0; i < n; ++i)
        director()->tick(kStep);
}

void EngineTest::advance(double seconds) {
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace testing_support
