// lumo-salon: the game in a window, or headless for scripts, the demo and the monkey.
#include <iostream>
#include <string>
#include <vector>

#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    using namespace lumo::host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<ScreenEntry> screens = gameScreens();
    std::vector<int> values;
    for (const ScreenEntry& s : screens)
        values.push_back(s.value);
    ParsedOptions parsed = parseOptions(args, values);
    if (parsed.error.empty() && !parsed.options.help && !parsed.options.version &&
        !parsed.options.listScreens)
        parsed.error = checkPaths(parsed.options);
    if (!parsed.error.empty()) {
        std::cerr << "lumo-salon: " << parsed.error << "\n"
                  << "Try 'lumo-salon --help' for more information.\n";
        return 2;
    }
    const HostOptions& o = parsed.options;
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (o.version) {
        std::cout << versionText();
        return 0;
    }
    if (o.listScreens) {
        for (const ScreenEntry& s : screens)
            std::cout << s.value << " " << s.name << "\n";
        return 0;
    }
    if (o.headless)
        return runHeadless(o, std::cout, std::cerr);
    return runDesktop(o, std::cout, std::cerr);
}
