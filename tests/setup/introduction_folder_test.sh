#!/usr/bin/env bash
# The shipped introduction folder holds exactly the texts of data/introduction/, in
# order, and every jump in it leads to a topic it has (else: scripts/make-introduction.sh).
set -uo pipefail
. "$(dirname "$0")/private_environment.sh"
. "$(dirname "$0")/case_report.sh"
source_dir="$1"
tarn="$2"
folder="$source_dir/data/TARNINTR.trn"

expected_names=""
for source in "$source_dir"/data/introduction/*.txt; do
    name="$(head -n 1 "$source")"
    expected_names+="$name"$'\n'
    if ! diff <(tail -n +2 "$source") <("$tarn" cat "$folder" "$name" | tr -d '\r') >/dev/null; then
        fail "topic '$name' differs from $source"
    fi
done
[ "$("$tarn" ls "$folder")"$'\n' = "$expected_names" ] || fail "topic names or order differ"
"$tarn" links "$folder" >/dev/null || fail "a jump leads nowhere"

[ "$failures" -eq 0 ] && echo "introduction folder matches its texts"
exit $((failures > 0))
