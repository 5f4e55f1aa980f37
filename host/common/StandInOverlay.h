#pragma once
// The desktop drawing of the stand-in host: the banner strip, the interstitial and video
// placeholders, the exit prompt and the pages, as engine nodes under one overlay node that
// sits on top of the running scene (z-order kOverlayZ). The game's own screenshots draw only
// its layers, so the overlay appears in the window but never in them.

#include "engine/core/RefPtr.h"
#include "host/common/StandInHost.h"

namespace engine {
class Node;
}

namespace lumo::host {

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
