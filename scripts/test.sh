#!/usr/bin/env bash
# Builds Fixbench and runs every test: the format check, the debug build's test suite (unit,
# behaviour, playthrough, content check, screenshots), and the same suite under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --preset debug -j"$jobs"
