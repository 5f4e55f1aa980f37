#!/usr/bin/env bash
# The play-script recorder round trip: a player's session in a real window on a virtual X
# display (the pointer moved and clicked through the X server, the back key pressed), written
# with --record, then replayed headless with the same seed and size to the same final state
# (the recording ends with the screen and the coins it left).
# Usage: xvfb_record.sh LUMO_SALON WORK_DIR X_KEY
set -euo pipefail
bin=$1 work=$2 xkey=$3
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_PICTURES_DIR="$work/pictures"
xvfb-run -a -s "-screen 0 800x900x24 -br" bash -c '
  bin=$1 work=$2 xkey=$3
  "$bin" --mute --seed 5 --data-dir "$work/progress" --record "$work/session.play" \
    --quit-after 9 >"$work/game.log" 2>&1 &
  pid=$!
  sleep 4
  win=$(xdotool search --name "^Lumo Royal Salon$" | head -n 1)
  # The start button of the home screen, then a drag across the map (which may open a step).
  xdotool mousemove --window "$win" 288 618 click 1
  sleep 2
  xdotool mousemove --window "$win" 450 400 mousedown 1
  for x in 420 380 340 300 260; do xdotool mousemove --window "$win" "$x" 400; sleep 0.05; done
  xdotool mouseup 1
  sleep 0.5
  "$xkey" "Lumo Royal Salon" Escape
  wait "$pid"
' xvfb-record "$bin" "$work" "$xkey" || { echo "lumo-salon failed:"; cat "$work/game.log"; exit 1; }

rec="$work/session.play"
[[ -s "$rec" ]] || { echo "no recording was written:"; cat "$work/game.log"; exit 1; }
# The start button left the home screen: the session ends on the map or a step it opened.
for want in "^down " "^move " "^up .*a drag of" "^key back" "^wait " "^expect scene ([3-9]|1[01])$"; do
  grep -Eq "$want" "$rec" || { echo "the recording has no line matching '$want':"; cat "$rec"; exit 1; }
done
size=$(sed -n 's/.*--size \([0-9]*x[0-9]*\).*/\1/p' "$rec" | head -n 1)
"$bin" --headless --seed 5 --size "$size" --script "$rec" ||
  { echo "the recording did not replay to the same final state:"; cat "$rec"; exit 1; }
