#!/usr/bin/env bash
# Starts lumo-salon with a real window on a virtual X display, takes pictures of the whole
# display once the first screen has arrived until one is not blank, and checks it.
# Then, on the same kind of display without a window manager: a --size larger than the
# display opens fitted into it, keeping its aspect; and after F11 (sent with X_KEY, when
# given) the frame keeps the size the window really has.
# Each step waits for what the game logs (LUMO_LOG=debug) instead of a fixed time.
# Usage: xvfb_window.sh LUMO_SALON XWD_CHECK WORK_DIR [X_KEY]
set -euo pipefail
bin=$1 check=$2 work=$3 xkey=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
# Nothing of the run lands in the user's own folders.
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_PICTURES_DIR="$work/pictures"
export LUMO_LOG=debug
xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
  set -euo pipefail
  bin=$1 work=$2 check=$3
  source "$4/xvfb_wait.sh"
  # --quit-after is only a safety net: the script closes the window when it has its picture.
  "$bin" --mute --quit-after 120 >"$work/game.log" 2>&1 &
  pid=$!
  wait_for_line "$work/game.log" "screen [0-9]+$"
  # The first frames may still be on their way to the X server: look until one shows.
  deadline=$((SECONDS + ${LUMO_XVFB_WAIT:-20}))
  until xwd -root -silent >"$work/screen.xwd" && "$check" "$work/screen.xwd" "$work/screen.png" \
      >"$work/check.log" 2>&1; do
    (( SECONDS < deadline )) || { cat "$work/check.log"; kill -TERM "$pid"; exit 1; }
    sleep 0.1
  done
  kill -TERM "$pid"
  wait_for_exit "$pid"
' xvfb-window "$bin" "$work" "$check" "$here" || { echo "lumo-salon failed:"; cat "$work/game.log"; exit 1; }
"$check" "$work/screen.xwd" "$work/screen.png"

xvfb-run -a -s "-screen 0 800x900x24 -br" "$bin" --mute --size 1536x2048 --quit-after 1.5 \
  --frame-stats >"$work/fit.log" 2>&1 || { cat "$work/fit.log"; exit 1; }
grep -q "frame-stats: size 675x900," "$work/fit.log" ||
  { echo "a window larger than the display was not fitted into it:"; cat "$work/fit.log"; exit 1; }

if [[ -n "$xkey" ]]; then
  xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
    set -euo pipefail
    bin=$1 work=$2 xkey=$3
    source "$4/xvfb_wait.sh"
    log=$work/f11.log
    "$bin" --mute --quit-after 120 --frame-stats >"$log" 2>&1 &
    pid=$!
    wait_for_line "$log" "screen [0-9]+$"
    "$xkey" "Lumo Royal Salon" F11
    # The frame follows the window once the key has been handled.
    wait_for_line "$log" "F11: full screen toggled"
    before=$(awk "/F11: full screen toggled/ { exit } /frame size/ { n++ } END { print n + 0 }" "$log")
    wait_for_line "$log" "frame size [0-9]+x[0-9]+$" $((before + 1))
    kill -TERM "$pid"
    wait_for_exit "$pid"
  ' xvfb-f11 "$bin" "$work" "$xkey" "$here" || { cat "$work/f11.log"; exit 1; }
  grep -q "frame-stats: size 576x768," "$work/f11.log" ||
    { echo "after F11 the frame left the size of the window:"; cat "$work/f11.log"; exit 1; }
fi
