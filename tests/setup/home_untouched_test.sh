#!/usr/bin/env bash
# A full run of the other tests, given a fresh home and no XDG directories or settings of
# its own, leaves that home exactly as it was: empty. Every test makes its own.
set -uo pipefail
build="$1"
ctest="$2"
. "$(dirname "$0")/private_environment.sh"
caller_home="$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR \
    TARNFOLDERS_SETTINGS_DIR TARNFOLDERS_DATA_DIR
if ! "$ctest" --test-dir "$build" -E '^home_untouched_test$' --parallel 4 \
    >"$scratch/run.log" 2>&1; then
    tail -n 30 "$scratch/run.log"
    echo "FAIL the tests did not pass in the nested run"
    exit 1
fi
left=$(find "$caller_home" -mindepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "FAIL the run wrote into the caller's home:"
    echo "$left"
    exit 1
fi
echo "ok   a full run left the caller's home untouched"
