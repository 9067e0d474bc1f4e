#!/usr/bin/env bash
# Start-up and memory of the game beside its peers, side by side under one Xvfb, each with an
# audio device (SDL's dummy driver, Godot's Dummy driver):
#   - redoxquest (build/release), run until its music plays;
#   - the floor: a plain SDL2 program that draws one line of text with SDL_ttf and quits
#     (bench/peers/floor.cpp);
#   - an empty Godot 3 project (bench/peers/empty_godot);
#   - ten frames of text at 1280x720 with pygame (bench/peers/ten_frames.py).
# Prints the median first frame and the median peak memory (largest resident set) of each, the
# ratios to the targets, and the game's CPU while idle on the main menu for 10 s.
# The game's and the floor's runs take turns (with BASELINE, another build of the game joins the
# turns), so a change in the machine's load falls on all of them alike. RQ_BENCH_CPUS=LIST pins
# every program, Xvfb included, to those cores (taskset's list, e.g. 12-14). RQ_BENCH_OTHERS=0
# leaves out Godot and pygame (the game's own figures only, for quick comparisons).
# Installs what it needs (RQ_PEER_PACKAGES in scripts/lib.sh), or prints the apt-get line.
#
# usage: bench/peers.sh [REDOXQUEST [BASELINE]]   (RQ_BENCH_RUNS=N runs of each, 7 by default)
source "$(dirname "$0")/../scripts/lib.sh"
rq_install_packages "${RQ_PEER_PACKAGES[@]}"

game=${1:-$RQ_ROOT/build/release/redoxquest}
baseline=${2:-}
runs=${RQ_BENCH_RUNS:-7}
music_s=3  # the game runs this long after its first frame: the audio device opens and the music plays
idle_s=10
[ -x "$game" ] || { echo "peers: no program at $game (build it: scripts/test or scripts/play)"; exit 2; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "peers: no program at $baseline"; exit 2; }
if [ -n "${RQ_BENCH_CPUS:-}" ]; then
  taskset -pc "$RQ_BENCH_CPUS" $$ >/dev/null  # what this shell starts from now on, Xvfb first
fi
font=$(fc-match -f '%{file}' 'Noto Sans:style=Regular')

source "$RQ_ROOT/bench/display.sh" peers
c++ -O2 -std=c++20 "$RQ_ROOT/bench/peers/floor.cpp" $(pkg-config --cflags --libs sdl2 SDL2_ttf) -o "$work/floor"
cp -r "$RQ_ROOT/bench/peers/empty_godot" "$work/godot"

export SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$XDG_DATA_HOME"

now_ns() { date +%s%N; }

