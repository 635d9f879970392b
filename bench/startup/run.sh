#!/usr/bin/env bash
# The desktop start-up benchmark on a display of its own:
#
#   bench/startup/run.sh [BUILD_DIR] [startup_bench options: --runs N --memory-runs N ...]
#
# BUILD_DIR (default build/release) holds bin/fixbench, bin/bare_window, bin/startup_bench and
# the built content.
# Xvfb runs with -noreset: without it, it resets itself whenever its last client leaves, and the
# next client's glfwInit then takes three or four times as long, which would land on whichever
# program ran next. Sound goes to OpenAL's null driver. The game's data folder is made fresh
# and primed by one start, which closes the first-start policy panel, as on every later start.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/release"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build="$(cd "$1" && pwd)"
  shift
fi
for program in fixbench bare_window startup_bench; do
  if [ ! -x "$build/bin/$program" ]; then
    echo "run.sh: $build/bin/$program is missing (cmake --build $build)" >&2
    exit 1
  fi
done

display=""
for n in $(seq 70 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
if [ -z "$display" ]; then
  echo "run.sh: no free X display number" >&2
  exit 1
fi

work="$(mktemp -d)"
Xvfb ":$display" -screen 0 1280x720x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.05
done
if [ ! -e "/tmp/.X11-unix/X$display" ]; then
  echo "run.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

export DISPLAY=":$display" ALSOFT_DRIVERS=null
# Every game run reads this build's content, also a game built from an older commit
# (--game-before).
export FIXBENCH_CONTENT="$build/content"
mkdir "$work/data"
"$build/bin/fixbench" --data-dir "$work/data" --exit-after-first-frame >/dev/null
if ! grep -q '^AdsPopUp=1$' "$work/data/store.txt"; then
  echo "run.sh: the priming start did not save AdsPopUp=1" >&2
  exit 1
fi
"$build/bin/startup_bench" --bare "$build/bin/bare_window" --game "$build/bin/fixbench" \
  --data-dir "$work/data" --shot-dir "$work" "$@"
