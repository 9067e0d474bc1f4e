# Shared by scripts/play and scripts/test: Debian packages, configure and build.
set -euo pipefail

RQ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# How many jobs builds and test runs use (RQ_JOBS=8 on a machine others build on too).
RQ_JOBS=${RQ_JOBS:-$(nproc)}

# Everything the build, the game and the tests need, by Debian package name.
RQ_PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libvorbis-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-noto-core fonts-dejavu-core
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev zlib1g-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  espeak-ng festival festvox-us-slt-hts vorbis-tools sox libsox-fmt-all
  xvfb xauth xdotool imagemagick
  clang-format
)

# The web build's own, installed only by scripts/play --web and scripts/test (cmake/web.cmake).
# npm comes with Debian's nodejs as the package npm, or inside another build of nodejs.
RQ_WEB_PACKAGES=(
  emscripten nodejs chromium python3-fonttools python3-brotli fonts-noto-core fonts-dejavu-core
)

# Only bench/peers.sh needs these: the programs the game's start-up and memory are set against,
# and GNU time for their peak memory.
RQ_PEER_PACKAGES=(libsdl2-ttf-dev python3-pygame godot3 time)

# rq_missing_packages [PACKAGE...]: those of the list (RQ_PACKAGES by default) not installed.
rq_missing_packages() {
  local missing=() p list=("$@")
  [ $# -gt 0 ] || list=("${RQ_PACKAGES[@]}")
  for p in "${list[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

# rq_install_packages [PACKAGE...]: installs those missing (RQ_PACKAGES by default).
rq_install_packages() {
  local missing
  missing=$(rq_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local cmd=(apt-get install -y --no-install-recommends $missing)
  if [ "$(id -u)" -eq 0 ]; then
    echo "redoxquest: installing $missing"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${cmd[@]}" >/dev/null
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    echo "redoxquest: installing $missing (through sudo)"
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}" >/dev/null
  else
    echo "redoxquest: these Debian packages are missing: $missing" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
}

# rq_format_check: every C++ source of src/, tests/, bench/ and tools/ laid out as .clang-format
# says; prints what is not and fails.
rq_format_check() {
  local files
  mapfile -t files < <(cd "$RQ_ROOT" && find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
  (cd "$RQ_ROOT" && clang-format --dry-run -Werror "${files[@]}")
}

# rq_build DIR [cmake options...]: configure (once) and build into build/DIR.
rq_build() {
  local dir="$RQ_ROOT/build/$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$RQ_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$RQ_JOBS"
}

# rq_build_fuzz: the decoder's libFuzzer harness, built with clang into build/fuzz.
rq_build_fuzz() {
  local dir="$RQ_ROOT/build/fuzz"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$RQ_ROOT/tests/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$dir" -j "$RQ_JOBS"
}

# rq_build_web: the web build (cmake/web.cmake) in build/wasm-browser, which puts the site together
# in build/web, and the script driver for node in build/wasm-node. Their generators come from the
# core build, made first; the browser tests' npm packages go into src/platform/web/node_modules.
rq_build_web() {
  local packages=("${RQ_WEB_PACKAGES[@]}")
  command -v npm >/dev/null || packages+=(npm)
  rq_install_packages "${packages[@]}"
  rq_build core -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRQ_DESKTOP=OFF
  # Debian's emscripten finds its JavaScript parser through NODE_PATH.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  local target dir host="$RQ_ROOT/build/core"
  for target in browser node; do
    dir="$RQ_ROOT/build/wasm-$target"
    if [ ! -f "$dir/build.ninja" ]; then
      emcmake cmake -S "$RQ_ROOT" -B "$dir" -G Ninja -DRQ_WEB_TARGET=$target -DRQ_HOST_BUILD="$host" \
        -DRQ_CONTENT_GEN_EXECUTABLE="$host/content_gen" \
        -Dnlohmann_json_DIR="$(dirname "$(dpkg -L nlohmann-json3-dev | grep -m1 'nlohmann_jsonConfig.cmake$')")" \
        >/dev/null
    fi
    cmake --build "$dir" -j "$RQ_JOBS"
  done
  local web="$RQ_ROOT/src/platform/web"
  if [ ! -d "$web/node_modules" ] || [ "$web/package-lock.json" -nt "$web/node_modules" ]; then
    (cd "$web" && npm ci --no-audit --no-fund >/dev/null && touch node_modules)
  fi
}
