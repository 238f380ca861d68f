#!/usr/bin/env bash
# CI job: the browser build and its tests (scripts/web-test.sh). The WebAssembly libraries are
# built once per machine (about ten minutes) and reused after; the build itself goes through the
# compiler cache like the desktop's. BR_SKIP_WEB=1 leaves the job out.
set -euo pipefail
if [ "${BR_SKIP_WEB:-0}" = "1" ]; then
  echo "browser build: skipped (BR_SKIP_WEB=1)"
  exit 0
fi
exec bash scripts/web-test.sh
