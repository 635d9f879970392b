#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted with the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.hpp' '*.cc')
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/fixbench-format.log; then
  echo "Unformatted files (run clang-format -i on them):" >&2
  grep -oE '^[^: ]+:[0-9]+:[0-9]+: (warning|error)' /tmp/fixbench-format.log | cut -d: -f1 |
    sort -u >&2
  exit 1
fi
echo "format: ${#files[@]} files clean"
