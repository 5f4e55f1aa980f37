#include "app/LumoMain.h"

#include <string>

#include "app/LumoBgLayer.h"
#include "app/LumoButtonLayer.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoUiLayer.h"
#include "app/ShellAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "state/LumoLocalManager.h"

namespace lumo {

void LumoMain::onRun() {
    auto& files = engine::FileUtils::getInstance();
    for (std::string_view folder : assets::kSearchFolders)
        files.addSearchPath(std::string(folder));

    LumoLocalManager::getInstance()->onReadLocal();

    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // Added with z-order 0 each, so they draw (and take touches) in this order.
    scene->addChild(LumoBgLayer::getInstance());
    scene->addChild(LumoMainLayer::getInstance());
    scene->addChild(LumoButtonLayer::getInstance());
    scene->addChild(LumoUiLayer::getInstance());
    scene->addChild(LumoEffectLayer::getInstance());
}

void LumoMain::shutdown() {
    engine::Director::getInstance()->runWithScene(nullptr);
    // Every singleton of the game registered its own way back to a fresh launch.
    engine::resetProcessState();
}

}  // namespace lumo
