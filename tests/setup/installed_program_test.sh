#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses what was installed: every file in
# its place, the installed tarn runs and finds the installed data directory, and the
# installed program starts (offscreen), answers at its socket and ends orderly.
set -uo pipefail
build="$1"
cmake="${2:-cmake}"
. "$(dirname "$0")/private_environment.sh"
. "$(dirname "$0")/case_report.sh"
prefix="$scratch/prefix"

if ! "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    fail "cmake --install"
    exit 1
fi

for file in bin/tarnfolders bin/tarn share/applications/tarnfolders.desktop \
    share/icons/hicolor/scalable/apps/tarnfolders.svg \
    share/mime/packages/tarnfolders-folder.xml share/tarnfolders/desktop/tarnfolders.desktop \
    share/tarnfolders/TRMENUR.TRN share/man/man1/tarn.1.gz share/man/man1/tarnfolders.1.gz \
    share/bash-completion/completions/tarn \
    share/icons/hicolor/scalable/mimetypes/application-x-tarnfolders-folder.svg; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/tarnfolders" ] && [ -x "$prefix/bin/tarn" ] || fail "the programs are not executable"
# The manual pages are installed compressed and read as man(7).
for page in tarn tarnfolders; do
    gzip -dc "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^\.TH" ||
        fail "share/man/man1/$page.1.gz is no manual page"
done
# The package is made from these install rules (scripts/package.sh runs cpack).
grep -q 'CPACK_GENERATOR "DEB"' "$build/CPackConfig.cmake" &&
    grep -q 'CPACK_DEBIAN_PACKAGE_SHLIBDEPS "ON"' "$build/CPackConfig.cmake" ||
    fail "the build has no cpack configuration for the Debian package"
readmes=$(find "$prefix/share/tarnfolders" -name 'README*')
[ -z "$readmes" ] || fail "READMEs installed: $readmes"

# The programs must find the installed files, not the source tree the tests point at.
unset TARNFOLDERS_DATA_DIR
"$prefix/bin/tarn" --help >"$scratch/help" 2>&1 || fail "installed tarn --help failed"
grep -q "^usage: tarn" "$scratch/help" || fail "installed tarn --help printed no usage"
data_dir=$("$prefix/bin/tarn" --data-dir)
[ "$data_dir" = "$(realpath "$prefix/share/tarnfolders")" ] ||
    fail "installed tarn finds the data directory at '$data_dir'"
"$prefix/bin/tarn" menu "$prefix/share/tarnfolders/TRMENUR.TRN" >"$scratch/menu" 2>&1 ||
    fail "the installed default TarnMenu does not build: $(cat "$scratch/menu")"
[ ! -e "$prefix/share/tarnfolders/tarnmenu" ] || fail "the TarnMenu's source is installed"

(
    cd "$scratch/tmp" &&
        exec env QT_QPA_PLATFORM=offscreen "$prefix/bin/tarnfolders" >"$scratch/program.log" 2>&1
) &
program=$!
for _ in $(seq 150); do
    [ -S "$scratch/runtime/TarnFolders" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if [ -S "$scratch/runtime/TarnFolders" ] && kill -0 "$program" 2>/dev/null; then
    kill -TERM "$program"
    wait "$program"
    status=$?
    [ "$status" = 0 ] || fail "the installed program ended with status $status on SIGTERM"
else
    kill -KILL "$program" 2>/dev/null
    wait "$program"
    fail "the installed program did not start: $(cat "$scratch/program.log")"
fi

# An installed program puts its desktop entry into the user's data directory (here the
# test's own), naming the installed program.
entry="$XDG_DATA_HOME/applications/tarnfolders.desktop"
grep -q "^Exec=$prefix/bin/tarnfolders %f\$" "$entry" 2>/dev/null ||
    fail "no desktop entry for the installed program in \$XDG_DATA_HOME"

[ "$failures" = 0 ] && echo "ok   installed into a scratch prefix and ran"
exit $((failures > 0))
