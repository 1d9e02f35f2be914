#!/usr/bin/env bash
# Builds and starts the program; arguments go to tarnfolders.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/app/tarnfolders "$@"
