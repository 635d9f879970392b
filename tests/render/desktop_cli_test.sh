#!/usr/bin/env bash
# The desktop game's command line answered before any window or sound opens: --version, and a
# --scene outside the build index refused with the valid range. Run with no display, so that a
# case which got as far as the window would say "no display" instead.
#   desktop_cli_test.sh FIXBENCH VERSION
set -u
fixbench=$1
version=$2
failed=0

# expect STATUS PATTERN ARGS...: the run ends with STATUS and its output matches PATTERN.
expect() {
  local status=$1 pattern=$2
  shift 2
  local out got
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$fixbench" "$@" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "fixbench $*: wanted status $status and /$pattern/, got $got:"
    echo "$out"
    failed=1
  fi
  # Refused before the sound opens: the sound library's fallback line never shows.
  if [ "$status" -eq 2 ] && [[ $pattern == *"no scene"* ]] && grep -q "audio:" <<<"$out"; then
    echo "fixbench $*: opened the sound before refusing: $out"
    failed=1
  fi
}

expect 0 "^fixbench ${version//./\\.}\$" --version
expect 2 "there is no scene 99; --scene takes 0 to 9 " --scene 99
expect 2 "there is no scene 10; --scene takes 0 to 9 " --mute --scene 10
# The last scene is in range: it gets as far as the display.
expect 2 "no display available" --scene 9
exit $failed
