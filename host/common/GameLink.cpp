// The real game (the lumo_game library).
#include "host/common/GameLink.h"

#include "app/GameEntry.h"
#include "app/LumoScreenManager.h"
#include "state/LumoLocalManager.h"

namespace lumo::host {
namespace {

class LumoGameLink : public GameLink {
public:
    bool launch() override { return app_.applicationDidFinishLaunching(); }
    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }
    void goToScreen(int screen) override {
        lumo::LumoScreenManager::getInstance()->changeScene(screen, false);
    }
    void notifyVideoReady() override { lumo::notifyRewardVideoReady(); }
    void notifyVideoClosed() override { lumo::notifyRewardVideoClosed(); }
    std::optional<int> currentScene() override { return lumo::probe::currentScene(); }
    std::optional<int> coins() override { return lumo::probe::coins(); }
    std::optional<std::string> data(std::string_view property) override {
        return lumo::probe::data(property);
    }
    GLBits glBits() const override {
        const auto a = lumo::AppDelegate::glContextAttrs();
        return {a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
    }
    bool isStoredKey(std::string_view key) const override {
        return lumo::LumoLocalManager::isStoredKey(key);
    }

private:
    lumo::AppDelegate app_;
};

}  // namespace

std::unique_ptr<GameLink> makeGameLink() {
    return std::make_unique<LumoGameLink>();
}
bool hasGame() {
    return true;
}

}  // namespace lumo::host