# run NAME KEEP_S COMMAND...: one run under GNU time; prints "FIRST_FRAME_MS PEAK_KB CPU_MS", the
# processor time being the game's own count until its first frame, or a whole run of a program
# that quits at its first frame. A program that does not quit by itself is ended KEEP_S seconds
# after its first frame.
run() {
  local name=$1 keep=$2 line at t0
  shift 2
  : >"$work/out"
  t0=$(now_ns)
  /usr/bin/time -f "%M %U %S" -o "$work/peak" "$@" >"$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    line=$(grep -m1 "first frame on screen" "$work/out" || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  [ -n "$line" ] || { echo "peers: $name showed no first frame; it said:" >&2; cat "$work/out" >&2; exit 1; }
  if [ "$keep" != 0 ]; then
    sleep "$keep"
    pkill -TERM -P "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  pid=""
  at=${line##* at }
  cpu=$(sed -n 's/.*(\([0-9.]*\) ms of processor time).*/\1/p' <<<"$line")
  awk -v at="$at" -v t0="$t0" -v cpu="$cpu" -v times="$(tail -n1 "$work/peak")" 'BEGIN {
    split(times, t, " ")
    printf "%.1f %d %.1f\n", (at * 1e9 - t0) / 1e6, t[1], cpu != "" ? cpu : (t[2] + t[3]) * 1000
  }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# summary NAME STARTS PEAKS CPUS: prints the line of one program; sets first_ms, peak_mb, cpu_ms.
summary() {
  local name=$1 starts=$2 peaks=$3 cpus=$4
  first_ms=$(tr ' ' '\n' <<<"$starts" | median)
  peak_mb=$(tr ' ' '\n' <<<"$peaks" | median | awk '{ printf "%.1f", $1 / 1024 }')
  cpu_ms=$(tr ' ' '\n' <<<"$cpus" | median)
  printf '  %-34s %9s ms %9s MB %9s ms   (first frames: %s)\n' "$name" "$first_ms" "$peak_mb" "$cpu_ms" "$starts"
}

# add R: appends one run's "FIRST PEAK CPU" to the lists s, p and c.
add() {
  local r=($1)
  s+="${s:+ }${r[0]}" p+="${p:+ }${r[1]}" c+="${c:+ }${r[2]}"
}

# measure NAME KEEP_S COMMAND...: one warm-up run, then RUNS; sets first_ms and peak_mb.
measure() {
  local name=$1 s="" p="" c=""
  run "$@" >/dev/null
  for _ in $(seq "$runs"); do add "$(run "$@")"; done
  summary "$name" "$s" "$p" "$c"
}

floor_cmd=("$work/floor" "$font")
game_cmd=(env RQ_TRACE_STARTUP=1 "$game")
baseline_cmd=(env RQ_TRACE_STARTUP=1 "$baseline")

# The game, the floor and the baseline in turns: one warm-up run of each, then RUNS rounds.
measure_turns() {
  local s="" p="" c="" gs="" gp="" gc="" fs="" fp="" fc="" bs="" bp="" bc=""
  run game "$music_s" "${game_cmd[@]}" >/dev/null
  run floor 0 "${floor_cmd[@]}" >/dev/null
  [ -z "$baseline" ] || run baseline "$music_s" "${baseline_cmd[@]}" >/dev/null
  for _ in $(seq "$runs"); do
    if [ -n "$baseline" ]; then
      s=$bs p=$bp c=$bc
      add "$(run baseline "$music_s" "${baseline_cmd[@]}")"
      bs=$s bp=$p bc=$c
    fi
    s=$gs p=$gp c=$gc
    add "$(run game "$music_s" "${game_cmd[@]}")"
    gs=$s gp=$p gc=$c
    s=$fs p=$fp c=$fc
    add "$(run floor 0 "${floor_cmd[@]}")"
    fs=$s fp=$p fc=$c
  done
  if [ -n "$baseline" ]; then
    summary "redoxquest, baseline" "$bs" "$bp" "$bc"
    base_ms=$first_ms base_cpu=$cpu_ms
  fi
  summary "redoxquest" "$gs" "$gp" "$gc"
  game_ms=$first_ms game_mb=$peak_mb game_cpu=$cpu_ms
  summary "floor (SDL2, SDL_ttf, software)" "$fs" "$fp" "$fc"
  floor_ms=$first_ms floor_cpu=$cpu_ms
}

echo "peers under Xvfb, median of $runs runs each (load average $(cut -d' ' -f1-3 /proc/loadavg)${RQ_BENCH_CPUS:+, on cores $RQ_BENCH_CPUS})"
printf '  %-34s %12s %12s %12s\n' "" "first frame" "peak memory" "processor"
measure_turns
others=${RQ_BENCH_OTHERS:-1}
if [ "$others" != 0 ]; then
  measure "Godot 3, empty project" 0 godot3 --path "$work/godot" --audio-driver Dummy --resolution 1280x720
  godot_ms=$first_ms godot_mb=$peak_mb
  measure "pygame, ten frames of text" 0 /usr/bin/python3 "$RQ_ROOT/bench/peers/ten_frames.py" "$font"
fi

# The game idle on the main menu: its CPU time over the idle window, after the opening has played.
: >"$work/out"
RQ_TRACE_STARTUP=1 "$game" >"$work/out" 2>&1 &
pid=$!
sleep "$music_s"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
c0=$(cpu_ticks) t0=$(now_ns)
sleep "$idle_s"
c1=$(cpu_ticks) t1=$(now_ns)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
idle_pct=$(awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v dt="$((t1 - t0))" 'BEGIN { printf "%.2f", 100 * c / hz / (dt / 1e9) }')

verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = op == "<=" ? v <= t : op == ">=" ? v >= t : v < t; print ok ? "ok" : "OVER TARGET" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
r_floor=$(ratio "$game_ms" "$floor_ms")
echo "targets (load average now $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  first frame, redoxquest / floor:   %6sx  (target <= 1.5x) %s\n' "$r_floor" "$(verdict "$r_floor" 1.5 "<=")"
[ -z "$baseline" ] || printf '  first frame, baseline / floor:     %6sx\n' "$(ratio "$base_ms" "$floor_ms")"
printf '  processor time, redoxquest / floor: %5sx%s\n' "$(ratio "$game_cpu" "$floor_cpu")" \
  "${baseline:+  (baseline $(ratio "$base_cpu" "$floor_cpu")x)}"
printf '  peak memory of redoxquest:         %6s MB (target < 35 MB) %s\n' "$game_mb" "$(verdict "$game_mb" 35 "<")"
if [ "$others" != 0 ]; then
  r_godot_ms=$(ratio "$godot_ms" "$game_ms")
  r_godot_mb=$(ratio "$godot_mb" "$game_mb")
  printf '  first frame, Godot / redoxquest:   %6sx  (target >= 5x) %s\n' "$r_godot_ms" "$(verdict "$r_godot_ms" 5 ">=")"
  printf '  peak memory, Godot / redoxquest:   %6sx  (target >= 5x) %s\n' "$r_godot_mb" "$(verdict "$r_godot_mb" 5 ">=")"
fi
printf '  CPU idle on the main menu:         %6s %%  (%d s; target < 0.5 %% of a core) %s\n' \
  "$idle_pct" "$idle_s" "$(verdict "$idle_pct" 0.5 "<")"
