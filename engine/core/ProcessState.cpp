#include "engine/core/ProcessState.h"

#include <utility>

namespace engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;  // never destroyed before the process ends
    return list;
}

}  // namespace

void registerReset(std::string_view name, std::function<void()> reset) {
    for (Entry& e : entries()) {
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    }
    entries().push_back({std::string(name), std::move(reset)});
}

void resetProcessState() {
    // A copy: a reset may register again (a layer made anew) while the list is walked.
    const std::vector<Entry> now = entries();
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (it->reset)
            it->reset();
    }
}

std::vector<std::string> registeredResets() {
    std::vector<std::string> names;
    for (const Entry& e : entries())
        names.push_back(e.name);
    return names;
}

}  // namespace engine
