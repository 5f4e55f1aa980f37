// Reference counting, the autorelease pool and the live count that the leak checks use.

#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"

namespace {
using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

// Ids in the order of destruction. It lies outside the objects so that it can still be read once
// they are gone.
std::vector<int> destroyed;

class Probe : public Ref {
public:
    explicit Probe(int id) : id_(id) {}
    bool init() { return id_ >= 0; }  // a negative id fails, as a failed init() would
    ~Probe() override { destroyed.push_back(id_); }
    int id_;
};

class RefTest : public ::testing::Test {
protected:
    // The drain comes first: objects left by earlier tests add their ids to the list and lower the
    // live count, so clearing and counting must wait until they are gone.
    void SetUp() override {
        AutoreleasePool::getInstance().drain();
        destroyed.clear();
        start_ = Ref::liveCount();
    }
    // Objects still waiting in the pool are no leak, so they are let go before the count is
    // compared with the one at the start.
    void TearDown() override {
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(Ref::liveCount(), start_);
    }
    int64_t start_ = 0;
};

TEST_F(RefTest, CreatedObjectLivesUntilThePoolDrains) {
    Probe* p = engine::makeRef<Probe>(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Ref::liveCount(), start_ + 1);
    // The single reference belongs to the pool, so the caller owns nothing and must retain p to
    // keep it past the next drain.
    EXPECT_EQ(p->referenceCount(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(Ref::liveCount(), start_);
}

TEST_F(RefTest, RetainedObjectSurvivesTheDrain) {
    Probe* p = engine::makeRef<Probe>(2);
    // Now there are two references, the pool's and this one. The drain gives up the pool's, which
    // leaves 1 for the release below to end.
    p->retain();
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(p->referenceCount(), 1u);
    p->release();
    EXPECT_EQ(destroyed, std::vector<int>{2});
}

TEST_F(RefTest, FailedInitDestroysAtOnceAndGivesNull) {
    EXPECT_EQ(engine::makeRef<Probe>(-1), nullptr);
    EXPECT_EQ(destroyed, std::vector<int>{-1});
    // A destroyed object must not stay listed in the pool, or the next drain would release freed
    // memory.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    struct Chain : Ref {
        Ref* next;
        explicit Chain(Ref* n) : next(n) {}
        ~Chain() override { next->autorelease(); }
    };
    // The tail starts with its creator's reference, which the Chain destructor later hands to the
    // pool while that pool is being drained. The first drain therefore destroys the chain and
    // leaves exactly one entry, the tail.
    Probe* tail = new Probe(7);
    (new Chain(tail))->autorelease();
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(destroyed, std::vector<int>{7});
}

TEST_F(RefTest, RefPtrOwnsWhatItHolds) {
    Probe* p = new Probe(3);
    {
        // The pointer adds its own reference, making 2, so the creator can give up its own and
        // leave 1.
        RefPtr<Probe> a(p);
        p->release();  // the creator's reference
        EXPECT_EQ(p->referenceCount(), 1u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(p->referenceCount(), 2u);
        b = b;  // self-assignment keeps the object
        EXPECT_EQ(p->referenceCount(), 2u);
        // A move hands the reference over without touching the count, and leaves b empty.
        RefPtr<Probe> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(p->referenceCount(), 2u);
        c = a.get();  // same object through the raw pointer
        EXPECT_EQ(p->referenceCount(), 2u);
        // Drops c's reference, from 2 to 1; a still holds the object, which dies when a leaves the
        // block.
        c.reset();
        EXPECT_EQ(p->referenceCount(), 1u);
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<int>{3});
}

}  // namespace
