#pragma once
// Fixture for tests that use the engine: a fresh director with a 768 x 1024 frame and a
// running scene, exact 1/60 s steps, and a check that every Ref made during the test is
// gone at the end, once every process-wide reset (engine::resetProcessState: the game's
// layers, managers and look record) has run. Every test also runs with strict assets
// (support/AssetMisses.h).

#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Advances game time by n steps of 1/60 s.
    void step(int n = 1);
    // Advances by the given seconds, rounded to whole steps.
    void advance(double seconds);

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::Scene* scene() const { return scene_; }

    // Set false in tests that knowingly leave singletons alive.
    bool checkLeaks_ = true;

private:
    engine::Scene* scene_ = nullptr;
    int64_t liveAtStart_ = 0;
};

}  // namespace testing_support
