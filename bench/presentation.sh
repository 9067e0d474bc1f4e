#!/usr/bin/env bash
# Presentation figures of the real program in a window under Xvfb:
#   - cold start to the first frame on screen (median of runs, font cache warm), target <= 100 ms;
#   - peak memory (largest resident set), target < 60 MB;
#   - CPU while idle on the main menu for 10 s, target < 2 % of one core.
#
# usage: bench/presentation.sh [REDOXQUEST]   (default: build/release/redoxquest)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/redoxquest}
runs=${RQ_BENCH_RUNS:-7}
idle_s=10
settle_s=3  # the main menu's opening plays first

[ -x "$game" ] || { echo "presentation: no program at $game (build it: scripts/play or cmake --build build/release)"; exit 2; }
source "$root/bench/display.sh" presentation
mkdir -p "$work/data"
export XDG_DATA_HOME="$work/data" HOME="$work"

now_ns() { date +%s%N; }

# Starts the program; sets pid and the launch time. The first frame's time is read from its
# start-up trace.
launch() {
  : >"$work/log"
  launched_ns=$(now_ns)
  RQ_TRACE_STARTUP=1 "$game" >"$work/log" 2>&1 &
  pid=$!
}
first_frame_ms() {
  local line at
  for _ in $(seq 200); do
    line=$(grep -m1 "first frame on screen" "$work/log" || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$line" ] || { echo "presentation: no first frame; the program said:" >&2; cat "$work/log" >&2; exit 1; }
  at=${line##* at }
  awk -v at="$at" -v t0="$launched_ns" 'BEGIN { printf "%.1f\n", (at * 1e9 - t0) / 1e6 }'
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# 1. Start-up, after one run that warms the font and file caches.
launch; first_frame_ms >/dev/null; stop
starts=()
for _ in $(seq "$runs"); do
  launch
  starts+=("$(first_frame_ms)")
  stop
done
start_ms=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')

# 2 and 3. One run idle on the main menu: its CPU time over the idle window, and its peak memory.
launch
first_frame_ms >/dev/null
sleep "$settle_s"
clk=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu_ticks)
t0=$(now_ns)
sleep "$idle_s"
c1=$(cpu_ticks)
t1=$(now_ns)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
stop
idle_pct=$(awk -v c="$((c1 - c0))" -v hz="$clk" -v dt="$((t1 - t0))" 'BEGIN { printf "%.2f\n", 100 * c / hz / (dt / 1e9) }')
peak_mb=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f\n", k / 1024 }')

verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = op == "<=" ? v <= t : v < t; print ok ? "ok" : "OVER TARGET" }'; }
echo "presentation of $game under Xvfb (1280x720 window)"
printf '  cold start to first frame: %7s ms   (median of %d: %s; target <= 100 ms) %s\n' \
  "$start_ms" "$runs" "${starts[*]}" "$(verdict "$start_ms" 100 "<=")"
printf '  peak memory (max RSS):     %7s MB   (target < 60 MB) %s\n' "$peak_mb" "$(verdict "$peak_mb" 60 "<")"
printf '  CPU idle on the main menu: %7s %%    (%d s; target < 2 %% of one core) %s\n' \
  "$idle_pct" "$idle_s" "$(verdict "$idle_pct" 2 "<")"
