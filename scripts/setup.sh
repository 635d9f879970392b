#!/usr/bin/env bash
# Installs the Debian packages Fixbench needs, when missing. As root it runs apt-get; otherwise
# it prints the exact apt-get line and stops.
#
#   scripts/setup.sh          what building, playing and testing need (scripts/test.sh runs it)
#   scripts/setup.sh --play   what building and playing the desktop game need (scripts/play.sh)
set -euo pipefail

play_packages=(
  # build (play.sh builds with ninja: a build with nothing to do takes no time)
  build-essential cmake ninja-build pkg-config nlohmann-json3-dev libstb-dev libpng-dev libimagequant-dev
  # desktop window, renderer and sound; the font the glyph atlas is baked from
  libglfw3-dev libgles-dev libegl-dev libopenal-dev fonts-dejavu-core
  # art and sound pipeline
  librsvg2-bin vorbis-tools
)
test_packages=(
  # formatting, the fuzzers
  clang clang-format libclang-rt-14-dev
  # tests and benchmarks (box2d and tweeny are the benchmarks' peers)
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libbox2d-dev libtweeny-dev
  # the desktop entry and AppStream checks, the .deb
  desktop-file-utils appstream dpkg-dev
  # web build and browser tests
  emscripten chromium
)

case ${1:-} in
--play) packages=("${play_packages[@]}") ;;
"") packages=("${play_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: scripts/setup.sh [--play]" >&2
  exit 2
  ;;
esac

# One dpkg-query for the lot: play.sh runs this every time.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  if ! grep -qx "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

# Node.js may come from elsewhere with npm built in: only its commands matter.
if [ "${1:-}" != --play ] && { ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; }; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Fixbench needs these packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends ${missing[*]} >/dev/null
