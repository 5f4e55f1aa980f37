#pragma once
// The fixture screen of the keepsake play scripts. It stands in for the girl's spa, which
// is not in the game yet: its buttons make the calls the spa and its tools make, so the
// real pop-ups, album and trophy screen can be reached through the real screen manager.
//
//   "win_trophy"  the spa finished: TrophyManager::onOpenTrophy(1)
//   "leave"       the spa's next button: changeScene(map, animated)
//   "try_card"    a tap on a tool: one card attempt, CollectionManager::onOpenCollect()
//   "album"       the bar's collection button: the album on the UI layer
//   "shelf"       the map's trophy button: changeScene(11, animated)
//   "spa"         (on the first screen) to the fixture's spa screen, value 4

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

// Puts the fixture in place of the logo screen (1) and of the girl's spa (4).
void installKeepsakeFixture();

}  // namespace lumo::fixture
