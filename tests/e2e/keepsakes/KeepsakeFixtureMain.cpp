// lumo-keepsake-fixture: the headless game with a stand-in for the girl's spa tool tray on
// the spa screen, for the album and trophy play scripts. Same flags as lumo-salon --headless.
#include <iostream>
#include <string>
#include <vector>

#include "KeepsakeFixtureView.h"
#include "host/common/HostOptions.h"
#include "host/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    using namespace lumo::host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "lumo-keepsake-fixture: " << parsed.error << "\n";
        return 2;
    }
    lumo::fixture::installKeepsakeFixture();
    return runHeadless(parsed.options, std::cout, std::cerr);
}
