#!/usr/bin/env bash
# The play-script recorder round trip: a player's session in a real window on a virtual X
# display (the pointer moved and clicked through the X server, the back key pressed), written
# with --record, then replayed headless with the same seed and size to the same final state
# (the recording ends with the screen and the coins it left).
# Every step waits for what the game tells (the screens it logs with LUMO_LOG=debug, the
# lines of the recording) rather than for a fixed time, so a busy machine only makes it slower.
# Usage: xvfb_record.sh LUMO_SALON WORK_DIR X_KEY
set -euo pipefail
bin=$1 work=$2 xkey=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_PICTURES_DIR="$work/pictures"
xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
  set -euo pipefail
  bin=$1 work=$2 xkey=$3
  source "$4/xvfb_wait.sh"
  log=$work/game.log rec=$work/session.play
  # --quit-after is only a safety net: the session ends when the script closes the window.
  LUMO_LOG=debug "$bin" --mute --seed 5 --data-dir "$work/progress" --record "$rec" \
    --quit-after 120 >"$log" 2>&1 &
  pid=$!
  win=$(wait_for_window "Lumo Royal Salon")
  wait_for_line "$log" "screen 2$"
  # The start button of the home screen (pressed again while the home screen has not yet
  # taken it), then a drag across the map (which may open a step).
  for try in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" 288 618 click 1
    wait_for_line "$rec" "^up " "$try"
    LUMO_XVFB_WAIT=2 wait_for_line "$log" "screen 3$" 2>/dev/null && break
  done
  wait_for_line "$log" "screen 3$"
  downs=$(grep -c "^down " "$rec" || true)
  moves=$(grep -c "^move " "$rec" || true)
  xdotool mousemove --window "$win" 450 400 mousedown 1
  wait_for_line "$rec" "^down " $((downs + 1))
  for x in 420 380 340 300 260; do xdotool mousemove --window "$win" "$x" 400; done
  wait_for_line "$rec" "^move " $((moves + 1))
  xdotool mouseup 1
  wait_for_line "$rec" "^up .*a drag of"
  "$xkey" "Lumo Royal Salon" Escape
  wait_for_line "$rec" "^key back"
  kill -TERM "$pid"
  wait_for_exit "$pid"
' xvfb-record "$bin" "$work" "$xkey" "$here" || { echo "lumo-salon failed:"; cat "$work/game.log"; exit 1; }

rec="$work/session.play"
[[ -s "$rec" ]] || { echo "no recording was written:"; cat "$work/game.log"; exit 1; }
# The start button left the home screen: the session ends on the map or a step it opened.
for want in "^down " "^move " "^up .*a drag of" "^key back" "^wait " "^expect scene ([3-9]|1[01])$"; do
  grep -Eq "$want" "$rec" || { echo "the recording has no line matching '$want':"; cat "$rec"; exit 1; }
done
size=$(sed -n 's/.*--size \([0-9]*x[0-9]*\).*/\1/p' "$rec" | head -n 1)
"$bin" --headless --seed 5 --size "$size" --script "$rec" ||
  { echo "the recording did not replay to the same final state:"; cat "$rec"; exit 1; }
