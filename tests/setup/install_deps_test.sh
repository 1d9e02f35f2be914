#!/usr/bin/env bash
# scripts/install-deps.sh against fake system tools: who may install (root, a working
# sudo, a refusing sudo, no sudo), and whether anything is missing. A user who cannot
# install is told which packages are missing and what to run as root, and the script
# fails without calling apt-get.
set -uo pipefail
script="$1/scripts/install-deps.sh"
. "$(dirname "$0")/private_environment.sh"
. "$(dirname "$0")/case_report.sh"

# The fake tools log what they were asked to do to $scratch/calls.
make_tools() { # make_tools DIR UID SUDO(none|works|refuses) INSTALLED(all|none)
    local bin="$1"
    mkdir -p "$bin"
    ln -s "$(command -v grep)" "$bin/grep"
    ln -s "$(command -v env)" "$bin/env"
    ln -s "$(command -v cat)" "$bin/cat"
    cat >"$bin/id" <<TOOL
#!/bin/bash
case "\$1" in -u) echo $2 ;; -un) echo tester ;; esac
TOOL
    if [ "$4" = all ]; then
        printf '#!/bin/bash\nprintf "install ok installed"\n' >"$bin/dpkg-query"
    else
        printf '#!/bin/bash\nexit 1\n' >"$bin/dpkg-query"
    fi
    printf '#!/bin/bash\necho "apt-get $*" >>%q/calls\n' "$scratch" >"$bin/apt-get"
    case "$3" in
    works) printf '#!/bin/bash\n[ "$1" = -v ] && exit 0\necho "sudo $1" >>%q/calls\nexec "$@"\n' \
                  "$scratch" >"$bin/sudo" ;;
    refuses) printf '#!/bin/bash\necho "Sorry, you may not run sudo." >&2\nexit 1\n' >"$bin/sudo" ;;
    esac
    chmod +x "$bin"/*
}

# name | uid | sudo | installed | expected status | expected calls | expected on stderr
while IFS='|' read -r name uid sudo installed status calls message; do
    [ -z "$name" ] && continue
    bin="$scratch/$name"
    make_tools "$bin" "$uid" "$sudo" "$installed"
    : >"$scratch/calls"
    PATH="$bin" /bin/bash "$script" >"$scratch/out" 2>"$scratch/err"
    got_status=$?
    got_calls=$(tr '\n' ';' <"$scratch/calls")
    problem=""
    [ "$got_status" = "$status" ] || problem+=" status $got_status, expected $status;"
    case "$got_calls" in $calls) ;; *) problem+=" calls '$got_calls', expected '$calls';" ;; esac
    [ -z "$message" ] || grep -q -- "$message" "$scratch/err" || problem+=" stderr lacks '$message';"
    report_case "$name" "$problem" "$scratch/err"
done <<'CASES'
root installs the missing packages|0|none|none|0|apt-get update -qq;apt-get install -y -qq cmake ninja-build g++ qt6-base-dev *;|
user with sudo installs through it|1000|works|none|0|sudo apt-get;apt-get update -qq;sudo env;apt-get install -y -qq cmake *;|
user without sudo is told what to run as root|1000|none|none|1|| apt-get update && apt-get install -y cmake ninja-build g++ qt6-base-dev
user whom sudo refuses is told what to run as root|1000|refuses|none|1|| apt-get update && apt-get install -y cmake
user without sudo names the missing packages|1000|none|none|1||These packages are missing: cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev fonts-liberation2
nothing missing needs neither root nor sudo|1000|none|all|0||
CASES
exit $((failures > 0))
