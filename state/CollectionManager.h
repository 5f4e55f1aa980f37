#pragma once
// The twelve collectable cards. A card is found at random while playing (onOpenCollect);
// found cards are stored. Main thread only.

#include <functional>
#include <vector>

namespace engine {
class Node;
}

namespace lumo {

struct CollectRecord {
    int id = 0;
    int chance = 0;  // found on an attempt with probability 1 / chance
    bool open = false;
};

class CollectionManager {
public:
    static constexpr int kCards = 12;
    // Makes the pop-up that shows a card just found (the album brings it); it is added to
    // the UI layer. Null result or no factory: no pop-up.
    using CardPopupFactory = std::function<engine::Node*(int cardId)>;

    static CollectionManager* getInstance();

    // A copy of the record; an unknown id gives {id, 0, false}.
    [[nodiscard]] CollectRecord getCollect(int id) const;
    // One attempt: closed cards are tried in order, each with its own lrand48() draw; the
    // first that succeeds is opened, written, shown, and ends the attempt.
    void onOpenCollect();

    void setCardPopupFactory(CardPopupFactory f) { popup_ = std::move(f); }

    std::vector<CollectRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<CollectRecord>& records() const { return records_; }
    void reset();

private:
    CollectionManager();
    std::vector<CollectRecord> records_;
    CardPopupFactory popup_;
};

}  // namespace lumo
