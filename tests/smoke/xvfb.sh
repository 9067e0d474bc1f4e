# Shared by the smoke scripts that run the program under Xvfb: sourced after `work` is set and
# `fail` defined. Ends the program ($game_pid) and Xvfb ($xvfb_pid) on exit.
xvfb_pid="" game_pid=""
end_process() {
  kill -CONT "$1" 2>/dev/null  # a stopped process would hold its TERM until continued
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
}
cleanup() {
  [ -n "$game_pid" ] && end_process "$game_pid"
  [ -n "$xvfb_pid" ] && end_process "$xvfb_pid"
  wait 2>/dev/null
}
trap cleanup EXIT

# Starts Xvfb and sets DISPLAY: Xvfb picks a free display itself and writes its number once it
# accepts clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display within 10 s"
  export DISPLAY=":$(head -n1 "$work/display")"
}
