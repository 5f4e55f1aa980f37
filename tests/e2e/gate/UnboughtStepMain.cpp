// The game as a player meets it before one map step has been bought (a fresh launch marks
// every step bought), for the play scripts that go from the map through a step gate. Built
// once per step: LUMO_UNBOUGHT_STEP is the map step left unbought, LUMO_FIXTURE_NAME the
// program's name. Same flags as lumo-salon.
#include <iostream>
#include <string>
#include <vector>

#include "app/LumoScreenManager.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HeadlessHost.h"
#include "screens/LogoView.h"
#include "state/MapManager.h"

#if !defined(LUMO_UNBOUGHT_STEP) || !defined(LUMO_FIXTURE_NAME)
#error "build with LUMO_UNBOUGHT_STEP and LUMO_FIXTURE_NAME"
#endif

int main(int argc, char** argv) {
    using namespace lumo::host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << LUMO_FIXTURE_NAME ": " << parsed.error << "\n";
        return 2;
    }
    // The logo is the first screen, built after the progress has been read.
    lumo::LumoScreenManager::getInstance()->setScreenFactory(
        static_cast<int>(lumo::CURRENTSCENE::Logo), [] {
            for (lumo::MapRecord& step : lumo::MapManager::getInstance()->records()) {
                if (step.id == LUMO_UNBOUGHT_STEP)
                    step.buyOpen = false;
            }
            return lumo::LogoView::create();
        });
    if (parsed.options.headless)
        return runHeadless(parsed.options, std::cout, std::cerr);
    return runDesktop(parsed.options, std::cout, std::cerr);
}
