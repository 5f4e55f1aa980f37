#pragma once
// The locked items: every second item of each make-up and dress-up family, and every
// second blusher and lipstick tool. The manager owns the lock list, badges icons and tool
// nodes, answers whether a node is locked, runs the opening flow (a rewarded video when the
// host has one ready, else the 10-coin purchase dialog) and refreshes the badges when a
// video becomes ready. Main thread only.
//
// An opened item stays open: its stored key "lock_<name>_<index>_open" is written true in
// the same settings batch as the coins it cost, and the lock list built at start leaves out
// every item whose key is true.

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {
class Node;
}

namespace lumo {

class LockView;
class LumoListIconView;

// One locked item. A list icon matches by its icon name and number; a tool node by its
// node name and tag.
struct LOCK_TYPE {
    std::string name;
    int index = 0;
    bool operator==(const LOCK_TYPE&) const = default;
};

class LumoLockManager {
public:
    static constexpr int kPrice = 10;  // coins, the same for every item
    static constexpr float kUnlockDelay = 0.2f;
    // The badge's place on its item, as fractions of the item's content size.
    static constexpr float kIconBadgeY = 0.4f;
    static constexpr float kNodeBadgeY = 0.2f;

    // The manager; its lock list is built at the first call after a start.
    static LumoLockManager* getInstance();

    // Appends the built-in table, leaving out the items stored as opened.
    void onInitLock();

    // Marks the icon locked and badges it when the table has its name and number.
    void addIconLock(LumoListIconView* icon);
    // Badges a tool node whose name and tag are in the table.
    void addNodeLock(engine::Node* node);
    [[nodiscard]] bool getNodeIsLock(const engine::Node* node) const;

    // The opening flow for a touched locked icon / tool node. A null node (the store's
    // "see" button) plays a video for nothing in particular, or says there is none.
    void onClickIconLock(LumoListIconView* icon);
    void onClickNodeLock(engine::Node* node);

    // An icon marked locked whose item has been opened since (by another copy of it, on
    // another screen) loses its flag and badge. The list calls it for every icon it shows.
    void syncIconLock(LumoListIconView* icon);

    // Takes the item off the list (the first entry that matches) and its badge away.
    void removeIconLock(LumoListIconView* icon);
    void removeNodeLock(engine::Node* node);

    // In 0.2 s every badge on stage shows the picture that fits the video readiness.
    void changeLockIcon();

    // The host closed a rewarded video: the loading overlay goes and the pending item opens.
    void onRewardVideoClose();

    // Badges on stage (LockView enter / exit).
    void registerBadge(LockView* badge);
    void unregisterBadge(LockView* badge);

    [[nodiscard]] const std::vector<LOCK_TYPE>& getLocks() const { return locks_; }
    [[nodiscard]] const std::vector<LockView*>& getBadges() const { return badges_; }
    // The item a playing rewarded video will open; empty name when none.
    [[nodiscard]] const LOCK_TYPE& getPendingLock() const { return pending_; }

    // Back to a fresh launch: the list is built again at the next getInstance().
    void reset();

private:
    LumoLockManager() = default;
    void onOpenFlow(engine::Node* target, bool isIcon);
    // Opens the item for good: off the list, its key stored (inside the caller's batch).
    void storeOpened(const LOCK_TYPE& item);
    // The badge, flag, sparkle and chime of an item just opened.
    void showOpened(engine::Node* target, bool isIcon, bool effects);
    // Every other badged copy of the item on stage shows it open.
    void openCopiesOnStage(const LOCK_TYPE& item, const engine::Node* except);
    [[nodiscard]] bool isLocked(const LOCK_TYPE& item) const;
    void clearPending();

    bool built_ = false;
    std::vector<LOCK_TYPE> locks_;
    std::vector<LockView*> badges_;  // not owned; each badge removes itself on exit
    // The item a video plays for: kept by name and number, so a screen change during the
    // video cannot lose the unlock; the node is held so it is never used once freed.
    LOCK_TYPE pending_;
    engine::RefPtr<engine::Node> pendingNode_;
    bool pendingIsIcon_ = false;
};

}  // namespace lumo
