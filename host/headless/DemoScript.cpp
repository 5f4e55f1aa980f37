#include "host/headless/DemoScript.h"

namespace lumo::host {

std::string_view demoScript() {
    // Timings: the logo stays 0.5 s, then the animated change shows the loading picture
    // for 1.6 s before the home screen is built. The demo covers the screens the game has;
    // it grows with them.
    return R"(# The demo: logo, the loading picture of a screen change, home, the back key, the map,
# the button bar's settings panel, the mini-game selection, the three coin games, each to
# its game-over panel, the trophy shelf and the album.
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
tap @start
wait 2.2
expect scene 3
shot 05-map.png
tap @mainbtn_set_on
wait 0.5
expect visible @mainbtn_home
shot 06-map-settings.png
tap @mainbtn_set_off
wait 0.5
tap @minigame
wait 0.2
expect visible @dadishu
shot 07-select-game.png
tap @close
wait 0.2
expect scene 3
tap @minigame
tap @dadishu
wait 1.0
shot 08-mole.png
wait 61
expect visible @again
shot 09-mole-over.png
tap @back
wait 0.2
tap @minigame
tap @jieshuiguo
wait 2.5
shot 10-fruit.png
wait 60
expect visible @again
shot 11-fruit-over.png
tap @back
wait 0.2
tap @minigame
tap @rongpingzi
wait 0.6
drag @pingzi @pingzi:0,-150 0.1
wait 0.4
shot 12-bottle.png
wait 2.5
down @pingzi
wait 0.6
up @pingzi
wait 3
expect visible @again
shot 13-bottle-over.png
tap @back
wait 0.2
expect scene 3
tap @jiangbei
wait 2.4
expect scene 11
expect visible @jiangbeihui#1
shot 14-trophies.png
tap @mainbtn_collect
wait 0.5
expect visible @card#1
shot 15-album.png
tap @close
wait 0.2
expect count @card 0
)";
}

}  // namespace lumo::host
