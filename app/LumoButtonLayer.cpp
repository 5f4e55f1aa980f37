#include "app/LumoButtonLayer.h"

#include "app/LayerSingleton.h"
#include "app/LumoScreenManager.h"

namespace lumo {

namespace {
LayerSingleton<LumoButtonLayer> gButtons("LumoButtonLayer");
}

LumoButtonLayer* LumoButtonLayer::getInstance() {
    if (LumoButtonLayer* existing = gButtons.peek())
        return existing;
    LumoButtonLayer* made = gButtons.get([] { return new (std::nothrow) LumoButtonLayer(); });
    if (made)
        made->onRun();
    return made;
}

void LumoButtonLayer::destroyInstance() {
    gButtons.reset();
}

void LumoButtonLayer::onRun() {}

void LumoButtonLayer::changeScene() {
    const int scene = LumoScreenManager::getInstance()->getCurrentScene();
    setVisible(scene != static_cast<int>(CURRENTSCENE::Logo) &&
               scene != static_cast<int>(CURRENTSCENE::Home));
}

void LumoButtonLayer::onNextVisible(bool) {}

}  // namespace lumo
