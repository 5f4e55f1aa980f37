// Every key the game writes is a key salvage takes back from a damaged settings file: the
// keys of onWriteLocal and the lock key of every item in the lock table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "locks/LumoLockManager.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Settings.h"
#include "state/LumoLocalManager.h"
#include "state/StoredKeys.h"
#include "support/GameTest.h"

namespace {

using namespace lumo;

// A memory store that remembers every key written to it.
class KeyRecorder : public engine::MemoryStore {
public:
    void setInteger(const std::string& key, int value) override {
        keys.insert(key);
        MemoryStore::setInteger(key, value);
    }
    void setBool(const std::string& key, bool value) override {
        keys.insert(key);
        MemoryStore::setBool(key, value);
    }
    std::set<std::string> keys;
};

class StoredKeysTest : public testing_support::GameTest {};

TEST_F(StoredKeysTest, SalvageTakesEveryKeyTheGameWrites) {
    auto recorder = std::make_unique<KeyRecorder>();
    KeyRecorder* written = recorder.get();
    engine::Settings::install(std::move(recorder));
    LumoLocalManager::getInstance()->onWriteLocal();
    // A fresh start: every item of the table is locked, so the list is the whole table.
    for (const LOCK_TYPE& lock : LumoLockManager::getInstance()->getLocks())
        written->keys.insert(keys::lockOpen(lock.name, lock.index));
    ASSERT_GT(written->keys.size(), 100u);
    int lockKeys = 0;
    for (const std::string& key : written->keys) {
        EXPECT_TRUE(LumoLocalManager::isStoredKey(key)) << key;
        lockKeys += key.rfind("lock_", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(lockKeys, 50);
    // Names with underscores, as the families are written.
    for (const char* key : {"lock_icon_prince_yifu_8_open", "lock_icon_toufa_4_open",
                            "lock_kouhong_6_open", "lock_icon_jiemao1_2_open"})
        EXPECT_TRUE(LumoLocalManager::isStoredKey(key)) << key;
}

}  // namespace
