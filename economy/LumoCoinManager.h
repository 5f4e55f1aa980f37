#pragma once
// Checks the coin balance for a purchase and asks the player to confirm it, or says there
// are not enough coins. Main thread only.

#include <functional>

namespace lumo {

class LumoCoinManager {
public:
    static LumoCoinManager* getInstance();

    // What runs once a purchase is confirmed and paid; replaced by the next purchase.
    void setPendingAction(std::function<void()> action) { pending_ = std::move(action); }
    [[nodiscard]] bool hasPendingAction() const { return static_cast<bool>(pending_); }

    // Fewer coins than `price`: the not-enough-coins dialog, and the pending action is
    // dropped. Otherwise the confirm dialog, whose "yes" takes the coins, stores them and
    // runs the pending action, all in one settings batch (what it stores lands with them).
    void onBuy(int price);

    // Back to a fresh launch.
    void reset() { pending_ = nullptr; }

private:
    LumoCoinManager() = default;
    // Takes the price, stores it and runs the pending action.
    void pay(int price);

    std::function<void()> pending_;
};

}  // namespace lumo
