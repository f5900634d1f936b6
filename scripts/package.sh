#!/usr/bin/env bash
# Builds the client in Release into build-package/ and makes its Debian package
# there (CPack): build-package/orvane_<version>_<architecture>.deb, which
# `apt install ./build-package/orvane_*.deb` installs with what it needs.
#
# ORVANE_JOBS sets the number of parallel build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build-package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_SANITIZE=OFF
cmake --build "$build" -j "${ORVANE_JOBS:-$(nproc)}"
rm -f "$build"/orvane_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/orvane_*.deb
