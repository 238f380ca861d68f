#!/usr/bin/env bash
# The browser build and its tests (scripts/web-test.sh); BR_SKIP_WEB=1 leaves them out.
set -euo pipefail
if [ "${BR_SKIP_WEB:-0}" = "1" ]; then
  echo "browser build skipped (BR_SKIP_WEB=1)"
  exit 0
fi
exec bash scripts/web-test.sh
