/*
 * Holds one long play script as text and hands it out as a string view; nothing is run here. The
 * script is a single walk, so each command starts from what the ones before it left: waits give
 * the game time to get there, and expect lines check the scene, a node or a stored value along the
 * way. The map, scene 3, is the hub the walk returns to between its screens. Moving or dropping a
 * part therefore changes what later parts find, and the pictures are numbered 01 to 39 in the
 * order they are taken.
 */
#include "host/headless/DemoScript.h"

namespace lumo::host {

// The view points into a string literal, which lives as long as the program, so callers need no
// copy. The literal ends at the first closing bracket followed by a double quote, so no script
// line may hold that pair. By the timings below, pictures at 0.2 s, 1.0 s and 2.8 s catch the
// logo, the loading picture (0.5 s to 2.1 s) and home. In the shave, opacity 254 marks an area
// already passed: after areas 1 to 5, hit#6 still expects 255, and after 6 to 9, hit#1 and hit#9
// expect 255 again.
std::string_view demoScript() {
    // Timings: the logo stays 0.5 s, then the animated change shows the loading picture
    // for 1.6 s before the home screen is built. The demo covers the screens the game has;
    // it grows with them.
    return R"(# The demo: logo, the loading picture of a screen change, home, the back key, the map,
# the button bar's settings panel, the mini-game selection, the three coin games, each to
# its game-over panel, the trophy shelf and the album, then the girl's spa with all 22 tools
# to its step end, and back to the map and the prince's spa through the four-step shave, and
# the girl's make-up with every kind of make-up on her face, the prince's make-up and
# dress-up, the girl's dress-up, the show and its picture in the screenshot panel.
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
tap @mainbtn_map
wait 2.4
expect scene 3
tap @step#1
wait 4
expect scene 4
expect hidden @mainbtn_next
expect hidden @mainbtn_next
shot 16-spa-start.png
drag @tool1/xifalu#1 @paopao/paopao 1.0
wait 0.4
drag @tool1/xifalu#2 @paopao/paopao:150,-30 1.0
wait 0.4
drag @tool1/pentou1 @luanfa:60,40 2.5
wait 0.6
wait 5
shot 17-spa-foam-and-rinse.png
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool2/hufasu @paopao/paopao:100,0 1.0
wait 0.4
drag @tool2/pentou2 @shifa:60,40 2.0
wait 0.6
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool3/chuifengji @shifa:60,60 2.5
wait 0.4
drag @tool3/sidai @mask/sidai 1.0
wait 0.5
expect hidden @toufa_hou
wait 5
shot 18-spa-hair-done.png
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool4/ximiannaiping @mask/mianmo:-90,-60 1.0
wait 0.4
drag @tool4/ximiannai @mask/mianmo:90,40 1.0
wait 0.4
drag @tool4/ximiannai @mask/mianmo:-60,120 1.0
wait 0.4
wait 5
shot 19-spa-face-wash.png
drag @tool4/pentou3 @zangwu:60,-40 2.0
wait 0.4
drag @tool4/maojin @mask/mianmo 1.0
wait 0.4
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool5/qudoubi @doudou/doudou#1:64,64 1.0
wait 0.4
drag @tool5/qudoubi @doudou/doudou#2:64,64 1.0
wait 0.4
drag @tool5/qudoubi @doudou/doudou#3:64,64 1.0
wait 0.6
wait 5
shot 20-spa-spots.png
drag @tool5/mianbang @doudou/liunong#1:64,64 1.0
wait 0.4
drag @tool5/mianbang @doudou/liunong#2:64,64 1.0
wait 0.4
drag @tool5/mianbang @doudou/liunong#3:64,64 1.0
wait 0.6
drag @tool5/xiaodushuiping @doudou/hongyin#1 1.0
wait 0.4
drag @tool5/xiaodushui @doudou/hongyin#2 1.0
wait 0.4
drag @tool5/xiaodushui @doudou/hongyin#3 1.0
wait 0.6
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool6/yantie @yantie1 1.0
wait 0.5
drag @tool6/yantie @yantie2 1.0
wait 0.5
wait 5
tap @yantie1
wait 0.6
tap @yantie2
wait 0.6
expect hidden @heiyanquan
drag @tool6/hulishuangping @mask/mianmo:-90,-40 1.0
wait 0.4
drag @tool6/hulishuang @mask/mianmo:90,60 1.0
wait 0.4
wait 5
drag @tool6/pentou4 @mask/mianmo:60,0 1.5
wait 0.4
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool7/zhenglianqi @mask/mianmo 1.0
wait 0.4
drag @tool7/mianmoping @mask/mianmo:-20,40 1.0
wait 0.4
drag @tool7/mianmo @mask/mianmo:120,-20 1.0
wait 0.4
drag @tool7/mianmo @mask/mianmo:0,160 1.0
wait 0.4
drag @tool7/shuiguopian @shuiguopian1 1.0
wait 0.5
drag @tool7/shuiguopian @shuiguopian2 1.0
wait 0.5
expect visible @yanpi
expect hidden @yanjing
wait 5
shot 21-spa-face-mask.png
drag @tool7/pentou5 @shuiguopian1:72,0 1.0
wait 0.4
drag @tool7/pentou5 @shuiguopian2:72,0 1.0
wait 0.6
expect visible @yanjing
drag @mask_ui/bg @mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool8/zameijia @zamei/zamei#1:64,-29 1.0
wait 0.4
drag @tool8/zameijia @zamei/zamei#2:64,-29 1.0
wait 0.4
drag @tool8/zameijia @zamei/zamei#3:64,-29 1.0
wait 0.4
drag @tool8/zameijia @zamei/zamei#4:64,-29 1.0
wait 0.4
drag @tool8/zameijia @zamei/zamei#5:64,-29 1.0
wait 0.4
expect count @zamei/zamei 0
drag @tool8/gelishaungping @mask/mianmo 1.0
wait 0.4
expect hidden @mainbtn_next
drag @tool8/fendi @mask/mianmo 1.0
wait 0.5
expect visible @mainbtn_next
expect stored map2_open true
expect stored trophy1_open true
shot 22-spa-step-end.png
drag @tool8/fendiping @mask/mianmo 1.0
wait 4
expect count @[StepEndView]/* 0
tap @mainbtn_map
wait 4
expect scene 11            # the girl's spa trophy is shown off on the shelf first
tap @mainbtn_map
wait 2.4
expect scene 3
tap @step#4
wait 4
expect scene 7
expect stored map5_open true
shot 23-prince-spa-start.png
drag @prince_mask_ui/bg @prince_mask_ui/bg:-300,0 0.3
wait 0.4
drag @tool2/tixugao @huzi 1.0
wait 0.4
expect count @drop_view 0
expect opacity @huzihit/hit#1 255
# The shaver, over the upper row of the beard only: he cries and winces while it is on it.
down @tool2/tixudao
move @tool2/tixudao:0,-100
wait 0.4
move @huzihit/hit#1:20,46
move @huzihit/hit#1:53,46
move @huzihit/hit#2:20,46
wait 0.1
expect visible @tongku
expect hidden @kaixin
move @huzihit/hit#2:53,46
move @huzihit/hit#3:20,46
move @huzihit/hit#3:53,46
move @huzihit/hit#4:20,46
move @huzihit/hit#4:53,46
move @huzihit/hit#5:20,46
wait 0.2
shot 24-prince-spa-shaving.png
move @prince_mask/mianmo:330,-100   # off the beard
expect hidden @tongku
expect visible @kaixin
up @prince_mask/mianmo:330,-100
wait 0.4
expect opacity @huzihit/hit#1 254
expect opacity @huzihit/hit#5 254
expect opacity @huzihit/hit#6 255
drag @tool2/tixugao @huzi 1.0
wait 0.4
expect count @drop_view 0
# The lower row: now every area has been passed over; the beard is trimmed.
down @tool2/tixudao
move @tool2/tixudao:0,-100
wait 0.4
move @huzihit/hit#6:20,46
move @huzihit/hit#6:46,46
move @huzihit/hit#7:20,46
move @huzihit/hit#7:46,46
move @huzihit/hit#8:20,46
move @huzihit/hit#8:46,46
move @huzihit/hit#9:20,46
up @huzihit/hit#9:20,46
wait 0.4
expect opacity @huzihit/hit#1 255
expect opacity @huzihit/hit#9 255
shot 25-prince-spa-trimmed.png
# The cream covers the stubble.
down @tool2/tixugao
move @tool2/tixugao:0,-100
wait 0.4
move @huzihit/hit#1:40,20
move @huzihit/hit#1:73,20
move @huzihit/hit#2:40,20
move @huzihit/hit#2:73,20
move @huzihit/hit#3:40,20
move @huzihit/hit#3:73,20
move @huzihit/hit#4:40,20
move @huzihit/hit#4:73,20
move @huzihit/hit#5:40,20
move @huzihit/hit#9:40,20
move @huzihit/hit#9:14,20
move @huzihit/hit#8:40,20
move @huzihit/hit#8:14,20
move @huzihit/hit#7:40,20
move @huzihit/hit#7:14,20
move @huzihit/hit#6:40,20
up @huzihit/hit#6:40,20
wait 0.4
expect opacity @huzihit/hit#6 255
shot 26-prince-spa-cream.png
# The razor clears it to the skin.
down @tool2/guahudao
move @tool2/guahudao:0,-100
wait 0.4
move @huzihit/hit#1:33,44
move @huzihit/hit#1:66,44
move @huzihit/hit#2:33,44
move @huzihit/hit#2:66,44
move @huzihit/hit#3:33,44
move @huzihit/hit#3:66,44
move @huzihit/hit#4:33,44
move @huzihit/hit#4:66,44
move @huzihit/hit#5:33,44
move @huzihit/hit#9:33,44
move @huzihit/hit#9:7,44
move @huzihit/hit#8:33,44
move @huzihit/hit#8:7,44
move @huzihit/hit#7:33,44
move @huzihit/hit#7:7,44
move @huzihit/hit#6:33,44
up @huzihit/hit#6:33,44
wait 0.4
shot 27-prince-spa-shaved.png
# The second shower rinses the last of the cream off.
down @tool2/pentou2
move @tool2/pentou2:0,-100
wait 0.4
move @huzihit/hit#1:72,0
move @huzihit/hit#1:105,0
move @huzihit/hit#2:72,0
move @huzihit/hit#2:105,0
move @huzihit/hit#3:72,0
move @huzihit/hit#3:105,0
move @huzihit/hit#4:72,0
move @huzihit/hit#4:105,0
move @huzihit/hit#5:72,0
move @huzihit/hit#9:72,0
move @huzihit/hit#9:46,0
move @huzihit/hit#8:72,0
move @huzihit/hit#8:46,0
move @huzihit/hit#7:72,0
move @huzihit/hit#7:46,0
move @huzihit/hit#6:72,0
wait 0.3
up @huzihit/hit#6:72,0
wait 0.4
shot 28-prince-spa-rinsed.png
# Back on the map, the girl's make-up: eye colour from the box, a brow pencil, lashes, eye
# shadow, blusher and a lipstick, and away to the map again.
tap @mainbtn_map
wait 4
tap @mainbtn_map
wait 2.4
expect scene 3
tap @step#2
wait 4.5
expect scene 5
shot 29-makeup-start.png
drag @makeup_ui/bg @makeup_ui/bg:300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
tap @yanjing_guan
wait 0.5
drag @list/quyu @list/quyu:0,-220 0.4   # the list scrolled on to the later items
wait 0.1
tap @makeup_icon#5
wait 0.5
tap @yanjing_kai
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:300,0 0.3
wait 0.6
tap @meimao2
wait 0.5
drag @list/quyu @list/quyu:0,-220 0.4   # the list scrolled on to the later items
wait 0.1
tap @makeup_icon#5
wait 0.3
down @meimao2
move @meimao2:0,-120
move @face/yanjing:-35,7
move @face/yanjing:39,3
move @face/yanjing:111,3
move @face/yanjing:185,7
up @face/yanjing:185,7
wait 0.5
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
tap @jiemao1
wait 1
tap @makeup_icon#3
wait 0.3
down @jiemao1
move @jiemao1:0,-120
move @face/yanjing:-40,25
move @face/yanjing:50,25
move @face/yanjing:110,25
move @face/yanjing:200,25
up @face/yanjing:200,25
wait 0.5
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
tap @yanyingping
wait 1
tap @makeup_icon#3
wait 0.3
down @tool4/yanying
move @tool4/yanying:0,-120
move @face/yanjing:-40,33
move @face/yanjing:30,33
move @face/yanjing:110,33
move @face/yanjing:180,33
up @face/yanjing:180,33
wait 0.5
shot 30-makeup-eyes.png
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
down @saihong#3
move @saihong#3:0,-120
move @face/yanjing:-114,119
move @face/yanjing:-54,119
move @face/yanjing:98,119
move @face/yanjing:158,119
up @face/yanjing:158,119
wait 0.5
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
drag @makeup_ui/bg @makeup_ui/bg:-300,0 0.3
wait 0.6
down @kouhong#5
move @kouhong#5:0,-120
move @face/yanjing:-31,183
move @face/yanjing:79,183
move @face/yanjing:-31,195
move @face/yanjing:79,195
up @face/yanjing:79,195
wait 0.5
shot 31-makeup-done.png
tap @mainbtn_map
wait 4.5
expect scene 11            # the make-up trophy on the shelf first
tap @mainbtn_map
wait 2.4
expect scene 3
# The prince's make-up: a skin cream, a brow pencil and a lash brush in colours from their
# lists, an eye colour from his box and a hair style; a card found on a choice flies into
# the album before the next stroke.
tap @step#5
wait 4.5
expect scene 8             # the prince's make-up
wait 1
shot 32-prince-makeup-start.png
drag @tool1/ccping @face:-60,40 0.6
wait 0.5
drag @prince_makeup_ui/bg @prince_makeup_ui/bg:-300,0 0.3
wait 0.6
tap @meimao2
wait 5.0
drag @list/quyu @list/quyu:0,-220 0.4   # the list scrolled on to the later items
wait 0.1
tap @makeup_icon#5
wait 5.5
down @meimao2
move @meimao2:0,-120
move @face:-35,-11
move @face:25,-11
move @face:125,-11
move @face:185,-11
up @face:185,-11
wait 0.5
drag @prince_makeup_ui/bg @prince_makeup_ui/bg:-300,0 0.3
wait 0.6
tap @jiemao1
wait 5.5
tap @makeup_icon#3
wait 5.5
down @jiemao1
move @jiemao1:0,-120
move @face:-40,57
move @face:30,57
move @face:120,57
move @face:190,57
up @face:190,57
wait 0.5
drag @prince_makeup_ui/bg @prince_makeup_ui/bg:-300,0 0.3
wait 0.6
tap @yanjing_guan
wait 5.0
drag @list/quyu @list/quyu:0,-220 0.4   # the list scrolled on to the later items
wait 0.1
tap @makeup_icon#5
wait 1
tap @yanjing_kai
wait 0.6
tap @tool4/toufa
wait 5.5
tap @makeup_icon#3
wait 1.5
shot 33-prince-makeup-done.png
tap @mainbtn_map
wait 4.5
expect scene 11            # his make-up trophy on the shelf first
tap @mainbtn_map
wait 2.4
expect scene 3
tap @step#6
wait 4.5
expect scene 9             # the prince's dress-up
shot 34-prince-dress.png
tap @tool1/toushi
wait 5.5
tap @wardrobe_icon#3
wait 5.5
tap @tool1/yifu
wait 5.0
drag @list/quyu @list/quyu:0,-300 0.4   # the list scrolled on to the later items
wait 0.1
tap @wardrobe_icon#5
wait 5.5
tap @tool1/weiba
wait 5.5
tap @wardrobe_icon#3
wait 5.5
shot 35-prince-dressed.png
tap @mainbtn_map
wait 4.5
expect scene 11            # the dress-up trophy on the shelf first
tap @mainbtn_map
wait 2.5
expect scene 3
# The girl's dress-up: hair, a crown, earrings, a dress and a wand; a card found on a choice
# flies into the album before the next one.
tap @step#3
wait 3
expect scene 6
shot 36-dressup-start.png
tap @tool1/toufa
wait 0.8
tap @wardrobe_icon#1
wait 5
tap @tool1/toushi
wait 0.8
tap @wardrobe_icon#3
wait 5
tap @tool1/erhuan
wait 0.8
tap @wardrobe_icon#1
wait 5
drag @dress_ui/bg @dress_ui/bg:-300,0 0.3
wait 0.5
tap @tool2/lianyiqun
wait 0.8
tap @wardrobe_icon#3
wait 5
tap @tool2/shouchi
wait 0.8
tap @wardrobe_icon#1
wait 5
shot 37-dressup-dressed.png
tap @mainbtn_map
wait 4.5
tap @mainbtn_map
wait 2.5
expect scene 3
# The show, and its picture in the screenshot panel.
tap @step#7
wait 3.5
expect scene 10
shot 38-show.png
tap @mainbtn_set_on
wait 0.6
tap @mainbtn_save
wait 0.5
shot 39-printscreen.png
tap @printscreen/root/close
wait 0.3
)";
}

}  // namespace lumo::host
