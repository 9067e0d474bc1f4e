# Sourced by the benchmarks that open windows: a scratch folder ($work) and one Xvfb for the run
# (DISPLAY), both gone at exit with the program the caller keeps in $pid.
# usage: source bench/display.sh NAME   (NAME goes in front of its messages)
command -v Xvfb >/dev/null || { echo "$1: Xvfb is not installed (apt-get install xvfb)"; exit 2; }

work=$(mktemp -d)
xvfb_pid="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "$1: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
