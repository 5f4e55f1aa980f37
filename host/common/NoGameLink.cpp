// Built instead of GameLink.cpp when the build has no game library: an empty scene, so the
// window, the runner and the stand-in host can be tried on their own.
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/common/GameLink.h"

namespace lumo::host {
namespace {

class EmptyGameLink : public GameLink {
public:
    bool launch() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
    void enterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void enterForeground() override { engine::Director::getInstance()->startAnimation(); }
    void notifyVideoReady() override {}
    void notifyVideoClosed() override {}
    std::optional<int> currentScene() override { return std::nullopt; }
    std::optional<int> coins() override { return std::nullopt; }
    std::optional<std::string> data(std::string_view) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<GameLink> makeGameLink() {
    return std::make_unique<EmptyGameLink>();
}
bool hasGame() {
    return false;
}
std::vector<ScreenEntry> gameScreens() {
    return {};
}

}  // namespace lumo::host
