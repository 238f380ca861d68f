#!/usr/bin/env bash
# Configures and builds one build tree: build.sh [release|sanitize] (default release).
#
#   BR_BATCH=0   compile file by file instead of in batches
#   BR_BATCH_SANITIZE=0   compile the sanitizer build file by file (it follows BR_BATCH otherwise)
#   BR_PCH=1     precompile the heaviest library headers
#   BR_SANITIZE_FLAGS="-O1 -g1"  the sanitizer build's optimisation and debug flags (default -g)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${BR_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_SANITIZE=OFF) ;;
  # BR_SANITIZE_FLAGS="-O1 -g1" builds it lightly optimised with line tables only, cheaper to build
  # and faster to run.
  sanitize) dir="$root/build-sanitize"
    flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=${BR_SANITIZE_FLAGS:--g}" -DBR_SANITIZE=ON -DBR_BUILD_BENCH=OFF) ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac
# A compiler cache, when installed, makes rebuilds of unchanged files (and other checkouts) cheap.
# Paths are hashed relative to the checkout, so a fresh clone elsewhere reuses the cache too.
if command -v ccache >/dev/null 2>&1; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi
# Files compile in batches (BR_BATCH=0 compiles them one by one): a clean release build took about
# a third of the time (9 against 26 minutes on 2 cores), which a small CI machine needs; editing one
# file recompiles its batch.
# The sanitizer build is batched too, at -O0: every test passes there. Batched and built with
# BR_SANITIZE_FLAGS="-O1 -g1", some registration tests of the modules failed, not yet understood.
batch=${BR_BATCH:-1}
[ "$kind" = sanitize ] && batch=${BR_BATCH_SANITIZE:-$batch}
if [ "$batch" = "1" ]; then flags+=(-DBR_BATCH=ON); else flags+=(-DBR_BATCH=OFF); fi
if [ "${BR_PCH:-0}" = "1" ]; then flags+=(-DBR_PCH=ON); else flags+=(-DBR_PCH=OFF); fi
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
