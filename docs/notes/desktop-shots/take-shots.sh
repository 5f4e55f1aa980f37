#!/usr/bin/env bash
# Window screenshots of the desktop under Xvfb, the mouse driven with xdotool.
# Usage: take-shots.sh LUMO_SALON OUT_DIR   (needs xvfb-run, xdotool, ImageMagick)
# Click positions are for the 576 x 768 window (origin top left).
set -euo pipefail
bin=$(realpath "$1") out=$(realpath -m "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_PICTURES_DIR=$work/pictures

# run SECONDS "GAME ARGS" "ACTIONS": ACTIONS is bash using click X Y, shot NAME and $wid.
run() {
  export LS_BIN=$bin LS_OUT=$out LS_QUIT=$1 LS_GAME=$2 LS_DO=$3 LS_LOG=$work/game.log
  timeout 90 xvfb-run -a -s "-screen 0 1600x1600x24" bash -c '
    $LS_BIN --mute --quit-after $LS_QUIT $LS_GAME >>"$LS_LOG" 2>&1 &
    pid=$!
    wid=$(xdotool search --sync --onlyvisible --name "Lumo Royal Salon" | head -1)
    sleep 3
    shot() { import -window "$wid" "$LS_WORK_PNG"; convert "$LS_WORK_PNG" -colors 128 "PNG8:$LS_OUT/$1.png"; }
    click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
    eval "$LS_DO"
    wait $pid
  '
}
export LS_WORK_PNG=$work/shot.png

# The map at the default size: no strip (and with --ads, the placeholder strip).
run 14 "--screen 3" '
  shot 01-map-576x768-no-strip
  xdotool mousemove --window $wid 48 118 mousedown 1; sleep 0.4; shot 03-settings-button-pressed
  xdotool mouseup 1; sleep 1.5
  click 48 478; sleep 0.8; shot 04-gate
  click 108 451; sleep 0.5; shot 05-gate-after-a-quick-tap
  xdotool mousemove --window $wid 228 451 mousedown 1; sleep 0.8; shot 06-gate-holding-an-answer
  xdotool mouseup 1'
run 7 "--screen 3 --ads" 'shot 02-map-576x768-with-ads'
# A resize with the grown-up question open, then the map itself at the new size.
run 12 "--screen 3" '
  click 48 118; sleep 1.5; click 48 478; sleep 0.8
  xdotool windowsize $wid 720 900; sleep 1.5; shot 08-gate-after-resize-720x900
  xdotool key --window $wid Escape; sleep 1; shot 07-map-after-resize-720x900'
# The camera panel's save button: the short message.
run 12 "--screen 3" 'click 48 118; sleep 1.5; click 48 298; sleep 1.5; click 390 672; sleep 1; shot 09-picture-saved'
# A locked necklace on the dress-up screen: the rewarded video is a short reward.
run 14 "--screen 6 --seed 5" '
  click 218 690; sleep 1.5; click 495 500; sleep 1.5; shot 10-reward-playing
  sleep 2; shot 11-reward-continue'
grep -i "picture saved" "$work/game.log" || true
