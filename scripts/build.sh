#!/usr/bin/env bash
# Configures and builds one build tree: build.sh [release|sanitize] (default release).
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
[ "${BR_PCH:-0}" = "1" ] && flags+=(-DBR_PCH=ON)
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
