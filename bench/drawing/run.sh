#!/usr/bin/env bash
# The cost of drawing each level in the desktop window, this build beside an older one:
#
#   bench/drawing/run.sh [--rounds N] [--seconds S] [--size WxH] [--scenes "3 4 ..."]
#                        [--play SCRIPT] BUILD_DIR OLDER_BUILD_DIR
#
# Each level is opened with `fixbench --play` (the simulator's script language, 60 frames a
# second at real speed) and left alone for S seconds (default 6), on a virtual X server of its
# own (Xvfb, 24-bit, -noreset), Mesa's software GL, OpenAL's null driver. Each run is a new
# process; its CPU time (user + system, from /usr/bin/time) less that of a run that only opens
# the level (0.1 s) is the drawing and the game over S seconds; divided by the frames between
# the two, the CPU per frame. The builds take turns (this, older, older, this, ...), N rounds
# (default 3); the table gives the medians and the ratio this / older of the medians, and the
# median of the ratios round by round. --play SCRIPT adds a row for that script played whole
# (e.g. a level's playthrough: dragging, screwing, the tray sliding in). Both builds read
# BUILD_DIR's content, so both draw the same pictures.
set -euo pipefail

rounds=3 seconds=6 size=1280x720 scenes="3 4 5 6 7 8 9" play=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --scenes) scenes=$2; shift 2 ;;
    --play) play=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  sed -n '2,17p' "$0" >&2
  exit 2
fi
new="$(cd "$1" && pwd)" old="$(cd "$2" && pwd)"
for build in "$new" "$old"; do
  if [ ! -x "$build/bin/fixbench" ]; then
    echo "run.sh: $build/bin/fixbench is missing" >&2
    exit 1
  fi
done
command -v Xvfb >/dev/null || { echo "run.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }

# shellcheck source=bench/own_display.sh
. "$(dirname "$0")/../own_display.sh"
own_display "$size"
export FIXBENCH_CONTENT="$new/content"

# CPU seconds of one run of BUILD on SCRIPT.
cpu_of() {
  /usr/bin/time -f "%U %S" -o "$work/time" "$1/bin/fixbench" --mute --size "$size" \
    --play "$2" >/dev/null 2>&1 || true
  awk '{printf "%.4f\n", $1 + $2}' "$work/time"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Frames a script plays: its waits at 60 a second (a playthrough: counted by the simulator).
frames_of() {
  if [ -x "$new/bin/fixbench-sim" ] && [ -n "${3:-}" ]; then
    "$new/bin/fixbench-sim" "$2" | tail -n 1 | awk '{printf "%d\n", $1 * 60 + 0.5}'
  else
    echo "$1"
  fi
}

rows=()
for scene in $scenes; do rows+=("scene $scene"); done
[ -n "$play" ] && rows+=("play")

printf '%-22s %14s %14s %8s %14s\n' "frames" "ms/frame this" "ms/frame older" "ratio" "ratio (rounds)"
for row in "${rows[@]}"; do
  if [ "$row" = "play" ]; then
    long="$play"
    scene=$(awk '$1 == "start" {print $2; exit}' "$play")
    frames=$(( $(frames_of 0 "$play" sim) ))
    label="$(basename "$(dirname "$(dirname "$play")")")/$(basename "$play" .txt)"
  else
    scene=${row#scene }
    long="$work/idle-$scene.txt"
    printf 'start %s\nwait %s\n' "$scene" "$seconds" >"$long"
    frames=$(awk -v s="$seconds" 'BEGIN {printf "%d", s * 60 + 0.5}')
    label="scene $scene left alone"
  fi
  short="$work/open-$scene.txt"
  printf 'start %s\nwait 0.1\n' "$scene" >"$short"
  frames=$((frames - 6))
  : >"$work/this" && : >"$work/older" && : >"$work/ratios"
  for round in $(seq "$rounds"); do
    # ABBA: each build goes first in every other round.
    if [ $((round % 2)) -eq 1 ]; then order="$new $old"; else order="$old $new"; fi
    for build in $order; do
      cost=$(awk -v l="$(cpu_of "$build" "$long")" -v s="$(cpu_of "$build" "$short")" \
        -v f="$frames" 'BEGIN {printf "%.4f", (l - s) * 1000 / f}')
      if [ "$build" = "$new" ]; then echo "$cost" >>"$work/this"; a=$cost; else echo "$cost" >>"$work/older"; b=$cost; fi
    done
    awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f\n", a / b}' >>"$work/ratios"
  done
  this=$(median <"$work/this") older=$(median <"$work/older")
  printf '%-22s %14.2f %14.2f %8.3f %8.3f (%s-%s)\n' "$label" "$this" "$older" \
    "$(awk -v a="$this" -v b="$older" 'BEGIN {print a / b}')" "$(median <"$work/ratios")" \
    "$(sort -g "$work/ratios" | head -1)" "$(sort -g "$work/ratios" | tail -1)"
done
