// Behaviour every settings store shares, run against the memory and the SQLite store, and
// the process-wide accessor.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/storage/MemoryStore.h"
#include "engine/storage/Settings.h"
#include "engine/storage/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

// One store implementation to run the shared tests on. `make` gets the test's empty folder, which
// a store without files can ignore.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<engine::SettingsStore>(const fs::path& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoreKind. Without it a parameter would be printed as raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) {
    *os << k.name << " store";
}

// Every TEST_P below runs once for each StoreKind, each time with a new store on an emptied
// folder, so no test sees another's values.
class StoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // The store's name and the process id keep test processes running at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("lumo-store-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a run that died early may have left a folder of this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = GetParam().make(dir_);
    }
    void TearDown() override {
        // The store goes first: it may still have files open in the folder deleted next.
        store_.reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

TEST_P(StoreContract, MissingKeysReadZeroAndFalse) {
    EXPECT_EQ(store_->getInteger("coin"), 0);
    EXPECT_FALSE(store_->getBool("map1_open"));
    // An empty key is accepted and reads like any other missing one.
    EXPECT_EQ(store_->getInteger(""), 0);
}

TEST_P(StoreContract, ValuesReadBackAsWritten) {
    const struct {
        const char* key;
        int value;
    } cases[] = {{"coin", 130},      {"trophy3_x", -250}, {"big", INT_MAX},
                 {"small", INT_MIN}, {"zero", 0},         {"key with 'quote\"", 7}};
    // All values are written before any is read, so a key that overwrote another would show up.
    // The last key has both kinds of quote, which would break SQL built by pasting it in.
    for (const auto& c : cases)
        store_->setInteger(c.key, c.value);
    for (const auto& c : cases)
        EXPECT_EQ(store_->getInteger(c.key), c.value) << c.key;

    store_->setBool("collection12_open", true);
    store_->setBool("collection11_open", false);
    EXPECT_TRUE(store_->getBool("collection12_open"));
    EXPECT_FALSE(store_->getBool("collection11_open"));
    // One key space: a boolean seen as an integer is 0 or 1, any non-zero integer is true.
    EXPECT_EQ(store_->getInteger("collection12_open"), 1);
    EXPECT_TRUE(store_->getBool("coin"));

    // Writing a key again replaces its value: 130 becomes 5.
    store_->setInteger("coin", 5);
    EXPECT_EQ(store_->getInteger("coin"), 5);
}

TEST_P(StoreContract, BatchesNestAndUnmatchedCommitIsHarmless) {
    // A commit with no batch open must leave no trace; a nesting count that dropped to -1 here
    // would upset the batches below.
    store_->commitBatch();
    {
        engine::SettingsBatch outer(*store_);
        store_->setInteger("coin", 1);
        {
            engine::SettingsBatch inner(*store_);
            store_->setInteger("rewardVideoStepNum", 2);
        }
        // Read while the outer batch is still open: values are visible before the outermost
        // commit.
        EXPECT_EQ(store_->getInteger("rewardVideoStepNum"), 2);
    }
    EXPECT_EQ(store_->getInteger("coin"), 1);
    EXPECT_EQ(store_->getInteger("rewardVideoStepNum"), 2);
}

// The last argument turns each kind's name into the test's suffix. GoogleTest allows only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreKind{"memory",
                                [](const fs::path&) -> std::unique_ptr<engine::SettingsStore> {
                                    return std::make_unique<engine::MemoryStore>();
                                }},
                      StoreKind{"sqlite",
                                [](const fs::path& dir) -> std::unique_ptr<engine::SettingsStore> {
                                    auto store = std::make_unique<engine::SqliteStore>();
                                    // open takes the folder, not a file; the store chooses the
                                    // file names inside it.
                                    store->open(dir.string());
                                    return store;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryStore, CountsOnlyOutermostBatches) {
    engine::MemoryStore store;
    store.beginBatch();
    store.beginBatch();
    store.commitBatch();
    // Two begins need two commits: after the first the batch is still open and nothing is counted.
    EXPECT_TRUE(store.inBatch());
    EXPECT_EQ(store.committedBatches(), 0);
    store.commitBatch();
    EXPECT_FALSE(store.inBatch());
    EXPECT_EQ(store.committedBatches(), 1);
}

TEST(Settings, IsAMemoryStoreUntilAnotherIsInstalled) {
    // The accessor is shared by the whole process, so the store in place is kept and put back at
    // the end.
    auto saved = engine::Settings::install(nullptr);
    engine::Settings::get().setInteger("coin", 3);
    EXPECT_NE(dynamic_cast<engine::MemoryStore*>(&engine::Settings::get()), nullptr);

    auto mine = std::make_unique<engine::MemoryStore>();
    engine::MemoryStore* raw = mine.get();
    auto previous = engine::Settings::install(std::move(mine));
    // install hands back the store it replaces with its values intact.
    EXPECT_EQ(previous->getInteger("coin"), 3);
    EXPECT_EQ(&engine::Settings::get(), raw);
    EXPECT_EQ(engine::Settings::get().getInteger("coin"), 0);

    // Installing nothing gives a fresh memory store, never a null one.
    engine::Settings::install(nullptr);
    // The returned store was discarded above and destroyed with it, so `raw` may only be compared
    // as an address from here on.
    EXPECT_NE(&engine::Settings::get(), raw);
    EXPECT_EQ(engine::Settings::get().getInteger("coin"), 0);
    engine::Settings::install(std::move(saved));
}

}  // namespace
