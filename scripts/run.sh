#!/usr/bin/env bash
# Builds and starts the program; arguments go to tarnfolders.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "tarnfolders needs a display: run it in a desktop session, under xvfb-run -a (package xvfb), or with QT_QPA_PLATFORM=offscreen." >&2
    exit 1
fi
scripts/build.sh
exec build/app/tarnfolders "$@"
