#!/usr/bin/env bash
# Starts lumo-salon with a real window on a virtual X display, takes a picture of the whole
# display after 2 s, and checks that the picture is not blank.
# Usage: xvfb_window.sh LUMO_SALON XWD_CHECK WORK_DIR
set -euo pipefail
bin=$1 check=$2 work=$3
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
