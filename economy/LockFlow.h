#pragma once
// The badges, dialogs and opening flows of the locked items (the lock list itself is
// locks/LumoLockManager). A locked icon or tool node carries a LockView badge; touching it
// plays a rewarded video when the host has one ready, else offers the item for 10 coins.
// When a video becomes ready every badge on stage changes its picture. Callers reach all
// of this through LumoLockManager; the game's registration puts the flow in (install).

#include <vector>

#include "engine/core/RefPtr.h"
#include "locks/LumoLockManager.h"

namespace lumo {

class LockFlow : public LumoLockFlow {
public:
    static LockFlow* getInstance();
    // Hands the flow to the lock manager; calling it again changes nothing.
    static void install();

    // Marks the icon locked and badges it when the table has its name and number.
    void addIconLock(LumoListIconView* icon) override;
    // Badges a tool node whose name and tag are in the table.
    void addNodeLock(engine::Node* node) override;
    // The opening flow for a touched locked icon / tool node. A null node (the store's
    // "see" button) plays a video for nothing in particular, or says there is none.
    void onClickIconLock(LumoListIconView* icon) override;
    void onClickNodeLock(engine::Node* node) override;
    // An icon marked locked whose item has been opened since loses its flag and badge.
    void syncIconLock(LumoListIconView* icon) override;
    // Takes the item off the list (the first entry that matches) and its badge away.
    void removeIconLock(LumoListIconView* icon) override;
    void removeNodeLock(engine::Node* node) override;
    // In 0.2 s every badge on stage shows the picture that fits the video readiness.
    void changeLockIcon() override;
    // The host closed a rewarded video: the loading overlay goes and the pending item opens.
    void onRewardVideoClose() override;
    void registerBadge(LockView* badge) override;
    void unregisterBadge(LockView* badge) override;
    void refreshBadge(engine::Node* item) override;
    [[nodiscard]] const std::vector<LockView*>& getBadges() const override { return badges_; }
    [[nodiscard]] const LOCK_TYPE& getPendingLock() const override { return pending_; }
    void reset() override;

private:
    LockFlow() = default;
    void onOpenFlow(engine::Node* target, bool isIcon);
    // The badge, flag, sparkle and chime of an item just opened.
    void showOpened(engine::Node* target, bool isIcon, bool effects);
    // Every other badged copy of the item on stage shows it open.
    void openCopiesOnStage(const LOCK_TYPE& item, const engine::Node* except);
    void clearPending();

    std::vector<LockView*> badges_;  // not owned; each badge removes itself on exit
    // The item a video plays for: kept by name and number, so a screen change during the
    // video cannot lose the unlock; the node is held so it is never used once freed.
    LOCK_TYPE pending_;
    engine::RefPtr<engine::Node> pendingNode_;
    bool pendingIsIcon_ = false;
};

}  // namespace lumo
