#!/usr/bin/env bash
# Builds the Debian package of TarnFolders into build-package/: the programs for the
# prefix /usr, the icons rendered from the SVG, the manual pages and the completion, and
# the package made by cpack from the project's install rules with its dependencies
# computed by dpkg-shlibdeps. Installs what it needs first, as scripts/install-deps.sh
# does (the build's packages, dpkg-dev for dpkg-shlibdeps, librsvg2-bin for the icons).
# Install the result with: apt install ./build-package/tarnfolders_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/install-deps.sh" dpkg-dev librsvg2-bin
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DTARN_ICON_PNGS=ON >/dev/null
cmake --build build-package --parallel "$(nproc)"
rm -f build-package/tarnfolders_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/tarnfolders_*.deb
