#pragma once
// The trophy screen: the seven trophies on a shelf over the sea-palace background, the won
// ones in colour and the others as grey silhouettes. Won trophies can be dragged anywhere;
// their places are stored at once. Rebuilt from the stored records on every visit.

#include "app/LumoBaseView.h"

namespace lumo {

class TrophyView : public LumoBaseView {
public:
    static TrophyView* create();

    void onRun() override;
    // Shows each trophy or its silhouette; the trophy just won sparkles.
    void showOpenTrophy();
    // Claims a touch only on a won trophy, so the button bar stays usable.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "TrophyView"; }

protected:
    TrophyView() = default;

private:
    void placeTrophies();

    engine::Vec2 previousTouch_;  // window pixels; set when a touch begins and on every move
};

}  // namespace lumo
