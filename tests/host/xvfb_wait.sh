# Waiting helpers of the window tests, sourced by them: each waits for something the game or
# the X server tells (a log line, a line of the recording, a window) instead of guessing how
# long a busy machine takes. Each gives up after LUMO_XVFB_WAIT seconds (20 by default) with
# a message saying what never came.

# wait_for_line FILE REGEX [COUNT]: until FILE holds COUNT (default 1) lines matching REGEX.
wait_for_line() {
  local file=$1 regex=$2 count=${3:-1} xvfb_wait_seconds=${LUMO_XVFB_WAIT:-20}
  local deadline=$((SECONDS + xvfb_wait_seconds))
  local n
  while n=$(grep -Ec -- "$regex" "$file" 2>/dev/null) || true; (( ${n:-0} < count )); do
    if (( SECONDS >= deadline )); then
      echo "waited ${xvfb_wait_seconds} s for '$regex' in $file:" >&2
      cat "$file" >&2 2>/dev/null || true
      return 1
    fi
    sleep 0.05
  done
}

# wait_for_window TITLE: prints the id of the first window with exactly that title, once it
# is mapped (xdotool polls the X server).
wait_for_window() {
  local win xvfb_wait_seconds=${LUMO_XVFB_WAIT:-20}
  win=$(timeout "$xvfb_wait_seconds" xdotool search --sync --onlyvisible --name "^$1\$" |
    head -n 1) || true
  [[ -n "$win" ]] || { echo "no window \"$1\" appeared in ${xvfb_wait_seconds} s" >&2; return 1; }
  echo "$win"
}

# wait_for_exit PID: until the game has ended, then its exit code; a game that does not end
# is stopped (and the wait fails).
wait_for_exit() {
  local pid=$1 xvfb_wait_seconds=${LUMO_XVFB_WAIT:-20}
  local deadline=$((SECONDS + xvfb_wait_seconds))
  while kill -0 "$pid" 2>/dev/null; do
    if (( SECONDS >= deadline )); then
      echo "the game did not end in ${xvfb_wait_seconds} s" >&2
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.05
  done
  wait "$pid"
}
