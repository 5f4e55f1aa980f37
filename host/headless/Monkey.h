#pragma once
// The monkey: a stream of pseudo-random taps, drags, long presses and back-key presses with
// random game-time gaps between them (about the pace of a fast child), sent through the
// engine's dispatcher to whatever screen the game shows. The stand-in host answers pages
// and prompts the way a player would (it closes them, never confirming the exit).
//
// The stream comes from its own 48-bit generator seeded with the seed, so the events do not
// depend on the game's own draws of lrand48 and the same seed gives the same run.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace lumo::host {

class Session;

struct MonkeyOptions {
    long long events = 100;
    long long seed = 0;
};

struct MonkeyReport {
    long long events = 0;
    long long taps = 0, drags = 0, longPresses = 0, backs = 0;
    // Screen values in the order the game showed them (each change once); empty without
    // game state.
    std::vector<int> visits;
    int distinctScreens = 0;
    // The views it met on screen (panels, dialogs, the mini-games), by type, in name order.
    std::vector<std::string> views;
    unsigned long long frames = 0;
};

class Monkey {
public:
    Monkey(Session& session, MonkeyOptions options);
    MonkeyReport run();

private:
    double uniform(double lo, double hi);
    long long below(long long n);
    void advance(double seconds);
    void frame();
    void noteScreen();
    void noteViews();
    engine::Vec2 aimedPoint();
    void tap();
    void drag();
    void longPress();

    Session& session_;
    MonkeyOptions options_;
    unsigned short state_[3];
    MonkeyReport report_;
    std::set<std::string> views_;
};

// "monkey: 300 events (...), 4 screens visited (1 2 3 4; 6 screen changes), 41000 frames",
// then a line "monkey: views met: CollectionView DaDiShuView ..."
std::string formatReport(const MonkeyReport& report);

}  // namespace lumo::host
