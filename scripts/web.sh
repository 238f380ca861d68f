#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser, and serves it on this machine:
#   bash scripts/web.sh [PORT]
# then open the printed address (a phone on the same network needs a forwarded port or a
# server of your own: the site folder is plain files).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
"$root/scripts/install-web-deps.sh"
site=$("$root/scripts/web-build.sh" | tail -n 1)
echo
echo "balance-runner is served at http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
