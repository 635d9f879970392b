#!/usr/bin/env bash
# Builds the web game into web/dist: first the build tools natively (they run on this machine
# to make the atlas layout, the sounds and the glyph atlas), then the game with emscripten, then
# the site. Installs the npm packages first: svgo, which minifies the art, the closure compiler
# that minifies the game's JavaScript, and the browser tests' playwright-core (no browser
# download).
#
#   web/build.sh              build (incrementally) into web/dist
#   web/serve.sh [--lan]      then serve it
#
# Build folders: build/web-host (native tools) and build/web (emscripten); override them with
# FB_WEB_HOST_DIR and FB_WEB_BUILD_DIR, and the site's folder with FB_WEB_DIST.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
host_dir=${FB_WEB_HOST_DIR:-$root/build/web-host}
web_dir=${FB_WEB_BUILD_DIR:-$root/build/web}
dist=${FB_WEB_DIST:-$here/dist}
jobs=${JOBS:-$(nproc)}

for tool in cmake emcmake em++ node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "build.sh: $tool is missing (scripts/setup.sh installs what the web build needs)" >&2
    exit 1
  fi
done
# Debian's emscripten runs its JavaScript optimiser with the system's Node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== build tools (native, $host_dir)"
cmake -S "$root" -B "$host_dir" -DCMAKE_BUILD_TYPE=Release -DFB_DESKTOP=OFF -DFB_TESTS=OFF \
  -DFB_BENCH=OFF >/dev/null
cmake --build "$host_dir" -j"$jobs" --target fb-atlas fb-soundmaker fb-fontbake

# npm brings svgo and the closure compiler that the game's build runs, and the browser tests'
# package.
echo "== npm packages (svgo, closure compiler, playwright-core)"
(cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
closure=$here/node_modules/.bin/google-closure-compiler

echo "== game (emscripten, $web_dir)"
emcmake cmake -S "$root" -B "$web_dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -flto -DNDEBUG" "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -flto -DNDEBUG" \
  "-DCMAKE_EXE_LINKER_FLAGS_MINSIZEREL=-flto" \
  -DFB_DESKTOP=OFF -DFB_TESTS=OFF -DFB_BENCH=OFF \
  "-DFB_HOST_TOOLS_DIR=$host_dir/bin" "-DFB_ATLAS_TOOL=$host_dir/bin/fb-atlas" \
  "-Dnlohmann_json_DIR=$here/cmake/nlohmann_json" "-DFB_WEB_DIST=$dist" \
  "-DFB_CLOSURE_COMPILER=$closure" >/dev/null
cmake --build "$web_dir" -j"$jobs" --target web_dist

echo "== done: $dist"
ls -l "$dist"
echo "Serve it with: web/serve.sh   (add --lan to reach it from a phone on the same network)"
