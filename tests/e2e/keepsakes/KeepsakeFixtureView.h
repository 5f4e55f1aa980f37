#pragma once
// The fixture screen of the keepsake play scripts. It stands in for the girl's spa (screen
// 4, the map's first step), which is not in the game yet: its two buttons make the calls
// the spa and its tools make. Everything else the scripts use is the real game: home, map,
// button bar, pop-ups, album and trophy screen.
//
//   "win_trophy"  the spa finished: TrophyManager::onOpenTrophy(1)
//   "try_card"    a tap on a tool: one card attempt, CollectionManager::onOpenCollect()

#include "app/LumoBaseView.h"

namespace lumo::fixture {

class KeepsakeFixtureView : public LumoBaseView {
public:
    static KeepsakeFixtureView* create();
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    KeepsakeFixtureView() = default;
};

// Puts the fixture in place of the girl's spa (4).
void installKeepsakeFixture();

}  // namespace lumo::fixture
