// lumo-newscreen-fixture: the game with one more screen, value 12, put in through the screen
// table alone, the way a new screen folder's line in the game's registration does; nothing
// of the shell or the hosts knows it. Same flags as lumo-salon.
#include <string>
#include <vector>

#include "app/LumoBaseView.h"
#include "app/LumoScreenManager.h"
#include "engine/scene/Sprite.h"
#include "host/desktop/HostMain.h"

namespace {

// The new screen: a view with one named node a play script can look for.
class FixtureScreen : public lumo::LumoBaseView {
public:
    static FixtureScreen* create() {
        auto* v = new (std::nothrow) FixtureScreen();
        if (v && v->init()) {
            v->autorelease();
            return v;
        }
        delete v;
        return nullptr;
    }
    void onRun() override {
        auto* mark = engine::Node::create();
        mark->setName("fixture_screen");
        addChild(mark);
    }
};

}  // namespace

int main(int argc, char** argv) {
    lumo::ScreenDescriptor line;
    line.value = 12;
    line.name = "fixture";
    line.banner = false;
    line.interstitial = lumo::Interstitial::AdMob;
    line.bar = {true, false, true};
    line.factory = [] { return FixtureScreen::create(); };
    lumo::LumoScreenManager::getInstance()->addScreen(std::move(line));
    return lumo::host::hostMain(std::vector<std::string>(argv + 1, argv + argc));
}
