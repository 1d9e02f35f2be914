#!/usr/bin/env bash
# tarn's own help, its manual page tarn(1), the README and the bash completion agree:
# every command and option of tarn --help is in the manual, each command's synopsis
# (tarn COMMAND --help) stands there as tarn prints it, the manual describes no command
# that tarn lacks, the manual and the README give an example of each command, and the
# completion offers the commands, their options and a folder's topic names.
set -uo pipefail
source_dir="$1"
tarn="$2"
manual="$source_dir/docs/man/tarn.1"
. "$source_dir/tests/setup/private_environment.sh"
. "$source_dir/tests/setup/case_report.sh"

# The manual's text without its markup, one line per source line.
plain() {
    sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(em/-/g' \
        -e 's/^\.[A-Za-z]* *//' "$manual" | tr -s ' '
}
# The lines of one section of the manual (.SH NAME up to the next .SH).
section() {
    awk -v name="$1" '/^\.SH/ { inside = ($2 == name); next } inside' "$manual"
}
plain >"$scratch/manual"

"$tarn" --help >"$scratch/help" || fail "tarn --help failed"
commands=$(sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' "$scratch/help" | sort -u)
[ -n "$commands" ] || fail "tarn --help names no command"
options=$(grep -o -- '--[a-z][a-z-]*' "$scratch/help" | sort -u)

for command in $commands; do
    if ! "$tarn" "$command" --help >"$scratch/command" 2>&1; then
        fail "tarn $command --help failed: $(cat "$scratch/command")"
        continue
    fi
    grep -q "^usage: tarn" "$scratch/command" || fail "tarn $command --help prints no usage line"
    while read -r synopsis; do
        grep -qF -- "$synopsis" "$scratch/manual" ||
            fail "tarn(1) lacks the synopsis '$synopsis' of tarn $command --help"
    done < <(sed -n 's/^usage: tarn \[--yes\] //p' "$scratch/command")
    section EXAMPLES | sed -e 's/\\-/-/g' | grep -qE "^\.B (.* )?tarn (--yes )?$command( |$)" ||
        fail "tarn(1) has no example of tarn $command"
    grep -qE "^    (.* )?tarn (--yes )?$command( |$)" "$source_dir/README.md" ||
        fail "the README has no example of tarn $command"
done
"$tarn" no-such-command --help >/dev/null 2>&1 && fail "tarn no-such-command --help succeeded"

options_section=$(section OPTIONS | sed -e 's/\\-/-/g')
for option in $options; do
    grep -qE -- "^\.BR? $option( |$)" <<<"$options_section" ||
        fail "the OPTIONS of tarn(1) do not explain $option"
done

# Every command the manual explains is one that tarn has.
while read -r described; do
    grep -qx -- "$described" <<<"$commands" || fail "tarn(1) explains '$described', which tarn lacks"
done < <(section COMMANDS | awk 'tagged { print $2 } { tagged = /^\.TP/ }' | sort -u)

# The completion, as bash runs it for "tarn <Tab>" and the like.
complete_words() { # the words typed so far; the last is the one being completed
    bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _tarn
        printf "%s\n" "${COMPREPLY[@]}"' completion "$source_dir/cli/completion/tarn" "$@"
}
mkdir "$scratch/bin"
ln -s "$(realpath "$tarn")" "$scratch/bin/tarn"
export PATH="$scratch/bin:$PATH"
offered=$(complete_words tarn "" | sort -u)
[ "$offered" = "$commands" ] || fail "tarn <Tab> offers '$offered' instead of the commands"
offered=$(complete_words tarn grep --)
for option in --case --names-only; do
    grep -qx -- "$option" <<<"$offered" || fail "tarn grep --<Tab> does not offer $option"
done
printf 'text\n' | tarn add "$scratch/notes.trn" "Budget 2027" >/dev/null 2>&1
printf 'text\n' | tarn add "$scratch/notes.trn" "Books" >/dev/null 2>&1
offered=$(cd "$scratch" && complete_words tarn cat notes.trn Bu)
[ "$offered" = "Budget 2027" ] || fail "tarn cat notes.trn Bu<Tab> offers '$offered'"
offered=$(cd "$scratch" && complete_words tarn links notes.trn --to Bo)
[ "$offered" = "Books" ] || fail "tarn links notes.trn --to Bo<Tab> offers '$offered'"
offered=$(cd "$scratch" && complete_words tarn ls no)
[ "$offered" = "notes.trn" ] || fail "tarn ls no<Tab> offers '$offered'"

[ "$failures" -eq 0 ] && echo "tarn --help, tarn(1), the README and the completion agree"
exit $((failures > 0))
