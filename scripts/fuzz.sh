#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for SECONDS (default 60), seeded
# with the real content: the scenes, valid store files, the levels' playthrough scripts. Prints each
# run's figures (runs, coverage, corpus); fails on any finding, which is kept in build/fuzz/findings/.
# Replay a finding with: build/fuzz/bin/fuzz_<target> build/fuzz/findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >build/fuzz-build.log 2>&1 || {
  tail -40 build/fuzz-build.log >&2
  exit 1
}
work=build/fuzz/corpus
dicts=build/fuzz/dicts
rm -rf "$work" "$dicts"
mkdir -p "$work"/{scene_loader,store_format,sim_script} "$dicts" build/fuzz/findings

# Scenes: every scene and template of the game, and the test fixtures.
cp content/scenes/*.json content/scenes/templates/*.json "$work/scene_loader/"
find tests -name '*.json' -size -64k -exec cp --backup=numbered {} "$work/scene_loader/" \;
# Every key and string value of the scenes, so that mutations speak the scene format.
grep -rhoE '"[A-Za-z_][A-Za-z0-9_ /#.-]{0,40}"' content/scenes | sort -u >"$dicts/scene_loader.txt"

# Store files: valid ones (their CRC-32 from gzip's trailer), and a few broken ones.
store_seed() {
  local name=$1 body=$2 crc
  crc=$(printf '%s' "$body" | gzip -c | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')
  printf '%scrc32 %s\n' "$body" "$crc" >"$work/store_format/$name"
}
store_seed empty $'fixbench-store 1\n'
store_seed first-start $'fixbench-store 1\nAdsPopUp=1\nConsentSet=1\n'
store_seed unlocked $'fixbench-store 1\nAdsPopUp=1\nConsentSet=1\nDrone%20Camera=6\nGame%20Console%20=4\nHeadPhone=5\nLaptop=3\nMobile=2\nSmart%20Watch%20=1\n'
store_seed odd-keys $'fixbench-store 1\n%00%0A%25%3D=-2147483648\nz=2147483647\n'
printf 'fixbench-store 1\nMobile=2\ncrc32 00000000\n' >"$work/store_format/bad-checksum"
printf 'fixbench-store 1\nMobile=2\n' >"$work/store_format/no-checksum"
printf '"fixbench-store 1"\n"crc32 "\n"%%20"\n"="\n"\\x0a"\n' >"$dicts/store_format.txt"

# Simulator scripts: the levels' playthroughs and short scripts on the real scenes.
find tests -path '*/playthrough/*.txt' -exec cp --backup=numbered {} "$work/sim_script/" \;
printf 'start 3\ntap DSLRManager.Nuts[0]\ndrag DSLRManager.cameraBack to "Camera Inside/Cover Bin"\nwait 1.5\ndump DSLRManager.Nuts[0]\nstore\n' \
  >"$work/sim_script/dslr"
printf 'start 0\nwait 2.2\ntap "Canvas/Policy Panel/Policy Card/OK Button"\ntap "Play Button"\nkey back\nwait 0.5\n' \
  >"$work/sim_script/menu"
printf 'start 3\npress "Camera Inside/Broken Parts/Broken Chip"\nmoveto 1.5 -2\nmoveto DSLRManager.BrokenParts[0].myMainObj\nrelease\ndeliver all brokenParts\nrub DSLRManager.buffer\nrub Buffer over "Camera Inside/Dirt Spots/Dirt Spot 1"\nframes 3\n' \
  >"$work/sim_script/gestures"
{
  for word in start wait frames tap press moveto release drag to deliver all rub over key back \
    dump store; do
    echo "\"$word \""
  done
  grep -rhoE '"class": *"[A-Za-z_]+"' content/scenes | sed -E 's/.*"([A-Za-z_]+)"$/"\1."/' | sort -u
  grep -rhoE '"name": *"[^"\\]{1,40}"' content/scenes | sed -E 's/.*: *"([^"]+)"$/"\\"\1\\""/' | sort -u
} >"$dicts/sim_script.txt"

# Each fuzzer runs for SECONDS of the wall clock on one core: with three cores or more they run
# side by side, on fewer one after the other, so the run takes what the machine can give it.
run_fuzzer() {
  local target=$1 log=build/fuzz/fuzz_$1.log max_len=4096
  [ "$target" = scene_loader ] && max_len=65536
  build/fuzz/bin/fuzz_$target "$work/$target" -dict="$dicts/$target.txt" \
    -max_total_time="$seconds" -max_len=$max_len -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix=build/fuzz/findings/$target- -print_final_stats=1 >"$log" 2>&1
}

targets=(scene_loader store_format sim_script)
declare -A result
if [ "$(nproc)" -ge 3 ]; then
  declare -A pid
  for target in "${targets[@]}"; do
    run_fuzzer "$target" &
    pid[$target]=$!
  done
  for target in "${targets[@]}"; do
    if wait "${pid[$target]}"; then result[$target]=0; else result[$target]=1; fi
  done
else
  for target in "${targets[@]}"; do
    if run_fuzzer "$target"; then result[$target]=0; else result[$target]=1; fi
  done
fi

status=0
for target in "${targets[@]}"; do
  log=build/fuzz/fuzz_$target.log
  if [ "${result[$target]}" != 0 ]; then
    echo "fuzz $target: FOUND A FAULT (see $log and build/fuzz/findings/)" >&2
    grep -E -A30 'ERROR|runtime error|Test unit written' "$log" | head -60 >&2 || tail -30 "$log" >&2
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' || true)
  echo "fuzz $target: ${seconds}s, $runs runs, $last"
done
exit $status
