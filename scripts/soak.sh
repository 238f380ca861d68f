#!/usr/bin/env bash
# A long soak of the shipped game (default one hour of game time at 60 frames a second), played
# headless by the soak test's bot: soak.sh [FRAMES] [BUILD_DIR]. Prints resident memory at each
# level start; fails when a level does not come back to its live components or memory grows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-216000}
build=${2:-$root/build}
BR_SOAK_FRAMES=$frames "$build/tests/e2e_tests" --gtest_filter='Soak.*'
