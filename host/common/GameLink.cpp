// The real game (the lumo_game library).
#include "host/common/GameLink.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/GameEntry.h"
#include "app/LumoMain.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ViewRegistry.h"
#include "app/LumoScreenManager.h"
#include "host/common/GameGallery.h"
#include "state/LumoLocalManager.h"

namespace lumo::host {
namespace {

// Views taking a number are shown for the first three (the three mini-games, cards 1 to 3).
constexpr int kGalleryNumbers = 3;
// A z order of 1048576, so that a plain view added to the scene is drawn over the scene's children
// of lower order.
constexpr int kGalleryZ = 1 << 20;

// Passes the host's calls on to the game's delegate, managers and probes. The gallery is the part
// with state: showGalleryItem keeps the view it built in shown_, and hideGalleryItem takes that
// view away again.
class LumoGameLink : public GameLink {
public:
    // Lists screens first, then the registered views, then the player-reached states. A name met
    // twice keeps its first place, so "screen-01-logo" stays among the screens although
    // showGalleryItem opens it as a state.
    std::vector<std::string> galleryItems() override {
        std::vector<std::string> items;
        // A state opened the way a player gets there replaces the table's entry of its name.
        auto add = [&items](std::string item) {
            if (std::find(items.begin(), items.end(), item) == items.end())
                items.push_back(std::move(item));
        };
        char buf[64];
        for (const ScreenEntry& s : gameScreens()) {
            if (!lumo::LumoScreenManager::getInstance()->hasScreen(s.value))
                continue;
            // The buffer holds the prefix alone and the name is appended as a string, so a long
            // name is not cut: value 3 and "map" give "screen-03-map".
            std::snprintf(buf, sizeof buf, "screen-%02d-", s.value);
            add(buf + s.name);
        }
        for (const std::string& name : engine::ViewRegistry::names()) {
            // A view that takes no argument gives one item, and one that takes an int gives three,
            // numbered from 1. A view with neither form gets no item.
            if (engine::ViewRegistry::takes<>(name)) {
                add("view-" + name);
            } else if (engine::ViewRegistry::takes<int>(name)) {
                for (int i = 1; i <= kGalleryNumbers; ++i)
                    add("view-" + name + "-" + std::to_string(i));
            }
        }
        for (const GameGalleryState& state : gameGalleryStates())
            add(state.name);
        return items;
    }

    float gallerySettleSeconds(const std::string& item) override {
        for (const GameGalleryState& state : gameGalleryStates()) {
            if (state.name == item)
                return state.settleSeconds;
        }
        return kGallerySettleSeconds;
    }

    bool showGalleryItem(const std::string& item) override {
        hideGalleryItem();
        // The states must be looked up before the name is parsed: "screen-01-logo" would also
        // match the screen pattern below, and "view-MiniGame-1-paused" the view prefix.
        for (const GameGalleryState& state : gameGalleryStates()) {
            if (state.name == item)
                return openGameGalleryState(item);
        }
        int value = 0;
        // Reads the number and ignores the rest of the name; %d is decimal, so "screen-08-" gives
        // 8 despite the leading zero.
        if (std::sscanf(item.c_str(), "screen-%d", &value) == 1) {
            lumo::LumoScreenManager::getInstance()->changeScene(value, false);
            return true;
        }
        if (item.rfind("view-", 0) != 0)
            return false;
        // Views are shown over the map, as the game opens most of them there.
        lumo::LumoScreenManager::getInstance()->changeScene(3, false);
        std::string name = item.substr(5);
        engine::Node* view = nullptr;
        // Splits at the last dash: "MiniGame-2" becomes the view "MiniGame" and the number 2. When
        // the front part is no view taking an int, the whole name is tried as a view without
        // arguments.
        const size_t dash = name.rfind('-');
        if (dash != std::string::npos && engine::ViewRegistry::takes<int>(name.substr(0, dash))) {
            const int n = std::atoi(name.c_str() + dash + 1);
            view = engine::ViewRegistry::make(engine::ViewName<int>{name.substr(0, dash)}, n);
        } else if (engine::ViewRegistry::takes<>(name)) {
            view = engine::ViewRegistry::make(engine::ViewName<>{name});
        }
        if (!view)
            return false;
        // The counted reference keeps the view alive even if the game takes it off its layer, so
        // hideGalleryItem can still ask for its parent.
        shown_ = view;
        // Pop-ups put themselves on their layer; plain views go on top of the scene.
        if (!view->getParent()) {
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(view, kGalleryZ);
        }
        return true;
    }

    // The reference is dropped first, so that this link does not hold a view while the game's
    // state is torn down.
    void shutdown() override {
        shown_ = nullptr;
        lumo::LumoMain::shutdown();
    }

    // Does nothing for a screen or a state, as neither sets shown_, and skips the removal when the
    // view has already left its parent. Calling it twice is harmless.
    void hideGalleryItem() override {
        if (shown_ && shown_->getParent())
            shown_->removeFromParent();
        shown_ = nullptr;
    }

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
        // The values fill GLBits by position, so their order must stay that of its fields.
        const auto a = lumo::AppDelegate::glContextAttrs();
        return {a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
    }
    bool isStoredKey(std::string_view key) const override {
        return lumo::LumoLocalManager::isStoredKey(key);
    }

private:
    engine::RefPtr<engine::Node> shown_;
    lumo::AppDelegate app_;
};

}  // namespace

std::unique_ptr<GameLink> makeGameLink() {
    return std::make_unique<LumoGameLink>();
}
bool hasGame() {
    return true;
}
std::vector<ScreenEntry> gameScreens() {
    std::vector<ScreenEntry> out;
    for (const lumo::ScreenDescriptor* s : lumo::LumoScreenManager::getInstance()->screens())
        out.push_back({s->value, s->name});
    return out;
}

}  // namespace lumo::host
