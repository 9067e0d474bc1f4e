#!/usr/bin/env bash
# Kills at launch: the game killed at random moments while it starts, over a real store, and every
# rating and the lives compared after each kill (tools/launch_soak). The driver relaunches the game
# in a loop and is killed 0-30 ms after it starts; the window is killed 20-80 ms after it starts,
# around the game's launch (the first frame reaches the screen at about 50 ms).
#
# usage: bench/launch_kills.sh [DRIVER_KILLS [WINDOW_KILLS]]   (defaults 3000 and 500)
# Needs build/release (scripts/test or cmake --build build/release); the window part needs Xvfb.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${RQ_BUILD:-$root/build/release}
driver_kills=${1:-3000}
window_kills=${2:-500}

[ -x "$build/launch_soak" ] || { echo "launch_kills: no $build/launch_soak (build the release build first)"; exit 2; }
status=0
"$build/launch_soak" --driver "$build/redoxquest-script" --rounds "$driver_kills" --max-delay-ms 30 || status=1
if [ "$window_kills" -gt 0 ]; then
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a "$build/launch_soak" --window "$build/redoxquest" --rounds "$window_kills" \
      --min-delay-ms 20 --max-delay-ms 80 || status=1
  else
    echo "launch_kills: xvfb-run is not installed (apt-get install xvfb); the window was not tried"
  fi
fi
exit $status
