#pragma once
// The key-value settings store: the only state the game keeps between runs. Values are
// 32-bit integers and booleans; a key that was never written reads as 0 / false.
//
// Integers and booleans share one key space: a boolean is stored as 0 or 1, and reading a
// key with the other accessor gives the same value seen through that type.

#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual int getInteger(const std::string& key) const = 0;
    virtual void setInteger(const std::string& key, int value) = 0;
    [[nodiscard]] virtual bool getBool(const std::string& key) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;

    // Writes between beginBatch and commitBatch land together: after a crash the store
    // holds all of them or none. Batches nest; only the outermost commit writes. A commit
    // without a begin does nothing.
    virtual void beginBatch() = 0;
    virtual void commitBatch() = 0;
};

// Begins a batch on construction and commits it when it goes out of scope.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore& store) : store_(store) { store_.beginBatch(); }
    ~SettingsBatch() { store_.commitBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    SettingsStore& store_;
};

}  // namespace engine
