#pragma once
// The seven trophies: whether each is won and where the player put it on the shelf of the
// trophy screen. Both are stored. Main thread only.

#include <functional>
#include <vector>

namespace engine {
class Node;
}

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
    // Makes the pop-up that announces a trophy just won (the trophy screens bring it); it
    // goes on the effect layer and sets NewOpenTrophy back to 0 once it has read it.
    using TrophyPopupFactory = std::function<engine::Node*()>;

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
    // With a trophy waiting for its pop-up: puts the pop-up on the effect layer and returns
    // true (the screen manager then holds the screen change back). Without a pop-up to show
    // (none waiting, or no pop-up factory yet) returns false, so nothing is held back.
    bool getIsNewOpenTrophy();

    void setTrophyPopupFactory(TrophyPopupFactory f) { popup_ = std::move(f); }

    std::vector<TrophyRecord>& records() { return records_; }
    [[nodiscard]] const std::vector<TrophyRecord>& records() const { return records_; }
    void reset();

protected:
    TrophyManager();

private:
    TrophyRecord* find(int id);
    int newOpenTrophy_ = 0;
    std::vector<TrophyRecord> records_;
    TrophyPopupFactory popup_;
};

}  // namespace lumo
