#pragma once
// The twelve collectable cards. A card is found at random while playing (onOpenCollect);
// found cards are stored. Main thread only.

#include <vector>

namespace lumo {

struct CollectRecord {
    int id = 0;
    int chance = 0;  // found on an attempt with probability 1 / chance
    bool open = false;
};

class CollectionManager {
public:
    static constexpr int kCards = 12;

    static CollectionManager* getInstance();

    // A copy of the record; an unknown id gives {id, 0, false}.
    [[nodiscard]] CollectRecord getCollect(int id) const;
    // One attempt: closed cards are tried in order, each with its own lrand48() draw; the
    // first that succeeds is opened, written, shown (views::kCollectCardView, on the UI
    // layer), and ends the attempt.
    void onOpenCollect();

    std::vector<CollectRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<CollectRecord>& records() const { return records_; }
    void reset();

private:
    CollectionManager();
    std::vector<CollectRecord> records_;
};

}  // namespace lumo
