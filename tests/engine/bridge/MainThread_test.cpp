// Host notifications posted from other threads run on the main thread, at the next frame.

#include "engine/bridge/MainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/scene/Director.h"

namespace {

// Posts callbacks from a second thread and checks that they wait until Director::tick runs them,
// in posting order, on the thread that ticks. A null callback is ignored. The two vectors need no
// lock, because the callbacks touch them only inside tick(), which comes after the join.
TEST(PostToMainThread, RunsAtTheNextTickOnTheTickingThread) {
    auto* director = engine::Director::getInstance();
    director->reset();
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;

    std::thread host([&] {
        engine::postToMainThread([&] {
            ranOn.push_back(std::this_thread::get_id());
            order.push_back(1);
        });
        engine::postToMainThread([&] {
            ranOn.push_back(std::this_thread::get_id());
            order.push_back(2);
        });
        engine::postToMainThread(nullptr);  // nothing to run, nothing queued
    });
    host.join();
    EXPECT_TRUE(order.empty()) << "ran before the frame";

    director->tick(1.0f / 60);
    ASSERT_EQ(order, (std::vector<int>{1, 2}));
    for (const auto& id : ranOn)
        EXPECT_EQ(id, mainId);
    // A second tick must find nothing left: each callback runs once.
    director->tick(1.0f / 60);
    EXPECT_EQ(order.size(), 2u);
    director->reset();
}

}  // namespace
