#!/usr/bin/env bash
# The browser build and its tests (scripts/web-test.sh). Off unless BR_WITH_WEB=1: it builds the
# WebAssembly dependencies on a machine without them (about ten minutes) and has not yet been run
# on every change of the desktop build.
set -euo pipefail
if [ "${BR_WITH_WEB:-0}" != "1" ]; then
  echo "browser build: skipped (BR_WITH_WEB=1 runs it)"
  exit 0
fi
exec bash scripts/web-test.sh
