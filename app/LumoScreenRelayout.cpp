// The current screen laid out again when the window changes size.
#include "app/GameViews.h"
#include "app/LumoBaseView.h"
#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "engine/scene/Director.h"

namespace lumo {

namespace {
bool changeUnderWay(LumoEffectLayer* effects) {
    for (engine::Node* child : effects->getChildren()) {
        if (child->getLocalZOrder() == LumoEffectLayer::kLoadingViewZ)
            return true;
    }
    return false;
}
}  // namespace

void LumoScreenManager::relayout() {
    const int scene = current_;
    if (scene < static_cast<int>(CURRENTSCENE::Logo) ||
        scene > static_cast<int>(CURRENTSCENE::Trophy)) {
        return;
    }
    // A window with no area (minimised on some systems) shows nothing: the screen is laid
    // out again when it has a size.
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    if (frame.width < 1 || frame.height < 1)
        return;
    LumoButtonLayer* bar = LumoButtonLayer::getInstance();
    if (bar) {
        // Its buttons were placed for the old size: the bar is built afresh, closed.
        bar->removeAllChildren();
        bar->onRun();
        bar->changeScene();
    }
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!effects || changeUnderWay(effects))
        return;  // the screen to come is built at the new size
    if (scene == static_cast<int>(CURRENTSCENE::MakeUp) ||
        scene == static_cast<int>(CURRENTSCENE::PrinceMakeUp)) {
        LumoMainLayer* main = LumoMainLayer::getInstance();
        engine::Node* screen = main ? main->getUINode() : nullptr;
        if (auto* saver = dynamic_cast<LumoFaceSaver*>(screen);
            saver && screen->getParent() == main) {
            saver->saveLeavingFace();
        }
    }
    // Particles and the screen's stars were placed for the old size.
    const bool stars = effects->getIsScreenStar();
    effects->setIsScreenStar(false);
    effects->removeClickHead();
    effects->removeMoveHead();
    effects->removeAllChildrenWithCleanup(true);
    if (LumoMainLayer* main = LumoMainLayer::getInstance())
        main->removeAllChildren();
    if (LumoBgLayer* bg = LumoBgLayer::getInstance())
        bg->removeAllChildren();
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        ui->removeAllChildren();
    auto it = screens_.find(scene);
    if (it != screens_.end()) {
        if (LumoBaseView* view = it->second.factory ? it->second.factory() : nullptr) {
            if (LumoMainLayer* main = LumoMainLayer::getInstance())
                main->addUINode(view);
        }
    }
    effects->setIsScreenStar(stars);
}

}  // namespace lumo
