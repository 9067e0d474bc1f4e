#!/usr/bin/env bash
# The long monkey soak: seeded random play through the driver for 5 million ticks (58 hours of
# play at 24 Hz), every invariant checked after each line, on a real store in a fresh folder.
# Prints the events per second and the peak memory; in runs this long the monkey also fails when
# the resident set grows after the first fifth.
#
# usage: bench/soak.sh [SEED] [TICKS] [REDOXQUEST-SCRIPT]   (defaults: 1, 5000000, build/release)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seed=${1:-1}
ticks=${2:-5000000}
driver=${3:-$root/build/release/redoxquest-script}
[ -x "$driver" ] || { echo "soak: no driver at $driver (build it: scripts/test or cmake --build build/release)"; exit 2; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "soak: monkey $seed $ticks on $driver (load average $(cut -d' ' -f1-3 /proc/loadavg))"
t0=$(date +%s%N)
status=0
echo "monkey $seed $ticks" | "$driver" >"$out" 2>&1 || status=$?
t1=$(date +%s%N)
cat "$out"
summary=$(grep -m1 "^monkey $seed $ticks: " "$out" || true)
events=$(sed -n 's/^monkey [0-9]* [0-9]*: \([0-9]*\) events.*/\1/p' <<<"$summary")
peak=$(sed -n 's/.*peak resident set \([0-9]*\) MiB.*/\1/p' <<<"$summary")
awk -v e="${events:-0}" -v t="$ticks" -v ns="$((t1 - t0))" -v peak="${peak:-?}" 'BEGIN {
  s = ns / 1e9
  printf "  wall time:        %8.1f s\n", s
  printf "  events:           %8d   (%.0f events/s, %.0f ticks/s)\n", e, e / s, t / s
  printf "  peak memory:      %8s MiB (largest resident set)\n", peak
}'
exit $status
