#include "host/headless/DemoScript.h"

namespace lumo::host {

std::string_view demoScript() {
    // Timings: the logo stays 0.5 s, then the animated change shows the loading picture
    // for 1.6 s before the home screen is built. The demo covers the screens the game has;
    // it grows with them.
    return R"(# The demo: logo, the loading picture of a screen change, home, and the back key.
wait 0.2
shot 01-logo.png
wait 0.8
shot 02-loading.png
wait 1.8
shot 03-home.png
expect scene 2
key back
expect called showCommon 1
wait 1
shot 04-home-after-back.png
key back
expect called showExit 1
)";
}

}  // namespace lumo::host
