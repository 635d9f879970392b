#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS (default 60),
# seeded with the real content. Prints each run's last status line; fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
work=build/fuzz/corpus
rm -rf "$work"
mkdir -p "$work"/{scene_loader,store_format,sim_script} build/fuzz/findings
cp content/scenes/*.json content/scenes/templates/*.json "$work/scene_loader/" 2>/dev/null || true
find tests -name '*.json' -size -64k -exec cp {} "$work/scene_loader/" \; 2>/dev/null || true
printf 'fixbench-store 1\nMobile=2\nSmart%%20Watch%%20=1\ncrc32 00000000\n' >"$work/store_format/a"
printf 'fixbench-store 1\n' >"$work/store_format/b"
find tests content -name '*.sim' -exec cp {} "$work/sim_script/" \; 2>/dev/null || true
printf 'start 3\ntap "Screw 1"\ndrag Cover to Target\nwait 1.5\ndump DSLRManager.Nuts[0]\nstore\n' \
  >"$work/sim_script/a"
status=0
for target in scene_loader store_format sim_script; do
  log=build/fuzz/fuzz_$target.log
  if ! build/fuzz/bin/fuzz_$target "$work/$target" -max_total_time="$seconds" \
      -max_len=65536 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/findings/$target- \
      -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz $target: FOUND A CRASH (see $log and build/fuzz/findings/)" >&2
    tail -30 "$log" >&2
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz $target: ${seconds}s, $runs runs, $(grep -E '^#[0-9]+' "$log" | tail -1 | cut -c1-80)"
done
exit $status
