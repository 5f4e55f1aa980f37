#pragma once
// A host made of C++ functions registered under (class, method, signature): the desktop
// host's stand-in for the phone's Java side, and the tests' view of what the game asked
// for. Every call is recorded in order, whether a method answered it or not.

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/bridge/HostBridge.h"

namespace engine {

class RegistryBridge : public HostBridge {
public:
    // A method's result: the text for "()Ljava/lang/String;" (nullopt is a null string);
    // ignored for other signatures.
    using Method = std::function<std::optional<std::string>()>;

    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        bool found = false;
    };

    // Registers (or replaces) a method. Only a call with exactly this class, name and
    // signature reaches it.
    void add(std::string className, std::string method, std::string signature, Method fn);
    void addVoid(std::string className, std::string method, std::function<void()> fn);
    void addString(std::string className, std::string method, std::function<std::string()> fn);
    void remove(std::string_view className, std::string_view method, std::string_view signature);

    HostResult call(std::string_view className, std::string_view method,
                    std::string_view signature) override;

    [[nodiscard]] std::vector<Call> calls() const;
    // Calls naming this method (of this class), answered or not.
    [[nodiscard]] std::size_t callCount(std::string_view className, std::string_view method) const;
    [[nodiscard]] std::size_t callCount(std::string_view method) const;
    void clearCalls();

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    // Methods may call back into the bridge (or post notifications) while they run, so the
    // lock is never held during a method.
    mutable std::mutex mutex_;
    std::map<Key, Method, std::less<>> methods_;
    std::vector<Call> calls_;
};

}  // namespace engine
