#!/usr/bin/env bash
# scripts/run.sh, copied beside a fake build step and a fake program: without a display
# it says so in one line and stops with status 1 before building; with a display (X11,
# Wayland, or a Qt platform chosen by hand) it builds and starts the program.
set -uo pipefail
. "$(dirname "$0")/private_environment.sh"
. "$(dirname "$0")/case_report.sh"
mkdir -p "$scratch/scripts" "$scratch/build/app"
cp "$1/scripts/run.sh" "$scratch/scripts/run.sh"
printf '#!/bin/bash\necho built >>%q/calls\n' "$scratch" >"$scratch/scripts/build.sh"
printf '#!/bin/bash\necho "started $*" >>%q/calls\n' "$scratch" >"$scratch/build/app/tarnfolders"
chmod +x "$scratch/scripts/"*.sh "$scratch/build/app/tarnfolders"

# name | environment | expected status | expected calls | expected lines on stderr
while IFS='|' read -r name environment status calls lines; do
    [ -z "$name" ] && continue
    : >"$scratch/calls"
    # shellcheck disable=SC2086 # the environment column is a list of assignments
    env -i PATH="$PATH" HOME="$scratch" $environment /bin/bash "$scratch/scripts/run.sh" a.trn \
        >/dev/null 2>"$scratch/err"
    got_status=$?
    got_calls=$(tr '\n' ';' <"$scratch/calls")
    got_lines=$(wc -l <"$scratch/err")
    problem=""
    [ "$got_status" = "$status" ] || problem+=" status $got_status, expected $status;"
    [ "$got_calls" = "$calls" ] || problem+=" calls '$got_calls', expected '$calls';"
    [ "$got_lines" = "$lines" ] || problem+=" $got_lines lines on stderr, expected $lines;"
    if [ "$lines" != 0 ] && ! grep -q "needs a display" "$scratch/err"; then
        problem+=" no word of the display;"
    fi
    report_case "$name" "$problem" "$scratch/err"
done <<'CASES'
no display stops before building||1||1
empty display variables count as none|DISPLAY= WAYLAND_DISPLAY=|1||1
an X display builds and starts|DISPLAY=:7|0|built;started a.trn;|0
a Wayland display builds and starts|WAYLAND_DISPLAY=wayland-0|0|built;started a.trn;|0
a chosen Qt platform builds and starts|QT_QPA_PLATFORM=offscreen|0|built;started a.trn;|0
CASES
exit $((failures > 0))
