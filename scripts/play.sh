#!/usr/bin/env bash
# Builds Fixbench (release) and starts the desktop game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/bin/fixbench "$@"
