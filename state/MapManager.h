#pragma once
// The seven steps of the map and whether each can be entered and has been paid for.
// Main thread only.

#include <vector>

namespace lumo {

// A step: 1 girl's spa, 2 girl's make-up, 3 girl's dress-up, 4 prince's spa, 5 prince's
// make-up, 6 prince's dress-up, 7 show. The map shows step n as screen n + 3.
struct MapRecord {
    int id = 0;
    bool open = false;
    bool buyOpen = false;  // its store lock paid (only the prince's steps 4 to 6 have one)
};

class MapManager {
public:
    static constexpr int kSteps = 7;

    static MapManager* getInstance();
    virtual ~MapManager() = default;

    // The step opened most recently that the map has not celebrated yet; 0 for none.
    virtual int getNewOpenMap() const { return newOpenMap_; }
    virtual void setNewOpenMap(int id) { newOpenMap_ = id; }

    // A copy of the record; an unknown id gives {id, false, false}.
    [[nodiscard]] MapRecord getMap(int id) const;
    // Opens a closed step, marks it new and writes the progress; unknown ids and open
    // steps change nothing.
    void onOpenMap(int id);
    // Marks an open, unpaid step as paid and writes the progress.
    void onOpenBuyMap(int id);

    // For the progress store.
    std::vector<MapRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<MapRecord>& records() const { return records_; }
    // Back to a fresh launch (tests and hosts that start over).
    void reset();

protected:
    MapManager();

private:
    MapRecord* find(int id);
    int newOpenMap_ = 0;
    std::vector<MapRecord> records_;
};

}  // namespace lumo
