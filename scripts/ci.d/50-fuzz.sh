#!/usr/bin/env bash
# CI job: every fuzz target for a short while (BR_FUZZ_SECONDS each, default 20), when clang is
# there; the corpora are seeded from the shipped files each time.
set -euo pipefail
# Off unless BR_WITH_FUZZ=1: the targets of the whole game have not all been built with clang yet.
if [ "${BR_WITH_FUZZ:-0}" != "1" ]; then
  echo "fuzz: skipped (BR_WITH_FUZZ=1 runs it)"
  exit 0
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
exec bash scripts/fuzz.sh "${BR_FUZZ_SECONDS:-20}"
