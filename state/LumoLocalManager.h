#pragma once
// Reads the stored progress once at start and writes all of it after every change: the coin
// balance and store video counter of the look record, the map steps, the cards and the
// trophies. Keys: state/StoredKeys.h, docs/stored-progress.md. Main thread only.

#include <string_view>

namespace lumo {

class LumoLocalManager {
public:
    static LumoLocalManager* getInstance();

    // Loads the progress from the settings store. Every map step comes back open and paid.
    void onReadLocal();
    // Writes every key in one batch of the settings store, so a crash leaves either the
    // previous or the new progress, never a mix.
    void onWriteLocal();

    // Whether `key` is one of the keys of stored progress (docs/stored-progress.md): what
    // the settings store may salvage from a damaged file.
    static bool isStoredKey(std::string_view key);

private:
    LumoLocalManager() = default;
};

}  // namespace lumo
