#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same tests
# under the address and undefined-behaviour sanitizers, then each extra job in scripts/ci.d/
# (in name order: NN-name.sh, each run from the source folder). Tests that draw get a virtual
# display (Xvfb) when there is no display. Prints how long each step took.
#
#   BR_SKIP_SANITIZE=1  leaves out the sanitizer build and its tests
#   BR_SKIP_JOBS=1      leaves out the jobs of scripts/ci.d/
#   BR_JOBS=N           parallel compile and test jobs (default: the number of cores)
#   BR_BATCH=0          compiles file by file instead of in batches
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${BR_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
export BR_JOBS=$jobs
# Every build below compiles in batches unless BR_BATCH=0: a clean build then takes about a third
# of the time (docs/building.md).
export BR_BATCH=${BR_BATCH:-1}
"$root/scripts/install-deps.sh"

run_ctest() {
  local dir=$1
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

summary=()
step() {
  local name=$1
  shift
  local start=$SECONDS
  echo "== $name"
  "$@"
  summary+=("$(printf '%-40s %5ds' "$name" $((SECONDS - start)))")
  echo "== $name: $((SECONDS - start)) s"
}

sanitized_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" run_ctest "$root/build-sanitize"
}

step "build (release with debug info)" "$root/scripts/build.sh" release
step "tests" run_ctest "$root/build"

if [ "${BR_SKIP_SANITIZE:-0}" != "1" ]; then
  step "build (address and undefined-behaviour sanitizers)" "$root/scripts/build.sh" sanitize
  step "tests under the sanitizers" sanitized_tests
fi

if [ "${BR_SKIP_JOBS:-0}" != "1" ] && [ -d "$root/scripts/ci.d" ]; then
  for job in "$root"/scripts/ci.d/*.sh; do
    [ -e "$job" ] || continue
    step "job $(basename "$job" .sh)" bash -c 'cd "$1" && bash "$2"' _ "$root" "$job"
  done
fi

echo "== time per step"
printf '%s\n' "${summary[@]}"
