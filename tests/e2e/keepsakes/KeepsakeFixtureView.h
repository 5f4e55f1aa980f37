#pragma once
// The fixture of the keepsake play scripts: a stand-in for the girl's spa tool tray, which
// is not in the game yet, put on the real spa screen (screen 4, the map's first step). Its
// two buttons make the calls the tray makes. Everything else the scripts use is the real
// game: home, map, spa screen, button bar, pop-ups, album and trophy screen.
//
//   "win_trophy"  every tool used, the spa is finished: the next map step and trophy 1 open
//                 and the bar's next button shows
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

// Builds the girl's spa screen (4) with the tray stand-in on it.
void installKeepsakeFixture();

}  // namespace lumo::fixture
