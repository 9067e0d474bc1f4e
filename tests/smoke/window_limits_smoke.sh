#!/usr/bin/env bash
# The window kept to what a display can show: a resize far past the display's size brings the
# window back to it (its frame would otherwise take a gigabyte), and a video driver that shows no
# window is said on standard error. Exits 77 (skipped) only when Xvfb is not installed.
#
# usage: window_limits_smoke.sh REDOXQUEST WORK_DIR
set -uo pipefail

game=${1:?usage: window_limits_smoke.sh REDOXQUEST WORK_DIR}
work=${2:?}
screen_w=1600 screen_h=900  # the screen start_xvfb gives

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/test installs it: apt-get install xvfb)"
  exit 77
fi
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (apt-get install xdotool)"; exit 1; }

rm -rf "$work"
mkdir -p "$work/data"
source "$(dirname "$0")/xvfb.sh"
fail() {
  echo "FAIL: $*"
  [ -s "$work/game.log" ] && { echo "--- redoxquest said (frames left out):"; grep -v ' frame ' "$work/game.log"; }
  exit 1
}
# Waits up to 10 s for a line matching $2 in file $1.
wait_for() {
  for _ in $(seq 100); do
    grep -q "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# No window on any screen: said at once.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" RQ_HOUSE_ADS=0 "$game" >"$work/dummy.log" 2>&1 &
game_pid=$!
wait_for "$work/dummy.log" "SDL_VIDEODRIVER=dummy: the game runs with no window" || {
  cat "$work/dummy.log"
  fail "nothing said of the dummy video driver"
}
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=""

start_xvfb  # a 1600x900 screen

SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" RQ_TRACE_FRAMES=1 RQ_HOUSE_ADS=0 "$game" >"$work/game.log" 2>&1 &
game_pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^Redox Quest$' 2>/dev/null | head -n1)
  [ -n "$wid" ] && grep -q ' frame ' "$work/game.log" && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled 'Redox Quest' within 10 s"
# The frames drawn at another size than the window's first, once the resize has come through.
resized() { grep ' frame ' "$work/game.log" | grep -v ' frame 1280 720$'; }
xdotool windowsize "$wid" 16384 16384
for _ in $(seq 100); do
  [ -n "$(resized)" ] && break
  sleep 0.1
done
last=$(resized | tail -n1)
[ -n "$last" ] || fail "no frame at another size within 10 s of the resize"
read -r w h <<<"${last##* frame }"
[ "$w" -le "$screen_w" ] && [ "$h" -le "$screen_h" ] ||
  fail "a frame of ${w}x${h} after the resize, on a display of ${screen_w}x${screen_h}"
echo "PASS: after a resize to 16384x16384 the frame is ${w}x${h}; the dummy video driver is said"
