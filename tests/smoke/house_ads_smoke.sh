#!/usr/bin/env bash
# The house ads in a real window under Xvfb: the banner over the main menu, an interstitial that
# start-up shows (RQ_HOUSE_ADS=interstitial drops its interval), taps that the card keeps from the
# game, a tap too early that does not close it, one after its minimum time that does, the pointer
# the game's again; then the video card a second after launch (RQ_HOUSE_ADS=video) over the drawn
# menu, keeping taps from the game while its countdown runs, closed by a tap once it has ended,
# and the whole menu back. The ads run on a clock the test steps (RQ_HOUSE_ADS_CLOCK=signal: one
# second a SIGUSR1), so nothing waits for their countdowns. Exits 77 (skipped) only without Xvfb.
#
# usage: house_ads_smoke.sh REDOXQUEST WORK_DIR
set -uo pipefail

game=${1:?usage: house_ads_smoke.sh REDOXQUEST WORK_DIR}
work=${2:?}

# Design points (the window opens at the design size, 1280x720):
card_x=640 card_y=400     # inside both cards; the main menu's backdrop there
entry_x=900 entry_y=208   # the menu's physical-chemistry entry, a teal face; inside both cards
tile_x=974 tile_y=25      # the banner's tile
music_x=156 music_y=600   # the menu's music switch
min_s=3                   # an interstitial's minimum time (src/ads/house_ads.h)
video_s=15                # the video card's countdown (the same place)

command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (apt-get install xvfb)"; exit 77; }
for tool in xdotool import convert; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (apt-get install xdotool imagemagick)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/game.log" ] && { echo "--- redoxquest said (frames left out):"; grep -v ' frame ' "$work/game.log"; }
  exit 1
}

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb gave no display within 10 s"
export DISPLAY=":$(head -n1 "$work/display")"

# Starts the game in a mode with a fresh store; sets wid, the window, once its first frame is up.
start() {
  rm -rf "$work/home"
  mkdir -p "$work/home"
  HOME="$work/home" XDG_DATA_HOME="$work/home" RQ_HOUSE_ADS=$1 RQ_HOUSE_ADS_CLOCK=signal \
    RQ_TRACE_STARTUP=1 RQ_TRACE_FRAMES=1 "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Redox Quest$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && grep -q "first frame on screen" "$work/game.log" && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window within 10 s"
  started=$(date +%s.%N)
  ads_clock=0
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "the window is ${WIDTH}x${HEIGHT}, not 1280x720"
  win_x=$X win_y=$Y
}
stop() {
  kill -TERM "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
}
shot() { import -window "$wid" "png24:$work/$1.png" || fail "cannot capture the window"; }
pixel() { convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info:; }
# (A synchronous move to where the pointer already is waits for a motion that never comes.)
tap() {
  local x=$((win_x + $1)) y=$((win_y + $2))
  xdotool mousemove $((x - 4)) $((y - 4)) mousemove --sync "$x" "$y" click 1
  sleep 0.3
}
presses() { grep -c "trace [0-9]* press" "$work/game.log"; }
since_start() { awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { print n - s }'; }
wait_until() { sleep "$(awk -v t="$(since_start)" -v u="$1" 'BEGIN { d = u - t; print (d > 0 ? d : 0) }')"; }
# Moves the ads' clock on by whole seconds, one signal at a time (signals sent together may merge),
# each once the game has said it took the one before; then lets a frame be drawn.
advance_ads_clock() {
  for _ in $(seq "$1"); do
    ads_clock=$((ads_clock + 1))
    kill -USR1 "$game_pid"
    for _ in $(seq 250); do grep -q " ads-clock $ads_clock s\$" "$work/game.log" && break; sleep 0.02; done
    grep -q " ads-clock $ads_clock s\$" "$work/game.log" || fail "the ads' clock did not reach $ads_clock s"
  done
  sleep 0.2
}

# 1. The interstitial of start-up.
start interstitial
sleep 0.5
shot card
[ "$(pixel card $card_x $card_y)" = FFFFFF ] || fail "no card at start-up: $(pixel card $card_x $card_y) at the card's middle"
[ "$(pixel card $entry_x $entry_y)" = FFFFFF ] || fail "the menu shows through the card"
tap $card_x $card_y
shot early
[ "$(pixel early $card_x $card_y)" = FFFFFF ] || fail "a tap within ${min_s} s closed the card"
[ "$(presses)" = 0 ] || fail "the game got a press while the card was up"
advance_ads_clock $min_s
tap $card_x $card_y
sleep 0.3
shot closed
[ "$(pixel closed $card_x $card_y)" != FFFFFF ] || fail "a tap after ${min_s} s did not close the card"
[ "$(pixel closed $entry_x $entry_y)" != FFFFFF ] || fail "the menu did not come back where the card was"
[ "$(presses)" = 0 ] || fail "the tap that closed the card reached the game"
[ "$(pixel closed $tile_x $tile_y)" != "$(pixel closed 940 $tile_y)" ] || fail "no banner tile in the top-right corner"
tap $music_x $music_y
[ "$(presses)" = 1 ] || fail "after the card, a tap did not reach the game"
stop

# 2. The video card, shown a second after launch over the drawn menu: taps during its countdown
# stay with it; once it has ended a tap closes it and the whole menu is back.
start video
shot menu
[ "$(pixel menu $card_x $card_y)" != FFFFFF ] || fail "a card over the menu before the video card was shown"
wait_until 1.6
shot video
[ "$(pixel video $card_x $card_y)" = FFFFFF ] || fail "no video card a second after launch"
[ "$(pixel video $entry_x $entry_y)" = FFFFFF ] || fail "the menu shows through the video card"
tap $card_x $card_y
tap $entry_x $entry_y
shot video-tapped
[ "$(pixel video-tapped $entry_x $entry_y)" = FFFFFF ] || fail "a tap closed the video card during its countdown"
advance_ads_clock $((video_s - 1))
tap $card_x $card_y
shot video-last-second
[ "$(pixel video-last-second $card_x $card_y)" = FFFFFF ] || fail "a tap closed the video card a second before its countdown ended"
advance_ads_clock 1
tap $card_x $card_y
sleep 0.3
shot video-closed
[ "$(pixel video-closed $card_x $card_y)" != FFFFFF ] || fail "a tap after the countdown did not close the video card"
[ "$(pixel video-closed $entry_x $entry_y)" != FFFFFF ] || fail "the menu did not come back where the video card was"
[ "$(presses)" = 0 ] || fail "the game got a press while the video card was up"
stop

echo "PASS: banner over the menu; the start-up interstitial kept its taps, stayed ${min_s} s, closed on a tap and gave the menu and the pointer back; the video card covered the drawn menu, kept its taps for ${video_s} s, closed on a tap and gave the menu back"
