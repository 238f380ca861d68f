#!/usr/bin/env bash
# CI job: every fuzz target for a short while (BR_FUZZ_SECONDS each, default 20), when clang is
# there; the corpora are seeded from the shipped files each time.
set -euo pipefail
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
exec bash scripts/fuzz.sh "${BR_FUZZ_SECONDS:-20}"
