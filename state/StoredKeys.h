#pragma once
// Names of the keys of stored progress in the settings store (docs/stored-progress.md).
// Ids are written in decimal without leading zeros, between prefix and suffix.

#include <string>

namespace lumo::keys {

inline constexpr const char* kCoin = "coin";
inline constexpr const char* kRewardVideoStepNum = "rewardVideoStepNum";

inline std::string mapOpen(int id) {
    return "map" + std::to_string(id) + "_open";
}
inline std::string mapBuyOpen(int id) {
    return "map" + std::to_string(id) + "_buy_open";
}
inline std::string collectionOpen(int id) {
    return "collection" + std::to_string(id) + "_open";
}
inline std::string trophyX(int id) {
    return "trophy" + std::to_string(id) + "_x";
}
inline std::string trophyY(int id) {
    return "trophy" + std::to_string(id) + "_y";
}
inline std::string trophyOpen(int id) {
    return "trophy" + std::to_string(id) + "_open";
}

// One boolean per opened (paid or watched) locked item, so an unlock outlives a restart:
// the item family's name ("meimao", "toufa", ...) and the item's number in that family.
inline std::string lockOpen(const std::string& name, int index) {
    return "lock_" + name + "_" + std::to_string(index) + "_open";
}

}  // namespace lumo::keys
