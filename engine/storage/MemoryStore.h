#pragma once
// A settings store that lives in memory only: for tests, and the store in use until a host
// installs a persistent one.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/storage/SettingsStore.h"

namespace engine {

class MemoryStore : public SettingsStore {
public:
    [[nodiscard]] int getInteger(const std::string& key) const override;
    void setInteger(const std::string& key, int value) override;
    [[nodiscard]] bool getBool(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void beginBatch() override { ++batchDepth_; }
    void commitBatch() override;

    [[nodiscard]] bool contains(const std::string& key) const { return values_.count(key) != 0; }
    [[nodiscard]] std::size_t size() const { return values_.size(); }
    // Outermost batches committed so far; lets tests check that a group of writes was one.
    [[nodiscard]] int committedBatches() const { return committedBatches_; }
    [[nodiscard]] bool inBatch() const { return batchDepth_ > 0; }
    void clear() { values_.clear(); }

private:
    std::unordered_map<std::string, int> values_;
    int batchDepth_ = 0;
    int committedBatches_ = 0;
};

}  // namespace engine
