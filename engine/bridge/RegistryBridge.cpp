/*
 * Answers host calls from a table of functions keyed by class, method and signature, and logs each
 * call whether or not it was found. addVoid and addString wrap plain functions into the one stored
 * form, and call looks them up and runs them. One mutex guards both the table and the log.
 */
#include "engine/bridge/RegistryBridge.h"

#include <algorithm>

namespace engine {

void RegistryBridge::add(std::string className, std::string method, std::string signature,
                         Method fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Adding the same class, method and signature again replaces the earlier function.
    methods_[Key{std::move(className), std::move(method), std::move(signature)}] = std::move(fn);
}

void RegistryBridge::addVoid(std::string className, std::string method, std::function<void()> fn) {
    add(std::move(className), std::move(method), std::string(kVoidSignature),
        [fn = std::move(fn)]() -> std::optional<std::string> {
            // An empty fn still makes a method that exists: calling it does nothing and reports
            // called as true.
            if (fn)
                fn();
            return std::nullopt;
        });
}

void RegistryBridge::addString(std::string className, std::string method,
                               std::function<std::string()> fn) {
    add(std::move(className), std::move(method), std::string(kStringSignature),
        [fn = std::move(fn)]() -> std::optional<std::string> {
            // An empty fn acts as a method that returned null: called is true and text is nullopt.
            if (!fn)
                return std::nullopt;
            return fn();
        });
}

void RegistryBridge::remove(std::string_view className, std::string_view method,
                            std::string_view signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.erase(Key{className, method, signature});
}

HostResult RegistryBridge::call(std::string_view className, std::string_view method,
                                std::string_view signature) {
    // The function is copied under the lock and run after it is released. It may therefore use
    // this bridge itself, even to remove its own entry; with the mutex held that would deadlock,
    // as it is not recursive.
    Method fn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = methods_.find(Key{className, method, signature});
        const bool found = it != methods_.end();
        if (found)
            fn = it->second;
        calls_.push_back(
            {std::string(className), std::string(method), std::string(signature), found});
    }
    HostResult result;
    if (!fn)
        return result;
    result.called = true;
    std::optional<std::string> text = fn();
    // Under another signature a returned text is dropped, so a void call carries none.
    if (signature == kStringSignature)
        result.text = std::move(text);
    return result;
}

// Returns a copy, since another thread may add to the log as soon as the lock is released.
std::vector<RegistryBridge::Call> RegistryBridge::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

// Counts over all signatures, and includes calls that found no method.
std::size_t RegistryBridge::callCount(std::string_view className, std::string_view method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.className == className && c.method == method;
    }));
}

std::size_t RegistryBridge::callCount(std::string_view method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

void RegistryBridge::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace engine
