# Sourced first by every set-up test: a private scratch directory ($scratch, removed at
# exit) that holds the test's own HOME, XDG directories, settings, runtime and temporary
# directories, so that nothing the test runs reaches the caller's home or settings.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/home" "$scratch/config" "$scratch/share" "$scratch/cache" \
    "$scratch/state" "$scratch/runtime" "$scratch/settings" "$scratch/tmp"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" \
    XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" \
    XDG_RUNTIME_DIR="$scratch/runtime" TARNFOLDERS_SETTINGS_DIR="$scratch/settings" \
    TMPDIR="$scratch/tmp"
