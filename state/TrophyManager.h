#pragma once
// The seven trophies: whether each is won and where the player put it on the shelf of the
// trophy screen. Both are stored. Main thread only.

#include <vector>

namespace lumo {

struct TrophyRecord {
    int id = 0;
    int x = 0;  // trophy-screen coordinates
    int y = 0;
    bool open = false;
};

class TrophyManager {
public:
    static constexpr int kTrophies = 7;

    static TrophyManager* getInstance();
    virtual ~TrophyManager() = default;

    // A trophy just won whose pop-up has not been shown; 0 for none.
    virtual int getNewOpenTrophy() const { return newOpenTrophy_; }
    virtual void setNewOpenTrophy(int id) { newOpenTrophy_ = id; }

    [[nodiscard]] TrophyRecord getTrophy(int id) const;
    // Wins a trophy not won yet: marks it new and writes the progress.
    void onOpenTrophy(int id);
    // Moves a trophy on the shelf and writes the progress; unknown ids change nothing.
    void changeTrophyPosition(int id, int x, int y);
    // With a trophy waiting for its pop-up: shows the pop-up (views::kTrophyOpenView, which
    // puts it on the effect layer and sets NewOpenTrophy back to 0 once it has read it) and
    // returns true (the screen manager then holds the screen change back). Without a pop-up
    // shown (none waiting, or no pop-up in the game yet) returns false: nothing is held back.
    bool getIsNewOpenTrophy();

    std::vector<TrophyRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<TrophyRecord>& records() const { return records_; }
    void reset();

protected:
    TrophyManager();

private:
    TrophyRecord* find(int id);
    int newOpenTrophy_ = 0;
    std::vector<TrophyRecord> records_;
};

}  // namespace lumo
