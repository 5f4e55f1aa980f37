#pragma once
// The locked items: every second item of each make-up and dress-up family, and every
// second blusher and lipstick tool. The manager owns the lock list and answers whether a
// node is locked. The badges on icons and tool nodes, the opening flow (a rewarded video
// when the host has one ready, else the 10-coin purchase dialog) and the badges' refresh
// when a video becomes ready live above, in economy/LockFlow: the manager hands those calls
// to the LumoLockFlow the game's registration puts in (none: they do nothing). Main
// thread only.
//
// An opened item stays open: its stored key "lock_<name>_<index>_open" is written true in
// the same settings batch as the coins it cost, and the lock list built at start leaves out
// every item whose key is true.

#include <string>
#include <vector>


namespace engine {
class Node;
}

namespace lumo {

class LockView;
class LumoListIconView;
class LumoLockFlow;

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
    // The badges and flows (economy/LockFlow); kept for the run.
    static void setFlow(LumoLockFlow* flow);

    // Appends the built-in table, leaving out the items stored as opened.
    void onInitLock();

    // The lock list itself.
    [[nodiscard]] bool isLocked(const LOCK_TYPE& item) const;
    // Opens the item for good: off the list, its key stored (inside the caller's batch).
    void storeOpened(const LOCK_TYPE& item);
    // Takes the first entry / every entry that matches off the list; false when none did.
    bool removeFirst(const LOCK_TYPE& item);
    bool removeAll(const LOCK_TYPE& item);

    // What follows is handed to the flow.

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
    // The badge on `item`, if any, shows the picture that fits the video readiness.
    void refreshBadge(engine::Node* item);

    [[nodiscard]] const std::vector<LOCK_TYPE>& getLocks() const { return locks_; }
    [[nodiscard]] const std::vector<LockView*>& getBadges() const;
    // The item a playing rewarded video will open; empty name when none.
    [[nodiscard]] const LOCK_TYPE& getPendingLock() const;

    // Back to a fresh launch: the list is built again at the next getInstance(), the flow
    // forgets its badges and pending item.
    void reset();

private:
    LumoLockManager() = default;

    bool built_ = false;
    std::vector<LOCK_TYPE> locks_;
};

// The badges, dialogs and opening flows of the locked items, as the lock manager reaches
// them (economy/LockFlow is the one there is).
class LumoLockFlow {
public:
    virtual ~LumoLockFlow() = default;
    virtual void addIconLock(LumoListIconView* icon) = 0;
    virtual void addNodeLock(engine::Node* node) = 0;
    virtual void onClickIconLock(LumoListIconView* icon) = 0;
    virtual void onClickNodeLock(engine::Node* node) = 0;
    virtual void syncIconLock(LumoListIconView* icon) = 0;
    virtual void removeIconLock(LumoListIconView* icon) = 0;
    virtual void removeNodeLock(engine::Node* node) = 0;
    virtual void changeLockIcon() = 0;
    virtual void onRewardVideoClose() = 0;
    virtual void registerBadge(LockView* badge) = 0;
    virtual void unregisterBadge(LockView* badge) = 0;
    virtual void refreshBadge(engine::Node* item) = 0;
    [[nodiscard]] virtual const std::vector<LockView*>& getBadges() const = 0;
    [[nodiscard]] virtual const LOCK_TYPE& getPendingLock() const = 0;
    virtual void reset() = 0;
};

}  // namespace lumo
