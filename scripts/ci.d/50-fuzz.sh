#!/usr/bin/env bash
# CI job: every fuzz target for a short while (BR_FUZZ_SECONDS each, default 15); the corpora are
# seeded from the shipped files each time. BR_WITH_FUZZ=0 leaves it out.
set -euo pipefail
if [ "${BR_WITH_FUZZ:-1}" = "0" ]; then
  echo "fuzz: skipped (BR_WITH_FUZZ=0)"
  exit 0
fi
exec bash scripts/fuzz.sh "${BR_FUZZ_SECONDS:-15}"
