#!/usr/bin/env bash
# Builds Fixbench and runs every test: the format check, the debug build's test suite (unit,
# behaviour, playthrough, content check, screenshots, the web build in Chromium), the fuzzers,
# and the same suite under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"
# The web build (web/dist) that the browser tests in the debug suite play.
web/build.sh
ctest --preset debug -j"$jobs"

# The same suite under AddressSanitizer + UndefinedBehaviorSanitizer (the monkey plays its full
# 100,000 input events per scene here), after the fuzz targets have had two minutes each. Any
# sanitizer report fails its test; this ctest run comes last, so its summary ends the output.
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
scripts/fuzz.sh 120
# (The browser tests play the WebAssembly build, which the sanitizers do not see: not again.)
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j"$jobs" -LE browser
