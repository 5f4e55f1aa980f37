#pragma once
// Starting over inside one process (tests, hosts that launch the game again): every
// process-wide singleton registers how it goes back to a fresh launch, once, when it is
// first made, and resetProcessState() runs them all. A singleton that exists has registered,
// so a start over cannot leave one out.
//
//     static Manager* m = [] {
//         auto* made = new Manager();
//         engine::registerReset("Manager", [made] { made->reset(); });
//         return made;
//     }();

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Registers (or replaces, keeping its place) the reset named `name`.
void registerReset(std::string_view name, std::function<void()> reset);
// Runs every registered reset, the last registered first (as destructors run): what was
// made later, and may use what was made before it, goes first. The resets stay registered.
// A reset may register others; they run in the next call.
void resetProcessState();
// Names of the registered resets, in the order they were first registered.
[[nodiscard]] std::vector<std::string> registeredResets();

}  // namespace engine

namespace engine {

// Registers `made`'s own reset under `name` and hands `made` back, for a singleton made on
// first use:
//     static Manager* instance = engine::withReset("Manager", new Manager(), &Manager::reset);
template <class T, class R>
T* withReset(std::string_view name, T* made, R (T::*reset)()) {
    registerReset(name, [made, reset] { (made->*reset)(); });
    return made;
}

}  // namespace engine
