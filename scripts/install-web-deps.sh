#!/usr/bin/env bash
# Installs what the browser build and its test need, when any is missing: Debian's emscripten,
# Chromium and the tools to unpack Debian source packages, with the Debian source archive
# enabled in apt (a deb-src entry for this release's main archive). Runs apt as root or through sudo.
set -euo pipefail

packages=(emscripten chromium dpkg-dev nodejs npm)
sources=/etc/apt/sources.list.d/balance-runner-src.sources

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm may come from elsewhere than Debian; a working pair is enough.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
  read -r -a missing <<<"${missing[*]}"
fi
have_sources=0
if grep -rqsE '^\s*(Types:.*deb-src|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  have_sources=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $have_sources -eq 1 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: missing packages or Debian sources (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ $have_sources -eq 0 ]; then
  . /etc/os-release
  echo "Enabling Debian source packages for $VERSION_CODENAME in $sources"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$VERSION_CODENAME" | "${sudo[@]}" tee "$sources" >/dev/null
fi
"${sudo[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
