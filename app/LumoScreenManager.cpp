#include "app/LumoScreenManager.h"

#include <algorithm>
#include <string>

#include "app/LumoBaseView.h"
#include "app/GameViews.h"
#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "app/ScreenArrival.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RequiredAsset.h"
#include "engine/scene/Director.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

LumoScreenManager* gManager = nullptr;

// Empties the layers that hold the old screen: the main and background layers, and the UI
// layer's panels too when asked.
void clearScreenLayers(bool panelsToo) {
    if (LumoMainLayer* main = LumoMainLayer::getInstance())
        main->removeAllChildren();
    if (LumoBgLayer* bg = LumoBgLayer::getInstance())
        bg->removeAllChildren();
    if (!panelsToo)
        return;
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        ui->removeAllChildren();
}

// The screen the main layer holds now, or null once the layer has been emptied.
engine::Node* attachedScreen() {
    LumoMainLayer* main = LumoMainLayer::getInstance();
    engine::Node* screen = main ? main->getUINode() : nullptr;
    return screen && screen->getParent() == main ? screen : nullptr;
}

}  // namespace

LumoScreenManager::LumoScreenManager() = default;

LumoScreenManager* LumoScreenManager::getInstance() {
    if (!gManager) {
        gManager = new LumoScreenManager();  // never destroyed
        engine::registerReset("LumoScreenManager", [] { resetInstance(); });
        engine::Director::getInstance()->addFrameSizeHook(
            [](engine::Size) { getInstance()->relayout(); });
        installGameViews();
    }
    return gManager;
}

void LumoScreenManager::resetInstance() {
    LumoScreenManager* m = getInstance();
    m->current_ = 0;
    m->screens_.clear();
    engine::ViewRegistry::clear();
    installGameViews();
}

void LumoScreenManager::addScreen(ScreenDescriptor screen) {
    const int value = screen.value;
    screens_[value] = std::move(screen);
}

const ScreenDescriptor* LumoScreenManager::findScreen(int scene) const {
    auto it = screens_.find(scene);
    return it == screens_.end() ? nullptr : &it->second;
}

std::vector<const ScreenDescriptor*> LumoScreenManager::screens() const {
    std::vector<const ScreenDescriptor*> out;
    for (const auto& [value, screen] : screens_)
        out.push_back(&screen);
    return out;
}

void LumoScreenManager::setScreenFactory(int scene, ScreenFactory factory) {
    auto it = screens_.find(scene);
    if (it != screens_.end()) {
        it->second.factory = std::move(factory);
    } else if (factory) {
        ScreenDescriptor line;
        line.value = scene;
        line.name = "screen-" + std::to_string(scene);
        line.factory = std::move(factory);
        screens_[scene] = std::move(line);
    }
}

bool LumoScreenManager::hasScreen(int scene) const {
    const ScreenDescriptor* line = findScreen(scene);
    return line && line->factory;
}

void LumoScreenManager::changeScene(int scene, bool animated) {
    // The made-up face is captured before the screen goes, whether or not the change goes
    // ahead below. During an animated change the current value already names the new
    // screen while the main layer still holds the old one (or, after its first step,
    // nothing): only a make-up screen that is really there is asked.
    if (current_ == static_cast<int>(CURRENTSCENE::MakeUp) ||
        current_ == static_cast<int>(CURRENTSCENE::PrinceMakeUp)) {
        if (auto* saver = dynamic_cast<LumoFaceSaver*>(attachedScreen()))
            saver->saveLeavingFace();
    }
    // A trophy just won shows its pop-up first; the pop-up leads to the trophy screen.
    if (scene != static_cast<int>(CURRENTSCENE::Trophy) &&
        TrophyManager::getInstance()->getIsNewOpenTrophy()) {
        return;
    }

    current_ = scene;
    LumoSDKManager::hideBanner();

    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (effects) {
        effects->setIsScreenStar(false);
        effects->removeClickHead();
        effects->removeMoveHead();
        // Also removes a loading view of a change still under way, which cancels its steps.
        effects->removeAllChildrenWithCleanup(true);
    }
    LumoSoundManager::getInstance()->onStopAllEffect();

    if (!animated) {
        clearScreenLayers(false);
        loadingCallBack();
        return;
    }

    engine::Node* loading = engine::ViewRegistry::make(views::kLoadingView);
    if (!loading || !effects) {
        // Without the loading view the change still happens, only without its curtain.
        clearScreenLayers(true);
        loadingCallBack();
        return;
    }
    effects->addChild(loading, LumoEffectLayer::kLoadingViewZ);
    loading->runAction(engine::Sequence::create({
        engine::DelayTime::create(kClearDelay),
        engine::CallFunc::create([] { clearScreenLayers(true); }),
        engine::DelayTime::create(kPurgeDelay),
        engine::CallFunc::create([] { engine::Director::getInstance()->purgeCachedData(); }),
        engine::DelayTime::create(kBuildDelay),
        engine::CallFunc::create([this] { loadingCallBack(); }),
        engine::RemoveSelf::create(),
    }));
}

void LumoScreenManager::loadingCallBack() {
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->changeScene();
    const ScreenDescriptor* screen = findScreen(current_);
    if (!screen) {
        engine::reportMissingAsset("the screen table", "screen " + std::to_string(current_),
                                   "no screen has this value");
        return;
    }
    arriveAt(*screen);
    if (!screen->factory)
        return;  // that screen is not part of the game now
    LumoBaseView* view = screen->factory();
    if (LumoMainLayer* main = LumoMainLayer::getInstance())
        main->addUINode(view);
}

}  // namespace lumo
