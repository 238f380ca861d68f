#!/usr/bin/env bash
# Configures and builds one build tree: build.sh [release|sanitize] (default release).
#
#   BR_UNITY=0   compile file by file instead of in batches
#   BR_PCH=1     precompile the heaviest library headers
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${BR_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBR_SANITIZE=OFF) ;;
  sanitize) dir="$root/build-sanitize"; flags=(-DCMAKE_BUILD_TYPE=Debug -DBR_SANITIZE=ON -DBR_BUILD_BENCH=OFF) ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac
# A compiler cache, when installed, makes rebuilds of unchanged files (and other checkouts) cheap.
# Paths are hashed relative to the checkout, so a fresh clone elsewhere reuses the cache too.
if command -v ccache >/dev/null 2>&1; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi
# Files compile in batches (BR_UNITY=0 compiles them one by one): a clean build costs a third of the
# processor time, which is what a small CI machine needs; editing one file recompiles its batch.
if [ "${BR_UNITY:-1}" = "1" ]; then flags+=(-DBR_UNITY=ON); else flags+=(-DBR_UNITY=OFF); fi
if [ "${BR_PCH:-0}" = "1" ]; then flags+=(-DBR_PCH=ON); else flags+=(-DBR_PCH=OFF); fi
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
