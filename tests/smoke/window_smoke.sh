#!/usr/bin/env bash
# The real program in a real window: starts redoxquest under Xvfb, taps a control with X pointer
# events, and compares window captures with the driver's screenshots of the same state, at the
# window's first size and after a resize to another aspect. Exits 77 (skipped) only when Xvfb is
# not installed.
#
# usage: window_smoke.sh REDOXQUEST REDOXQUEST_SCRIPT WORK_DIR
set -uo pipefail

game=${1:?usage: window_smoke.sh REDOXQUEST REDOXQUEST_SCRIPT WORK_DIR}
driver=${2:?}
work=${3:?}

# The run: the main menu once its opening has played, a press on its music switch, the release,
# the back key, a loss of focus, a resize to another aspect, and the exit control. The window is
# captured at each step while the program is stopped, and the driver replays the program's own
# trace of ticks and input (RQ_TRACE_FRAMES) to draw the same frames.
settle_s=4
# Centres of the main menu's music switch and exit control, in design units (src/shell/main_menu.cpp).
tap_x=156 tap_y=600
exit_x=470 exit_y=600
# The exit control asks first: the centre of "Leave" on its card.
leave_x=735 leave_y=432
# What the replay checks at the captured frames: the tap reached the switch.
expect_at_rest="Chemistrybarnch.musiconoff.musicon visible"
expect_when_tapped="Chemistrybarnch.musiconoff.musicoff visible"
resized_w=960 resized_h=640

# Share of pixels in which a capture may differ from the driver's picture of the same frame.
max_diff_share=0.001  # the same renderer draws both: they should agree to the pixel

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/test installs it: apt-get install xvfb)"
  exit 77
fi
for tool in xdotool import compare; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (apt-get install xdotool imagemagick)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/home" "$work/data"
source "$(dirname "$0")/xvfb.sh"

fail() {
  echo "FAIL: $*"
  if [ -s "$work/game.log" ]; then echo "--- redoxquest said (frames left out):"; grep -v ' frame ' "$work/game.log"; fi
  exit 1
}

start_xvfb

# A fresh progress store, as the driver's, and no house ads: the driver's ads service shows nothing.
HOME="$work/home" XDG_DATA_HOME="$work/data" RQ_TRACE_STARTUP=1 RQ_TRACE_FRAMES=1 RQ_HOUSE_ADS=0 \
  "$game" >"$work/game.log" 2>&1 &
game_pid=$!

wid=""
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || fail "redoxquest ended at start"
  wid=$(xdotool search --onlyvisible --name '^Redox Quest$' 2>/dev/null | head -n1)
  [ -n "$wid" ] && grep -q "first frame on screen" "$work/game.log" && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window titled 'Redox Quest' within 10 s"
grep -q "first frame on screen" "$work/game.log" || fail "the window showed no frame within 10 s"

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
}

# Captures the window with the program stopped, so the picture is of the last frame it traced.
: >"$work/captures"
snapshot() {
  kill -STOP "$game_pid"
  sleep 0.2  # let the X server finish what the program sent
  local lines
  lines=$(wc -l <"$work/game.log")
  import -window "$wid" "png24:$work/window-$1.png" || { kill -CONT "$game_pid"; fail "cannot capture the window"; }
  kill -CONT "$game_pid"
  echo "$1 $lines" >>"$work/captures"
}

# Pixels that differ by more than 3 % of full scale, as a share of all pixels.
diff_share() {
  local n total
  n=$(compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1) || true
  n=${n%% *}
  total=$(identify -format '%[fx:w*h]' "$1")
  awk -v n="$n" -v t="$total" 'BEGIN { if (n !~ /^[0-9.e+]+$/) exit 1; printf "%.5f\n", n / t }'
}
at_most() { awk -v d="$1" -v m="$2" 'BEGIN { exit !(d <= m) }'; }

sleep "$settle_s"
geometry
[ "$win_w" = 1280 ] && [ "$win_h" = 720 ] || fail "the window is ${win_w}x${win_h}, not 1280x720"
snapshot rest

# A design point as the window's pixels: the stage kept in shape, as large as fits, centred.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$win_w" -v h="$win_h" -v ox="$win_x" -v oy="$win_y" 'BEGIN {
    s = w / 1280; if (h / 720 < s) s = h / 720
    printf "%d %d\n", ox + (w - 1280 * s) / 2 + x * s, oy + (h - 720 * s) / 2 + y * s }'
}

