// lumo-prince-dress-fixture: the game as a player meets it before the prince's dress-up
// has been bought (a fresh launch marks every step bought), for the play script that goes
// from the map through the step gate into his dress-up. Same flags as lumo-salon.
#include <iostream>
#include <string>
#include <vector>

#include "app/LumoScreenManager.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HeadlessHost.h"
#include "screens/LogoView.h"
#include "state/MapManager.h"

int main(int argc, char** argv) {
    using namespace lumo::host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "lumo-prince-dress-fixture: " << parsed.error << "\n";
        return 2;
    }
    // The logo is the first screen, built after the progress has been read.
    lumo::LumoScreenManager::getInstance()->setScreenFactory(
        static_cast<int>(lumo::CURRENTSCENE::Logo), [] {
            for (lumo::MapRecord& step : lumo::MapManager::getInstance()->records())
                step.buyOpen = step.buyOpen && step.id != 6;
            return lumo::LogoView::create();
        });
    if (parsed.options.headless)
        return runHeadless(parsed.options, std::cout, std::cerr);
    return runDesktop(parsed.options, std::cout, std::cerr);
}
