#pragma once
// What arrives with a screen, in this order: the banner, the music on the first visit of
// a run or else the interstitial, then the stars. The whole ad policy of the screens lives
// here and in each screen's line of the table (app/ScreenTable.h).

namespace lumo {

struct ScreenDescriptor;

void arriveAt(const ScreenDescriptor& screen);

}  // namespace lumo
