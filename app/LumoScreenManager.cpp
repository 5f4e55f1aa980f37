#include "app/LumoScreenManager.h"

#include <algorithm>

#include "app/LumoBaseView.h"
#include "app/GameViews.h"
#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "app/ShellAssets.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Director.h"
#include "state/LumoData.h"
#include "state/TrophyManager.h"

namespace lumo {

namespace {

LumoScreenManager* gManager = nullptr;

engine::Size frame() {
    return engine::Director::getInstance()->getFrameSize();
}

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

// The larger / smaller of the two ratios, x preferred only when strictly greater (big) or
// strictly smaller (small).
float bigOf(float x, float y) {
    return x > y ? x : y;
}
float smallOf(float x, float y) {
    return x > y ? y : x;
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

float LumoScreenManager::getScreenBigScale() {
    return bigOf(frame().width / 768.0f, frame().height / 1024.0f);
}
float LumoScreenManager::getScreenSmallScale() {
    return smallOf(frame().width / 768.0f, frame().height / 1024.0f);
}
float LumoScreenManager::getScreenBigScale680_1024() {
    return bigOf(frame().width / 680.0f, frame().height / 1024.0f);
}
float LumoScreenManager::getScreenSmallScale680_1024() {
    return smallOf(frame().width / 680.0f, frame().height / 1024.0f);
}
float LumoScreenManager::getScreenFullScaleX() {
    return frame().width / 768.0f;
}
float LumoScreenManager::getScreenFullScaleX680_1024() {
    return frame().width / 680.0f;
}
float LumoScreenManager::getScreenFullScaleY() {
    return frame().height * (1.0f / 1024.0f);
}
float LumoScreenManager::getScreenFullScaleY680_1024() {
    return getScreenFullScaleY();
}

float LumoScreenManager::getScreenNodeScaleX(const engine::Node* node) {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent())
        s *= n->getScaleX();
    return s;
}

float LumoScreenManager::getScreenNodeScaleY(const engine::Node* node) {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent())
        s *= n->getScaleY();
    return s;
}

bool LumoScreenManager::getScreenNodeVisible(const engine::Node* node) {
    if (!node)
        return false;
    const engine::Node* parent = node->getParent();
    return !parent || parent->isVisibleOnStage();
}

bool LumoScreenManager::getOffsetMoveUp() {
    const engine::Size f = frame();
    return f.width > 0 && f.height / f.width >= 1.5f;
}

void LumoScreenManager::setScreenFactory(int scene, ScreenFactory factory) {
    if (factory) {
        screens_[scene] = std::move(factory);
    } else {
        screens_.erase(scene);
    }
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

void LumoScreenManager::arrive(int scene) {
    LumoData* data = LumoData::getInstance();
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    switch (static_cast<CURRENTSCENE>(scene)) {
        case CURRENTSCENE::Home:
            LumoSDKManager::showBanner();
            if (!data->getFirstHome()) {
                LumoSoundManager::getInstance()->onPlayBgSound(
                    std::string(assets::kBackgroundMusic));
            } else {
                LumoSDKManager::showCBInterstial();
            }
            data->setFirstHome(true);
            if (effects)
                effects->setIsScreenStar(true);
            break;
        case CURRENTSCENE::Map:
            LumoSDKManager::showBanner();
            break;
        case CURRENTSCENE::MakeUp:
        case CURRENTSCENE::PrinceMakeUp:
            LumoSDKManager::showBanner();
            LumoSDKManager::showAmobInterstial();
            break;
        case CURRENTSCENE::Mask:
        case CURRENTSCENE::DressUp:
        case CURRENTSCENE::PrinceMask:
        case CURRENTSCENE::PrinceDressUp:
        case CURRENTSCENE::Show:
            LumoSDKManager::showBanner();
            LumoSDKManager::showCBInterstial();
            break;
        case CURRENTSCENE::Trophy:
            if (effects)
                effects->setIsScreenStar(true);
            LumoSDKManager::showBanner();
            LumoSDKManager::showCBInterstial();
            break;
        default:
            break;
    }
}

void LumoScreenManager::loadingCallBack() {
    if (LumoButtonLayer* bar = LumoButtonLayer::getInstance())
        bar->changeScene();
    const int scene = current_;
    if (scene < static_cast<int>(CURRENTSCENE::Logo) ||
        scene > static_cast<int>(CURRENTSCENE::Trophy)) {
        return;
    }
    arrive(scene);
    auto it = screens_.find(scene);
    if (it == screens_.end())
        return;  // that screen is not part of the game yet
    LumoBaseView* view = it->second();
    if (LumoMainLayer* main = LumoMainLayer::getInstance())
        main->addUINode(view);
}

}  // namespace lumo
