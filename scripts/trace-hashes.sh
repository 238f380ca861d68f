#!/usr/bin/env bash
# Prints the trace hash table of tests/e2e/trace_stability_test.cpp as the current build plays it:
# one row per level of the game scene and script, in the table's own form. With --update it
# rewrites the table in the test file instead (between its BEGIN and END lines).
#
#   scripts/trace-hashes.sh [--update] [BUILD_DIR]     (BUILD_DIR defaults to build/)
#
# Build first: the hashes come from the built game. Run it only after a change that means to alter
# the game, and say in the commit why the traces changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
build=${1:-$root/build}
tests=$build/tests/e2e_tests
if [ ! -x "$tests" ]; then
  echo "trace-hashes: $tests not found; build first (cmake --build $build)" >&2
  exit 2
fi
# A row whose hash differs from the table fails; its printed row is still the current hash.
rows=$("$tests" --gtest_filter='ShippedLevels/TraceStability.*' | sed -n 's/^trace-hash://p' || true)
if [ -z "$rows" ]; then
  echo "trace-hashes: the test printed no rows" >&2
  exit 1
fi
if [ "$update" = 0 ]; then
  printf '%s\n' "$rows"
  exit 0
fi
file=$root/tests/e2e/trace_stability_test.cpp
ROWS=$rows python3 - "$file" <<'PY'
import os, sys
path = sys.argv[1]
text = open(path).read()
begin = text.index("// BEGIN trace hashes\n")
end = text.index("// END trace hashes")
table = "const Recorded kRecorded[] = {\n" + os.environ["ROWS"] + "\n};\n"
text = text[: begin] + "// BEGIN trace hashes\n" + table + text[end:]
open(path, "w").write(text)
PY
echo "trace-hashes: updated $file" >&2
