/*
 * Takes a purchase from the balance check to the paid action. The action has to be set before
 * onBuy; it waits in pending_ while the confirm dialog is up, and pay takes it out and runs it.
 */
#include "economy/LumoCoinManager.h"

#include "app/LumoUiLayer.h"
#include "economy/StoreDialogs.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Settings.h"
#include "state/Coins.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"

namespace lumo {

LumoCoinManager* LumoCoinManager::getInstance() {
    static LumoCoinManager* instance =  // never destroyed
        engine::withReset("LumoCoinManager", new LumoCoinManager(), &LumoCoinManager::reset);
    return instance;
}

void LumoCoinManager::onBuy(int price) {
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    // An exact balance is enough: 10 coins buy an item priced 10 and leave 0.
    if (LumoData::getInstance()->getCoinNum() < price) {
        pending_ = nullptr;
        ui->addChild(BuyFailView::create());
        return;
    }
    BuyConfimView* confirm = BuyConfimView::create();
    if (!confirm)
        return;
    confirm->setConfirmAction([this, price] { pay(price); });
    ui->addChild(confirm);
}

void LumoCoinManager::pay(int price) {
    LumoData* data = LumoData::getInstance();
    // The balance cannot have dropped under the price while the dialog was up, but a
    // purchase never leaves it negative.
    if (data->getCoinNum() < price)
        return;
    // Stays open until pay returns, so it spans the action's own writes too.
    engine::SettingsBatch batch(engine::Settings::get());
    data->setCoinNum(coins::add(data->getCoinNum(), -price));
    LumoLocalManager::getInstance()->onWriteLocal();
    const auto action = std::move(pending_);
    // Emptied before the action runs, so an action that sets up another purchase does not have it
    // wiped.
    pending_ = nullptr;
    if (action)
        action();
}

}  // namespace lumo
