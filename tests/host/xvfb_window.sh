#!/usr/bin/env bash
# Starts lumo-salon with a real window on a virtual X display, takes a picture of the whole
# display after 2 s, and checks that the picture is not blank.
# Then, on the same kind of display without a window manager: a --size larger than the
# display opens fitted into it, keeping its aspect; and after F11 (sent with X_KEY, when
# given) the frame keeps the size the window really has.
# Usage: xvfb_window.sh LUMO_SALON XWD_CHECK WORK_DIR [X_KEY]
set -euo pipefail
bin=$1 check=$2 work=$3 xkey=${4:-}
rm -rf "$work"
mkdir -p "$work"
# Nothing of the run lands in the user's own folders.
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_PICTURES_DIR="$work/pictures"
xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
  bin=$1 work=$2
  "$bin" --mute --quit-after 5 >"$work/game.log" 2>&1 &
  pid=$!
  sleep 2
  xwd -root -silent >"$work/screen.xwd"
  wait "$pid"
' xvfb-window "$bin" "$work" || { echo "lumo-salon failed:"; cat "$work/game.log"; exit 1; }
"$check" "$work/screen.xwd" "$work/screen.png"

xvfb-run -a -s "-screen 0 800x900x24 -br" "$bin" --mute --size 1536x2048 --quit-after 1.5 \
  --frame-stats >"$work/fit.log" 2>&1 || { cat "$work/fit.log"; exit 1; }
grep -q "frame-stats: size 675x900," "$work/fit.log" ||
  { echo "a window larger than the display was not fitted into it:"; cat "$work/fit.log"; exit 1; }

if [[ -n "$xkey" ]]; then
  xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
    bin=$1 work=$2 xkey=$3
    "$bin" --mute --quit-after 3 --frame-stats >"$work/f11.log" 2>&1 &
    pid=$!
    sleep 1.5
    "$xkey" "Lumo Royal Salon" F11
    wait "$pid"
  ' xvfb-f11 "$bin" "$work" "$xkey" || { cat "$work/f11.log"; exit 1; }
  grep -q "frame-stats: size 576x768," "$work/f11.log" ||
    { echo "after F11 the frame left the size of the window:"; cat "$work/f11.log"; exit 1; }
fi
