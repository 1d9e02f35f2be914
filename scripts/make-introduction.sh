#!/usr/bin/env bash
# Builds the introduction folder data/TARNINTR.trn from the texts in data/introduction/:
# each file's first line is the topic's name, the rest its text.
# Usage: scripts/make-introduction.sh [TARN]  (default: build/cli/tarn)
set -euo pipefail
cd "$(dirname "$0")/.."
tarn="${1:-build/cli/tarn}"
out=data/TARNINTR.trn
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# tarn's settings and working files stay in the scratch directory, not in the home.
export TARNFOLDERS_SETTINGS_DIR="$scratch/settings" TMPDIR="$scratch"
for source in data/introduction/*.txt; do
    name="$(head -n 1 "$source")"
    tail -n +2 "$source" > "$scratch/text"
    "$tarn" add "$scratch/TARNINTR.trn" "$name" "$scratch/text"
done
mv "$scratch/TARNINTR.trn" "$out"
echo "wrote $out"
