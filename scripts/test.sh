#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same tests
# under the address and undefined-behaviour sanitizers, then the browser build's tests
# (scripts/web-test.sh; BR_SKIP_WEB=1 leaves them out). Tests that draw get a virtual display
# (Xvfb) when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$root/scripts/install-deps.sh"

run_ctest() {
  local dir=$1
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

echo "== build (release with debug info)"
"$root/scripts/build.sh" release
echo "== tests"
run_ctest "$root/build"

if [ "${BR_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== build (address and undefined-behaviour sanitizers)"
  "$root/scripts/build.sh" sanitize
  echo "== tests under the sanitizers"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
    run_ctest "$root/build-sanitize"
fi

if [ "${BR_SKIP_WEB:-0}" != "1" ]; then
  echo "== browser build and its tests"
  "$root/scripts/web-test.sh"
fi
