#!/usr/bin/env bash
# The real program follows the system's language: started under Xvfb with LANG set and no stored
# choice, its window's banner shows that language's title as the driver draws it, not the English
# one. Exits 77 (skipped) only when Xvfb is not installed.
#
# usage: language_smoke.sh REDOXQUEST REDOXQUEST_SCRIPT WORK_DIR
set -uo pipefail

game=${1:?usage: language_smoke.sh REDOXQUEST REDOXQUEST_SCRIPT WORK_DIR}
driver=${2:?}
work=${3:?}

settle_s=4
banner=590x64+110+0  # the banner's title, left of the lives meter (design units at 1280x720)
max_same=0.01        # share of differing pixels where the window matches the driver's picture
min_other=0.05       # and where it must not match the English one

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/test installs it: apt-get install xvfb)"
  exit 77
fi
for tool in xdotool import compare convert; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing (apt-get install xdotool imagemagick)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/xvfb.sh"
fail() {
  echo "FAIL: $*"
  exit 1
}

start_xvfb

share() {
  local n
  n=$(compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1) || true
  awk -v n="${n%% *}" -v t="$(identify -format '%[fx:w*h]' "$1")" \
    'BEGIN { if (n !~ /^[0-9.e+]+$/) exit 1; printf "%.5f\n", n / t }'
}

# The driver's banners, the pack chosen as the option stores it.
for code in en es ar; do
  printf 'store a11y language %s\nrelaunch\ntick 240\nscreenshot %s 1280 720\n' "$code" "$work/driver-$code.png" |
    "$driver" >"$work/driver-$code.log" 2>&1 || { cat "$work/driver-$code.log"; fail "the driver's $code picture"; }
  convert "$work/driver-$code.png" -crop "$banner" +repage "$work/banner-driver-$code.png"
done

for pair in es_ES.UTF-8:es ar_EG.UTF-8:ar; do
  locale=${pair%%:*} code=${pair##*:}
  mkdir -p "$work/$code/home" "$work/$code/data"
  env -u LC_ALL -u LC_MESSAGES LANG="$locale" HOME="$work/$code/home" XDG_DATA_HOME="$work/$code/data" \
    RQ_TRACE_STARTUP=1 RQ_HOUSE_ADS=0 "$game" >"$work/$code/game.log" 2>&1 &
  game_pid=$!
  wid=""
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/$code/game.log"; fail "redoxquest ended at start ($locale)"; }
    wid=$(xdotool search --onlyvisible --name '^Redox Quest$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && grep -q "first frame on screen" "$work/$code/game.log" && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled 'Redox Quest' within 10 s ($locale)"
  sleep "$settle_s"
  import -window "$wid" "png24:$work/window-$code.png" || fail "cannot capture the window"
  end_process "$game_pid"
  game_pid=""
  convert "$work/window-$code.png" -crop "$banner" +repage "$work/banner-window-$code.png"
  same=$(share "$work/banner-window-$code.png" "$work/banner-driver-$code.png") || fail "cannot compare"
  other=$(share "$work/banner-window-$code.png" "$work/banner-driver-en.png") || fail "cannot compare"
  echo "LANG=$locale: banner differs from the driver's $code in $same of its pixels, from the English in $other"
  awk -v d="$same" -v m="$max_same" 'BEGIN { exit !(d <= m) }' ||
    fail "with LANG=$locale the window's banner is not the $code one (see $work/banner-window-$code.png)"
  awk -v d="$other" -v m="$min_other" 'BEGIN { exit !(d >= m) }' ||
    fail "with LANG=$locale the window's banner is the English one"
done
echo "PASS"
