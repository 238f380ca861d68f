#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs
# each for a while: fuzz.sh [SECONDS_PER_TARGET] [TARGET...] (default 60 seconds, every target).
# Corpora grow in build-fuzz/corpus/TARGET (seeded from the shipped files); a finding stops its
# target and is written to build-fuzz/findings/. Prints the executions of each target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(loader_fuzz scene_fuzz level_fuzz asset_fuzz input_fuzz prefs_fuzz outbox_fuzz)
jobs=${BR_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
dir="$root/build-fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is needed for libFuzzer" >&2
  exit 2
fi
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_FUZZ=ON \
  -DBR_BUILD_TESTS=OFF -DBR_BUILD_BENCH=OFF -DBR_BATCH="$([ "${BR_BATCH:-1}" = 1 ] && echo ON || echo OFF)" \
  "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${targets[@]}" fuzz_dictionary

"$dir/fuzz/fuzz_dictionary" >"$dir/data.dict"

seed() {
  local target=$1
  shift
  mkdir -p "$dir/corpus/$target"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/corpus/$target/" || true; done
}
a="$root/assets"
fx="$root/tests/fixtures"
seed loader_fuzz "$fx"/core/cli/*.json
seed scene_fuzz "$a"/scenes/*.json "$a"/samples/*.json "$a"/templates/*.json "$fx"/core/cli/*.scene.json
seed level_fuzz "$a"/levels/*.json
seed asset_fuzz $(find "$a" -name '*.material.json' -o -name '*.asset.json')
seed input_fuzz "$fx"/input/*.json
seed outbox_fuzz "$fx"/sdk/outbox/*.outbox
mkdir -p "$dir/corpus/prefs_fuzz"
printf '{"best": 3, "PrivacyStatus": "{\\"dataShareConsent\\":true}", "volume": 0.25}\n' \
  >"$dir/corpus/prefs_fuzz/seed.json"

mkdir -p "$dir/findings"
status=0
for target in "${targets[@]}"; do
  log="$dir/$target.log"
  echo "== $target for ${seconds}s"
  set +e
  (cd "$dir/findings" && LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" "$dir/fuzz/$target" -max_total_time="$seconds" \
    -dict="$dir/data.dict" -max_len=65536 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    "$dir/corpus/$target" >"$log" 2>&1)
  code=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "$target: $runs executions, exit $code"
  if [ $code -ne 0 ]; then
    status=1
    grep -m3 -E 'ERROR|SUMMARY|Test unit written' "$log" || tail -5 "$log"
  fi
done
exit $status
