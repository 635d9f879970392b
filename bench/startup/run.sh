#!/usr/bin/env bash
# The desktop start-up benchmark on a display of its own:
#
#   bench/startup/run.sh [BUILD_DIR] [startup_bench options: --runs N --memory-runs N ...]
#
# BUILD_DIR (default build/release) holds bin/fixbench, bin/bare_window, bin/startup_bench and
# the built content.
# The display is the benchmark's own (bench/own_display.sh). Sound goes to OpenAL's null driver. The game's data folder is made fresh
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

# shellcheck source=bench/own_display.sh
. "$root/bench/own_display.sh"
own_display 1280x720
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
