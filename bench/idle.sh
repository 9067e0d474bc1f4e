#!/usr/bin/env bash
# The desktop program at rest: CPU it takes in a 1280x720 window under Xvfb while nobody plays.
#
# Three screens: the main menu with the music on, the main menu with the music off (one tap on its
# switch), and the first question of the level 1 quiz (reached by taps). On each, after the last
# tap (or the launch), CPU as a share of one core in three stretches: 2-10 s (the decoration at
# full pace), 10-30 s (slowed) and 30-50 s (at rest: the 20 s the goals are about, < 0.5 % with
# the music off, < 0.8 % with it on), with the main thread and the others (the audio thread) apart.
# Several programs (a build before and after a change) are measured turn about, screen by screen,
# and the medians reported; the load average is printed, as other work on the machine shows in
# the figures.
#
# usage: bench/idle.sh [REDOXQUEST...]     (default: build/release/redoxquest)
# RQ_BENCH_RUNS  rounds (default 3); RQ_BENCH_CPU  the core to pin the program to (taskset -c;
# default none); RQ_IDLE_SCREENS  which screens (default "menu menu-music-off question");
# SDL_AUDIODRIVER  the audio driver (default dummy: a device with its thread but no sound card).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$root/build/release/redoxquest")
driver=$root/build/release/redoxquest-script
runs=${RQ_BENCH_RUNS:-3}
screens=(${RQ_IDLE_SCREENS:-menu menu-music-off question})
stretches=("2 10 full pace" "10 30 slowed" "30 50 at rest")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

for p in "${programs[@]}"; do
  [ -x "$p" ] || { echo "idle: no program at $p (build it: scripts/play)"; exit 2; }
done
[ -x "$driver" ] || { echo "idle: no script driver at $driver"; exit 2; }
command -v xdotool >/dev/null || { echo "idle: xdotool is missing (apt-get install xdotool)"; exit 2; }
source "$root/bench/display.sh" idle

# Where each tap goes, in design units (the window opens at the design size): the centres the
# driver gives for the controls on the way, each after the same wait as in the window.
step_s=3
route_menu_music_off=(Chemistrybarnch.musiconoff.musicon)
route_question=(Chemistrybarnch.Physicalchemistryentry PhysicalChemistryintro.skipintro
                Chemistrybarnch.Physicalchemistryb.Electrochemistry LevelsElectrochemistry.level1entry
                levelsdataelectrochemistry.levelstage.Multiplechoiceelcl1but)
centres() {
  local path
  for path in "$@"; do printf 'tick %d\nprint %s\ntap %s\n' $((step_s * 24)) "$path" "$path"; done |
    "$driver" --store "$work/driver-store" |
    awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^bounds=/) { split(substr($i, 8), b, ","); print b[1] + b[3] / 2, b[2] + b[4] / 2 } }'
}
route() {
  case $1 in
    menu) ;;
    menu-music-off) centres "${route_menu_music_off[@]}" ;;
    question) centres "${route_question[@]}" ;;
    *) echo "idle: no screen $1" >&2; exit 2 ;;
  esac
}
declare -A taps
for s in "${screens[@]}"; do taps[$s]=$(route "$s"); done

now_s() { awk '{ print $1 }' /proc/uptime; }
clk=$(getconf CLK_TCK)
# CPU ticks of the main thread and of the others.
cpu_split() {
  local main=0 others=0 t v
  for t in /proc/"$pid"/task/*; do
    v=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$t/stat" 2>/dev/null) || continue
    if [ "${t##*/}" = "$pid" ]; then main=$((main + v)); else others=$((others + v)); fi
  done
  echo "$main $others"
}

# One run of `program` on `screen`: prints "stretch main% others%" lines.
measure() {
  local program=$1 screen=$2 wid="" x y since
  mkdir -p "$work/home" "$work/data"
  rm -rf "$work/data/"*
  local pin=()
  [ -n "${RQ_BENCH_CPU:-}" ] && pin=(taskset -c "$RQ_BENCH_CPU")
  HOME="$work/home" XDG_DATA_HOME="$work/data" "${pin[@]}" "$program" >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Redox Quest$' 2>/dev/null | head -n1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "idle: no window; the program said:" >&2; cat "$work/log" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  since=$(now_s)
  while read -r x y; do
    [ -n "$x" ] || continue
    sleep "$step_s"
    xdotool mousemove --sync $((X + ${x%.*})) $((Y + ${y%.*})) click 1
    since=$(now_s)
  done <<<"${taps[$screen]}"
  local stretch from to name c0 c1 t0 t1
  for stretch in "${stretches[@]}"; do
    read -r from to name <<<"$stretch"
    sleep "$(awk -v s="$since" -v f="$from" -v n="$(now_s)" 'BEGIN { d = s + f - n; print (d > 0 ? d : 0) }')"
    c0=$(cpu_split) t0=$(now_s)
    sleep "$(awk -v s="$since" -v t="$to" -v n="$(now_s)" 'BEGIN { d = s + t - n; print (d > 0 ? d : 0) }')"
    c1=$(cpu_split) t1=$(now_s)
    awk -v a="$c0" -v b="$c1" -v hz="$clk" -v dt="$(awk -v x="$t0" -v y="$t1" 'BEGIN { print y - x }')" -v n="$name" \
      'BEGIN { split(a, p, " "); split(b, q, " ");
               printf "%s|%.3f|%.3f\n", n, 100 * (q[1] - p[1]) / hz / dt, 100 * (q[2] - p[2]) / hz / dt }'
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

results=$work/results
: >"$results"
echo "desktop idle, ${runs} rounds, audio driver $SDL_AUDIODRIVER${RQ_BENCH_CPU:+, pinned to CPU $RQ_BENCH_CPU}; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$runs"); do
  for s in "${screens[@]}"; do
    for i in "${!programs[@]}"; do
      measure "${programs[$i]}" "$s" | sed "s/^/$i|$s|/" >>"$results"
    done
  done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!programs[@]}"; do
  echo "${programs[$i]}"
  for s in "${screens[@]}"; do
    for stretch in "${stretches[@]}"; do
      name=${stretch#* * }
      sel() { awk -F'|' -v i="$i" -v s="$s" -v n="$name" -v f="$1" '$1 == i && $2 == s && $3 == n { print $f }' "$results"; }
      all=$(paste -d' ' <(sel 4) <(sel 5) | awk '{ printf "%.3f ", $1 + $2 }')
      printf '  %-15s %-10s %6s %% of a core (main thread %s %%, other threads %s %%; each round: %s)\n' \
        "$s" "$name" "$(tr ' ' '\n' <<<"$all" | grep . | median)" "$(sel 4 | median)" "$(sel 5 | median)" "$all"
    done
  done
done
echo "goals at rest: < 0.5 % of a core with the music off, < 0.8 % with it on"
