// lumo-salon: the game in a window, or headless for scripts, the demo and the monkey.
#include <string>
#include <vector>

#include "host/desktop/HostMain.h"

int main(int argc, char** argv) {
    return lumo::host::hostMain(std::vector<std::string>(argv + 1, argv + argc));
}
