// The one list of process-wide resets: run last-made first, a name registered again keeps
// its place, and a reset that registers another does not disturb the run under way.

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names are unique to this file: the list is process-wide and other tests of the same
// executable may have registered their own.
std::vector<std::string> ran;

void add(const std::string& name) {
    engine::registerReset(name, [name] { ran.push_back(name); });
}

std::vector<std::string> ranOf(const std::vector<std::string>& names) {
    std::vector<std::string> mine;
    for (const auto& r : ran) {
        for (const auto& n : names) {
            if (r == n)
                mine.push_back(r);
        }
    }
    return mine;
}

TEST(ProcessState, ResetsRunLastRegisteredFirstAndStayRegistered) {
    add("ps.first");
    add("ps.second");
    add("ps.third");
    add("ps.first");  // registered again: same place, one entry
    ran.clear();
    engine::resetProcessState();
    const std::vector<std::string> names = {"ps.first", "ps.second", "ps.third"};
    EXPECT_EQ(ranOf(names), (std::vector<std::string>{"ps.third", "ps.second", "ps.first"}));
    ran.clear();
    engine::resetProcessState();
    EXPECT_EQ(ranOf(names).size(), 3u);
}

TEST(ProcessState, AResetThatRegistersAnotherRunsItNextTime) {
    engine::registerReset("ps.maker", [] {
        ran.push_back("ps.maker");
        add("ps.made");
    });
    ran.clear();
    engine::resetProcessState();
    EXPECT_EQ(ranOf({"ps.maker", "ps.made"}), (std::vector<std::string>{"ps.maker"}));
    ran.clear();
    engine::resetProcessState();
    EXPECT_EQ(ranOf({"ps.maker", "ps.made"}), (std::vector<std::string>{"ps.made", "ps.maker"}));
}

struct Counter {
    int value = 5;
    void reset() { value = 0; }
};

TEST(ProcessState, WithResetHandsBackTheObjectAndResetsIt) {
    static Counter* c = engine::withReset("ps.counter", new Counter(), &Counter::reset);
    EXPECT_EQ(c->value, 5);
    engine::resetProcessState();
    EXPECT_EQ(c->value, 0);
}

}  // namespace
