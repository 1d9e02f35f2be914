#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
# Installing needs root: as another user it goes through sudo, and when sudo is missing
# or refuses, it names the missing packages and the command to run as root, and fails
# before anything is built.
set -euo pipefail
# qt6-base-dev brings the Qt tools and the platform plugins (offscreen for the tests,
# xcb for the desktop); fonts-liberation2 gives the default fonts their metrics;
# poppler-utils (pdftotext, pdfinfo) lets the printing tests read the PDF files they print.
packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev fonts-liberation2
          poppler-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -v; then
        as_root=(sudo)
    else
        cat >&2 <<MESSAGE
These packages are missing: ${missing[*]}
Installing them needs root, and sudo is not available to $(id -un). As root, run:
    apt-get update && apt-get install -y ${missing[*]}
then start again.
MESSAGE
        exit 1
    fi
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