# A real press and release at the control's place in the window.
read -r px py < <(to_window "$tap_x" "$tap_y")
xdotool mousemove --sync "$px" "$py" mousedown 1
sleep 0.5
snapshot pressed
xdotool mouseup 1
sleep 1
snapshot tapped

# The back key (Escape), then the focus taken away and given back: the game goes to the
# background and returns. (Full screen and minimising need a window manager, which Xvfb alone
# does not have.)
xdotool key Escape
root_window=$(xdotool search --maxdepth 0 --name '' | head -n1)
xdotool windowfocus "$wid"
sleep 0.3
xdotool windowfocus "$root_window"
sleep 0.3
xdotool windowfocus "$wid"
sleep 0.3
wait_size() {
  for _ in $(seq 50); do
    geometry
    [ "$win_w" = "$1" ] && [ "$win_h" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Another size and aspect: the stage keeps its shape in the middle of the window.
xdotool windowsize "$wid" "$resized_w" "$resized_h"
wait_size "$resized_w" "$resized_h" || fail "the window did not take ${resized_w}x${resized_h}"
sleep 0.5
snapshot resized

# The menu's exit control asks first; "Leave" ends the program with status 0.
geometry
read -r px py < <(to_window "$exit_x" "$exit_y")
xdotool mousemove --sync "$px" "$py" click 1
sleep 0.5
read -r px py < <(to_window "$leave_x" "$leave_y")
xdotool mousemove --sync "$px" "$py" click 1
status=""
for _ in $(seq 50); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    break
  fi
  sleep 0.1
done
pid=$game_pid
game_pid=""
[ -n "$status" ] || { end_process "$pid"; fail "the exit control did not end redoxquest within 5 s"; }
[ "$status" = 0 ] || fail "redoxquest ended with status $status"

# The driver's replay: the program's interfaces, its ticks and input in order, and a screenshot
# of each captured frame at the window's size then.
awk -v work="$work" -v check_rest="$expect_at_rest" -v check_tapped="$expect_when_tapped" '
  FNR == NR { want[$2] = $1; next }             # captures: log lines read before each capture
  { line[FNR] = $0 }
  END {
    # The frame each capture shows: the last one traced before it.
    last = 0
    for (n = 1; n <= FNR; ++n) {
      if (line[n] ~ /^redoxquest: trace [0-9]+ frame /) last = n
      if (n in want) shot[last] = shot[last] " " want[n]
    }
    print "ads video ready"
    ticked = 0
    for (n = 1; n <= FNR; ++n) {
      if (line[n] !~ /^redoxquest: trace [0-9]+ /) continue
      split(line[n], w, " ")
      t = w[3]
      if (t > ticked) { print "tick " (t - ticked); ticked = t }
      what = w[4]
      rest = ""
      for (k = 5; k in w; ++k) rest = rest " " w[k]
      if (what == "frame") {
        if (n in shot) {
          split(shot[n], names, " ")
          for (i in names) {
            print "screenshot " work "/driver-" names[i] ".png" rest
            if (names[i] == "rest") print "expect " check_rest
            if (names[i] == "tapped") print "expect " check_tapped
          }
        }
      } else {
        print what rest
      }
    }
  }' "$work/captures" "$work/game.log" >"$work/replay.rqs"
"$driver" "$work/replay.rqs" >"$work/driver.log" 2>&1
case $? in
  0) ;;
  1) cat "$work/driver.log"; fail "the replayed run is not in the state the window's input should have made" ;;
  *) cat "$work/driver.log"; fail "the driver could not replay the run" ;;
esac

status=0
grep -q "^key back" "$work/replay.rqs" || fail "the game did not get the back key"
grep -E "^(background|foreground)$" "$work/replay.rqs" | tr '\n' ' ' | grep -q "^background foreground $" ||
  fail "losing and regaining the focus did not send the game to the background and back, once each"
for name in rest pressed tapped resized; do
  [ -f "$work/driver-$name.png" ] || fail "no traced frame for the capture '$name'"
  d=$(diff_share "$work/window-$name.png" "$work/driver-$name.png") || fail "cannot compare the '$name' pictures"
  echo "$name: window vs driver differ in a share $d of the pixels"
  at_most "$d" "$max_diff_share" || { echo "FAIL: the window's '$name' frame is not the driver's"; status=1; }
done
[ $status = 0 ] || fail "see above; pictures in $work"
echo "PASS: the window shows the driver's frames at 1280x720 and ${resized_w}x${resized_h}; the press, the tap, the back key and the focus reached the game; the exit control ended it"
