#!/usr/bin/env bash
# Builds Fixbench and runs its tests.
#
#   scripts/test.sh            everything, as CI runs it (.ci/run): the format check, the debug
#                              build's test suite (unit, behaviour, playthrough, content check,
#                              screenshots, the web build in Chromium), the install and the .deb
#                              (scripts/package-test.sh), the fuzzers, and the same suite under
#                              the sanitizers
#   scripts/test.sh --quick    the format check, the debug build and the tests that take under
#                              two minutes in all: every label but browser and long
#   scripts/test.sh ARGS...    the debug build and the tests CTest's options pick, e.g.
#                              -L level, -L 'unit|render', -R dslr, -LE long; the web build
#                              first when a browser test is among them
#
# Labels: unit, level, playthrough, render, browser, long (tests/CMakeLists.txt says which is
# which). CTEST_JOBS sets ctest's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
ctest_jobs=${CTEST_JOBS:-$jobs}
quick_labels='browser|long'

mode=full
if [ $# -gt 0 ]; then
  mode=part
  if [ "$1" = --quick ]; then
    mode=quick
    shift
  fi
fi

scripts/setup.sh
scripts/check-format.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"

case $mode in
quick)
  exec ctest --preset debug -j"$ctest_jobs" -LE "$quick_labels" "$@"
  ;;
part)
  # The browser tests play web/dist: build it when the selection holds one of them.
  if ctest --preset debug -N -L browser "$@" | grep -q '^Total Tests: [1-9]'; then
    web/build.sh
  fi
  exec ctest --preset debug -j"$ctest_jobs" "$@"
  ;;
esac

# The web build (web/dist) that the browser tests in the debug suite play.
web/build.sh
ctest --preset debug -j"$ctest_jobs"
# The installed game, moved away from the build, and its .deb.
scripts/package-test.sh build/debug

# The same suite under AddressSanitizer + UndefinedBehaviorSanitizer (the monkey plays its full
# 100,000 input events per scene here), after the fuzz targets have had two minutes each. Any
# sanitizer report fails its test; this ctest run comes last, so its summary ends the output.
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
scripts/fuzz.sh 120
# (The browser tests play the WebAssembly build, which the sanitizers do not see: not again.)
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j"$ctest_jobs" -LE browser
