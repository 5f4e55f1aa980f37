#pragma once
// The pop-up that celebrates a card just found: the card pulses over turning rays, after
// 4 s it spins and flies into the album button of the button bar with a trail of sparkles,
// and after 5 s the pop-up removes itself. It claims no touches.

#include "app/LumoBaseView.h"

namespace lumo {

class CollectCardView : public LumoBaseView {
public:
    static constexpr float kFlySeconds = 4.0f;  // from the start to the flight
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFlownScale = 0.1f;
    static constexpr const char* kTrailName = "particle";

    static CollectCardView* create();
    // The pop-up for card `id`, ready to go on the UI layer.
    static CollectCardView* create(int id);

    void onRun() override;
    // Puts the picture of card `id` on "core", lets it pulse and starts its sparkle trail.
    void addCollectCard(int id);
    // A pop-up that leaves before its end (a screen change) stops its flight sound.
    void onExit() override;

    [[nodiscard]] const char* typeName() const override { return "CollectCardView"; }
    [[nodiscard]] bool claimsTouches() const override { return false; }

protected:
    CollectCardView() = default;

private:
    void fly();
    void finish();

    bool flightSoundOn_ = false;  // the loop started at the flight and not stopped yet
};

}  // namespace lumo
