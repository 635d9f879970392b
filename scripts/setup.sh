#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Fixbench need, when missing.
# As root it runs apt-get; otherwise it prints the exact apt-get line and stops.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config clang clang-format
  nlohmann-json3-dev libstb-dev libpng-dev libimagequant-dev
  # desktop window, renderer and sound
  libglfw3-dev libgles-dev libegl-dev libopenal-dev fonts-dejavu-core
  # art and sound pipeline
  librsvg2-bin vorbis-tools
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libbox2d-dev libtweeny-dev
  libclang-rt-14-dev
  # web build and browser tests
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js may come from elsewhere with npm built in: only its commands matter.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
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
