#!/usr/bin/env bash
# Builds the desktop game (release, the game alone: no tests or benchmarks) and starts it.
# Arguments go to the game; paths in them are read from the folder you run this in. The build
# prints one progress line; its full output is kept in build/play/build.log. JOBS sets the
# build's parallelism (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/play
log=$build/build.log

"$root/scripts/setup.sh" --play
mkdir -p "$build"

# Prints how far the build is ("[12/250]" from ninja) on one line of the terminal (nothing when
# it is not one).
progress() {
  local line percent shown=
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ -t 2 ]; then
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
      if [ "$percent" != "$shown" ]; then
        printf '\rbuilding fixbench: %3s%%' "$percent" >&2
        shown=$percent
      fi
    fi
  done
  if [ -n "$shown" ]; then printf '\r\033[K' >&2; fi
}

: >"$log"
if ! { (cd "$root" && { [ -f "$build/CMakeCache.txt" ] || cmake --preset play; } && cmake --build "$build" --target fixbench -j"${JOBS:-$(nproc)}") 2>&1 |
  progress; }; then
  echo "play.sh: the build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
exec "$build/bin/fixbench" "$@"
