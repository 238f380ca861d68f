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
# The sanitizer build is batched too, at -O0; BR_SANITIZE_FLAGS="-O1 -g1" passes the same tests.
batch=${BR_BATCH:-1}
[ "$kind" = sanitize ] && batch=${BR_BATCH_SANITIZE:-$batch}
if [ "$batch" = "1" ]; then flags+=(-DBR_BATCH=ON); else flags+=(-DBR_BATCH=OFF); fi
if [ "${BR_PCH:-0}" = "1" ]; then flags+=(-DBR_PCH=ON); else flags+=(-DBR_PCH=OFF); fi

# A build tree trusts file times: a source that changes while a compile that already read it runs
# (a merge or checkout during the build) leaves an object made from the old text yet newer than
# the file, and every later build keeps it. Objects that disagree on a class's layout then fail in
# odd ways. So sources changed during the build are touched again and the tree built once more,
# which recompiles everything that read them.
changed_during() {
  find "$root"/CMakeLists.txt "$root"/cmake "$root"/engine "$root"/sdk "$root"/framework "$root"/modules \
    "$root"/services "$root"/game "$root"/app "$root"/tests "$root"/bench "$root"/fuzz \
    -newer "$1" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.txt' -o -name '*.cmake' \) 2>/dev/null
}
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
for _ in 1 2 3; do
  touch "$stamp"
  cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  mapfile -t changed < <(changed_during "$stamp")
  [ "${#changed[@]}" -eq 0 ] && exit 0
  echo "build.sh: ${#changed[@]} source file(s) changed during the build (${changed[0]}...); building again" >&2
  touch "${changed[@]}"
done
echo "build.sh: sources kept changing during the build; $dir may hold objects of older sources" >&2
exit 1
