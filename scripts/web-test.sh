#!/usr/bin/env bash
# The browser build's tests: builds it (the libraries' prefix once per machine), runs the unit
# tests that need no GL context under node, compares a headless level's trace with the desktop
# build's, and plays the page in headless Chromium (tests/web/smoke_test.cjs).
#
# Skips, with a message and success, when its tools cannot be installed here (no root, no sudo);
# BR_WEB_REQUIRED=1 makes that a failure. Expects the desktop build in build/ for the trace check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/balance-runner
export BR_WEB_JOBS=${BR_WEB_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
started=$(date +%s)

skip() {
  if [ "${BR_WEB_REQUIRED:-0}" = "1" ]; then
    echo "error: browser tests cannot run: $1" >&2
    exit 1
  fi
  echo "== browser tests SKIPPED: $1"
  exit 0
}

if ! "$root/scripts/install-web-deps.sh"; then
  skip "emscripten, Chromium or the Debian sources are missing and cannot be installed"
fi

echo "== browser build"
site=$("$root/scripts/web-build.sh" | tail -n 1)
build=$(dirname "$site")

echo "== unit tests under node"
ctest --test-dir "$build" --output-on-failure -j "$BR_WEB_JOBS"

echo "== headless trace: desktop and WebAssembly builds"
native=$root/build/app/balance-runner
if [ -x "$native" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  input=$root/tests/fixtures/web/first_level.input.json
  # Their diagnostics go to files; a failing run shows its own.
  "$native" --headless --input "$input" --seed 3 --trace "$out/desktop.jsonl" --data-dir "$out/desktop-data" \
    2>"$out/desktop.err" || { cat "$out/desktop.err" >&2; exit 1; }
  node "$build/app/balance-runner-node.js" --headless --input "$input" --seed 3 --trace "$out/web.jsonl" \
    --data-dir "$out/web-data" 2>"$out/web.err" || { cat "$out/web.err" >&2; exit 1; }
  if ! cmp -s "$out/desktop.jsonl" "$out/web.jsonl"; then
    echo "error: the traces differ; first differing line:" >&2
    diff "$out/desktop.jsonl" "$out/web.jsonl" | head -n 4 >&2
    exit 1
  fi
  echo "ok: the traces are equal ($(wc -l <"$out/web.jsonl") lines)"
else
  echo "(no desktop build in build/: trace comparison not run)"
fi

echo "== the page in headless Chromium"
tools=$cache/web-test-tools
if [ ! -d "$tools/node_modules/playwright-core" ]; then
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --loglevel=error playwright-core@1.66.1 >/dev/null
fi
BR_PLAYWRIGHT=$tools/node_modules/playwright-core node "$root/tests/web/smoke_test.cjs" "$site"

echo "== browser tests done in $(($(date +%s) - started)) s"
