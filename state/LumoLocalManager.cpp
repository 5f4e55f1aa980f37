#include "state/LumoLocalManager.h"

#include "engine/storage/Settings.h"
#include "state/CollectionManager.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/StoredKeys.h"
#include "state/TrophyManager.h"

namespace lumo {

LumoLocalManager* LumoLocalManager::getInstance() {
    static LumoLocalManager* instance = new LumoLocalManager();  // never destroyed
    return instance;
}

void LumoLocalManager::onReadLocal() {
    engine::SettingsStore& store = engine::Settings::get();
    LumoData* data = LumoData::getInstance();
    data->setCoinNum(store.getInteger(keys::kCoin));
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
