// Named view factories: a name builds what its factory builds, with the declared arguments;
// a name without a factory, or a factory taken out, builds nothing.

#include "engine/scene/ViewRegistry.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

namespace {

using engine::Node;
using engine::ViewName;
using engine::ViewRegistry;

// Sets factories under fixed names, asks for views by name and reads the name of the node that
// comes back to see which factory ran and with what values. The argument types are part of each
// ViewName, so set() and make() must agree on them. The registry is reached through static calls
// and its contents outlive a test, so the fixture takes all three names out after each one.
constexpr ViewName<> kPanel{"test.Panel"};
constexpr ViewName<int> kCard{"test.Card"};
constexpr ViewName<int, int> kStore{"test.Store"};
// The same name declared with other arguments: a mistake the registry refuses to build.
constexpr ViewName<> kCardWithoutId{"test.Card"};

class ViewRegistryTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // Some factories capture a test's locals by reference and must not outlive it. The plain
        // ViewName<> is used even for names set with arguments, so taking out goes by the name
        // alone.
        for (const char* n : {"test.Panel", "test.Card", "test.Store"})
            ViewRegistry::set(ViewName<>{n}, nullptr);
        EngineTest::TearDown();
    }
};

// Only the pool holds the new node, so it may be read until the next step; these tests take none.
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

TEST_F(ViewRegistryTest, ANameBuildsWithItsArgumentsOrNothingWithoutAFactory) {
    EXPECT_EQ(ViewRegistry::make(kPanel), nullptr);
    EXPECT_EQ(ViewRegistry::make(kCard, 3), nullptr);

    ViewRegistry::set(kPanel, [] { return named("panel"); });
    ViewRegistry::set(kCard, [](int id) { return named("card" + std::to_string(id)); });
    ViewRegistry::set(kStore, [](int coins, int videos) {
        return named(std::to_string(coins) + "/" + std::to_string(videos));
    });
    EXPECT_TRUE(ViewRegistry::has("test.Card"));

    Node* panel = ViewRegistry::make(kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "panel");
    Node* card = ViewRegistry::make(kCard, 7);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getName(), "card7");
    Node* store = ViewRegistry::make(kStore, 100, 3);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getName(), "100/3");
}

TEST_F(ViewRegistryTest, AFactoryTakenOutOrReplacedNoLongerBuilds) {
    int first = 0, second = 0;
    ViewRegistry::set(kPanel, [&] {
        ++first;
        return named("a");
    });
    ViewRegistry::set(kPanel, [&] {
        ++second;
        return named("b");
    });
    ASSERT_NE(ViewRegistry::make(kPanel), nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ViewRegistry::set(kPanel, nullptr);
    EXPECT_FALSE(ViewRegistry::has("test.Panel"));
    EXPECT_EQ(ViewRegistry::make(kPanel), nullptr);
    EXPECT_EQ(second, 1);
}

TEST_F(ViewRegistryTest, ANameAskedWithOtherArgumentsBuildsNothing) {
    int built = 0;
    // The name matches but this factory needs an int, so it must not be entered without one.
    ViewRegistry::set(kCard, [&](int) {
        ++built;
        return named("card");
    });
    EXPECT_EQ(ViewRegistry::make(kCardWithoutId), nullptr);
    EXPECT_EQ(built, 0);
}

TEST_F(ViewRegistryTest, AFactoryMayBuildNothing) {
    // The cast gives the lambda the return type Node*. A caller has to expect null even when has()
    // is true.
    ViewRegistry::set(kPanel, [] { return static_cast<Node*>(nullptr); });
    EXPECT_EQ(ViewRegistry::make(kPanel), nullptr);
}

}  // namespace
