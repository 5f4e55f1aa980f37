// lumo-salon's command line, checked, then run: the window, the headless runner, or one of
// --help, --version and --list-screens. Returns the exit code.
#include "host/desktop/HostMain.h"

#include <iostream>

#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopHost.h"
#include "host/headless/HeadlessHost.h"

namespace lumo::host {

int hostMain(const std::vector<std::string>& args) {
    const std::vector<ScreenEntry> screens = gameScreens();
    // The numbers come from the game's own table, so a screen added to its registration reaches
    // the parser and the --list-screens output with no change here.
    std::vector<int> values;
    for (const ScreenEntry& s : screens)
        values.push_back(s.value);
    ParsedOptions parsed = parseOptions(args, values);
    // Paths are checked only when something will run, so --help works beside a bad path. A parse
    // error skips the check too, which keeps its message from being overwritten.
    if (parsed.error.empty() && !parsed.options.help && !parsed.options.version &&
        !parsed.options.listScreens)
        parsed.error = checkPaths(parsed.options);
    // Errors are tested before the information flags, so a refused command line prints nothing on
    // standard output.
    if (!parsed.error.empty()) {
        std::cerr << "lumo-salon: " << parsed.error << "\n"
                  << "Try 'lumo-salon --help' for more information.\n";
        return 2;
    }
    const HostOptions& o = parsed.options;
    // With several flags given, help wins over version and version over the screen list.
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
    // Either runner's return value becomes the exit code unchanged.
    if (o.headless)
        return runHeadless(o, std::cout, std::cerr);
    return runDesktop(o, std::cout, std::cerr);
}

}  // namespace lumo::host
