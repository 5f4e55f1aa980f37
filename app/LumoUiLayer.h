#pragma once
// The layer of pop-up panels and dialogs. Panels that must not be covered by the banner ad
// are added and removed through addHideBannerUI / removeHideBannerUI.

#include "engine/scene/Layer.h"

namespace lumo {

class LumoUiLayer : public engine::Layer {
public:
    static LumoUiLayer* getInstance();
    static void destroyInstance();

    // Adds the panel and hides the banner if it shows, remembering whether it did.
    void addHideBannerUI(engine::Node* node);
    // Removes the panel (with clean-up) and shows the banner again if it was showing when
    // the last banner-hiding panel came.
    void removeHideBannerUI(engine::Node* node);

    [[nodiscard]] bool getBannerWasVisible() const { return bannerWasVisible_; }

protected:
    LumoUiLayer() = default;

private:
    bool bannerWasVisible_ = false;
};

}  // namespace lumo
