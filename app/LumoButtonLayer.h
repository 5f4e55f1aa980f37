#pragma once
// The layer of the top button bar, above the current screen. This holds the part of the bar
// the screen flow relies on: the layer itself in the stack and its adaptation to the current
// screen. The buttons (settings panel, home, map, next, sound, save, collection, more) are
// built by the bar's own feature.

#include "engine/scene/Layer.h"

namespace lumo {

class LumoButtonLayer : public engine::Layer {
public:
    static LumoButtonLayer* getInstance();
    static void destroyInstance();

    // Builds the bar; called once by getInstance.
    virtual void onRun();
    // Adapts the bar to LumoScreenManager's current screen: hidden on the logo and home
    // screens, shown on every other.
    void changeScene();
    // Shows or hides the next button (the spa screens switch it on when the work is done).
    void onNextVisible(bool show);

protected:
    LumoButtonLayer() = default;

private:
    float margin_ = 10.0f;  // gap between buttons, design units
};

}  // namespace lumo
