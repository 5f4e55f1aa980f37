// lumo-store-fixture: the headless game with the store's fixture screen in place of the
// logo and home screens, for the store's play scripts. Same flags as lumo-salon --headless.
#include <iostream>
#include <string>
#include <vector>

#include "StoreFixtureView.h"
#include "host/common/HostOptions.h"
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
    return runHeadless(parsed.options, std::cout, std::cerr);
}
