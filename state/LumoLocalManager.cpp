#include "state/LumoLocalManager.h"

#include "engine/storage/Settings.h"
#include "state/CollectionManager.h"
#include "state/Coins.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/StoredKeys.h"
#include "state/TrophyManager.h"

namespace lumo {
namespace {

// Removes `prefix` from the front of `s`; false when it is not there.
bool take(std::string_view& s, std::string_view prefix) {
    // When s is shorter than the prefix, substr returns just what is there, which cannot be equal,
    // so short keys give false.
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Removes a decimal id without leading zeros from the front of `s`.
bool takeId(std::string_view& s) {
    size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9')
        ++n;
    // The test for n == 0 comes first, so s[0] is not read when s is empty. "0" and "07" are both
    // refused, and s is left unchanged.
    if (n == 0 || (s[0] == '0'))
        return false;
    s.remove_prefix(n);
    return true;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An item family's name as the lock table writes it: words of letters and digits joined
// by single underscores ("kouhong", "icon_prince_yifu").
bool isLockName(std::string_view s) {
    if (s.empty() || s.front() == '_' || s.back() == '_')
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' ? s[i - 1] == '_' : !isWordChar(s[i]))
            return false;
    }
    return true;
}

}  // namespace

bool LumoLocalManager::isStoredKey(std::string_view key) {
    if (key == keys::kCoin || key == keys::kRewardVideoStepNum)
        return true;
    std::string_view s = key;
    if (take(s, "map"))
        return takeId(s) && (s == "_open" || s == "_buy_open");
    if (take(s, "collection"))
        return takeId(s) && s == "_open";
    if (take(s, "trophy"))
        return takeId(s) && (s == "_x" || s == "_y" || s == "_open");
    // lock_<name>_<index>_open; the index is a number, so the name is what comes before it.
    if (take(s, "lock_")) {
        const size_t open = s.rfind("_open");
        if (open == std::string_view::npos || open + 5 != s.size())
            return false;
        s.remove_suffix(5);
        const size_t sep = s.rfind('_');
        if (sep == std::string_view::npos || sep == 0)
            return false;
        std::string_view name = s.substr(0, sep), index = s.substr(sep + 1);
        return isLockName(name) && (index == "0" || (takeId(index) && index.empty()));
    }
    return false;
}

LumoLocalManager* LumoLocalManager::getInstance() {
    static LumoLocalManager* instance = new LumoLocalManager();  // never destroyed
    return instance;
}

void LumoLocalManager::onReadLocal() {
    engine::SettingsStore& store = engine::Settings::get();
    LumoData* data = LumoData::getInstance();
    data->setCoinNum(coins::clamp(store.getInteger(keys::kCoin)));
    data->setRewardVideoStepNum(store.getInteger(keys::kRewardVideoStepNum));
    // The stored map flags are not consulted: every step is open and paid after a start.
    for (auto& m : MapManager::getInstance()->records()) {
        m.open = true;
        m.buyOpen = true;
    }
    for (auto& c : CollectionManager::getInstance()->records()) {
        c.open = store.getBool(keys::collectionOpen(c.id));
    }
    for (auto& t : TrophyManager::getInstance()->records()) {
        t.x = store.getInteger(keys::trophyX(t.id));
        t.y = store.getInteger(keys::trophyY(t.id));
        t.open = store.getBool(keys::trophyOpen(t.id));
    }
}

void LumoLocalManager::onWriteLocal() {
    engine::SettingsStore& store = engine::Settings::get();
    // Created before the first set, so that all the writes below fall within its lifetime.
    engine::SettingsBatch batch(store);
    const LumoData* data = LumoData::getInstance();
    store.setInteger(keys::kCoin, data->getCoinNum());
    store.setInteger(keys::kRewardVideoStepNum, data->getRewardVideoStepNum());
    for (const auto& m : MapManager::getInstance()->records()) {
        store.setBool(keys::mapOpen(m.id), m.open);
        store.setBool(keys::mapBuyOpen(m.id), m.buyOpen);
    }
    for (const auto& c : CollectionManager::getInstance()->records()) {
        store.setBool(keys::collectionOpen(c.id), c.open);
    }
    for (const auto& t : TrophyManager::getInstance()->records()) {
        store.setInteger(keys::trophyX(t.id), t.x);
        store.setInteger(keys::trophyY(t.id), t.y);
        store.setBool(keys::trophyOpen(t.id), t.open);
    }
}

}  // namespace lumo
