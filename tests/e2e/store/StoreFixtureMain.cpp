// lumo-store-fixture: the game with the store's fixture screen in place of the logo and
// home screens, for the store's play scripts (--headless) and for trying the desktop
// stand-in's rewarded video over a locked item in a window. Same flags as lumo-salon.
#include <iostream>
#include <string>
#include <vector>

#include "StoreFixtureView.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    using namespace lumo::host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "lumo-store-fixture: " << parsed.error << "\n";
        return 2;
    }
    lumo::fixture::installStoreFixture();
    if (parsed.options.headless)
        return runHeadless(parsed.options, std::cout, std::cerr);
    return runDesktop(parsed.options, std::cout, std::cerr);
}
