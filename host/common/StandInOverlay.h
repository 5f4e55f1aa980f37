#pragma once
// The desktop drawing of the stand-in host: the reward for a rewarded video, the exit
// prompt, the pages, the grown-up question and short messages; with --ads the banner strip
// and the interstitial and video placeholders, as engine nodes under one overlay node that
// sits on top of the running scene (z-order kOverlayZ). The game's own screenshots draw only
// its layers, so the overlay appears in the window but never in them.

#include "engine/core/RefPtr.h"
#include "host/common/StandInHost.h"

namespace engine {
class Node;
}

namespace lumo::host {

// Where the toast (a short message such as "Picture saved") is drawn: inside the window,
// along its bottom, above the banner strip when one is drawn.
engine::Rect toastRect(engine::Size frame, bool aboveBanner);

class StandInOverlay : public StandInView {
public:
    static constexpr int kOverlayZ = 1 << 30;
    static constexpr const char* kOverlayName = "host-overlay";

    StandInOverlay();
    ~StandInOverlay() override;

    void show(const StandInHost::State& state, engine::Size frame) override;
    // A new running scene gets the overlay; a new window size rebuilds it.
    void keepUp(engine::Size frame) override;

    // The overlay node (for tests).
    [[nodiscard]] engine::Node* root() const { return root_.get(); }

private:
    engine::RefPtr<engine::Node> root_;
    StandInHost::State shown_;
    engine::Size frame_;
};

}  // namespace lumo::host
