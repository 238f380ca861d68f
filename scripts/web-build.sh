#!/usr/bin/env bash
# Builds the browser version into build-web/ (the libraries' prefix first, once per machine),
# and gathers the page into build-web/site/. Prints the site folder on its last line.
# Expects what scripts/install-web-deps.sh installs. BR_WEB_JOBS sets the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${BR_WEB_JOBS:-$("$(dirname "${BASH_SOURCE[0]}")/cpus.sh")}
export BR_WEB_JOBS=$jobs
build=${BR_WEB_BUILD:-$root/build-web}

# Debian's emscripten runs node scripts that need Debian's node modules (acorn), which a node
# from elsewhere does not look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

prefix=$("$root/scripts/web-deps.sh" | tail -n 1)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "== configuring the browser build in $build" >&2
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBR_WEB_PREFIX="$prefix" "${launcher[@]}" >&2
echo "== building the browser build" >&2
nice cmake --build "$build" -j "$jobs" >&2

site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$build/app/balance-runner.html" "$site/index.html"
cp "$build/app/balance-runner.js" "$build/app/balance-runner.wasm" "$build/app/balance-runner.data" "$site/"
echo "$site"
