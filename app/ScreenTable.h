#pragma once
// One line per screen: its value, its name, what the bar shows and what arrives with it
// (banner, interstitial, music, stars). The game declares every screen once, in its
// registration (game/GameViews.cpp); the screen manager, the button bar, the hosts'
// screen names and --list-screens, the range of --screen and CTest's per-screen tests all
// read this table. See docs/screens.md.

#include <functional>
#include <string>

namespace lumo {

class LumoBaseView;

// The interstitial ad a screen shows on arrival (LumoSDKManager).
enum class Interstitial {
    None,
    ChartBoost,  // showCBInterstial
    AdMob,       // showAmobInterstial
};

// Which parts of the button bar show on a screen.
struct BarButtons {
    bool bar = true;   // the whole bar
    bool next = true;  // the next button
    bool map = true;   // the map button
};

struct ScreenDescriptor {
    // Builds one screen: an autoreleased, initialised view, or null.
    using Factory = std::function<LumoBaseView*()>;

    int value = 0;     // what changeScene takes (CURRENTSCENE)
    std::string name;  // a word or two with dashes: "girl-spa"; gallery files, --list-screens
    bool banner = true;  // the banner shows on arrival
    Interstitial interstitial = Interstitial::None;
    // Background music started on the first visit of a run (LumoData's first-home flag);
    // a screen with music shows its interstitial only on the later visits.
    std::string music;
    bool screenStar = false;  // the effect layer's stars shine on this screen
    BarButtons bar;
    Factory factory;  // empty: the screen is not part of the game now and builds nothing
};

}  // namespace lumo
