#include "host/headless/DemoScript.h"

namespace lumo::host {

std::string_view demoScript() {
    // Timings: the logo stays 0.5 s, an animated screen change takes 1.6 s, the home
    // screen's start button grows in after 1.3 s.
    return R"(# The demo: logo, home, map, the girl's spa, and back to the map.
wait 0.2
shot 01-logo.png
wait 3
shot 02-home.png
tap @start
wait 3
shot 03-map.png
tap @step#1
wait 3
shot 04-girl-spa.png
drag 250,900 384,420 0.8
wait 0.5
shot 05-girl-spa-tool.png
key back
wait 0.5
shot 06-common-page.png
)";
}

}  // namespace lumo::host
