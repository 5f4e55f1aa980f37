// The cost of saving the game's whole progress: one batch of 60 integer and boolean keys
// written and committed into a SQLite settings file. It runs on the main thread inside a
// frame, so it has to stay well under a millisecond.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;

// The same key names and mix as the game's progress: 2 counters, 14 map flags, 12 cards,
// 7 trophies with x, y and a flag.
std::vector<std::string> progressKeys(std::vector<bool>& isBool) {
    std::vector<std::string> keys = {"coin", "rewardVideoStepNum"};
    isBool = {false, false};
    auto add = [&](std::string key, bool b) {
        keys.push_back(std::move(key));
        isBool.push_back(b);
    };
    for (int id = 1; id <= 7; ++id) {
        add("map" + std::to_string(id) + "_open", true);
        add("map" + std::to_string(id) + "_buy_open", true);
    }
    for (int id = 1; id <= 12; ++id)
        add("collection" + std::to_string(id) + "_open", true);
    for (int id = 1; id <= 7; ++id) {
        add("trophy" + std::to_string(id) + "_x", false);
        add("trophy" + std::to_string(id) + "_y", false);
        add("trophy" + std::to_string(id) + "_open", true);
    }
    // Up to 60 with a few spare counters, so the batch is the size the budget is set for.
    for (int i = 0; keys.size() < 60; ++i)
        add("spare" + std::to_string(i), false);
    return keys;
}

void BM_Store_ProgressBatch(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("lumo-store-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<bool> isBool;
    const std::vector<std::string> keys = progressKeys(isBool);
    {
        engine::SqliteStore store;
        if (!store.open(dir.string())) {
            state.SkipWithError("cannot open the settings file");
            return;
        }
        int round = 0;
        for (auto _ : state) {
            // Every value changes every round: nothing is skipped as unchanged.
            ++round;
            engine::SettingsBatch batch(store);
            for (size_t i = 0; i < keys.size(); ++i) {
                if (isBool[i]) {
                    store.setBool(keys[i], (round + static_cast<int>(i)) % 2 == 1);
                } else {
                    store.setInteger(keys[i], round * 7 + static_cast<int>(i));
                }
            }
        }
        state.counters["keys"] = static_cast<double>(keys.size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Store_ProgressBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
