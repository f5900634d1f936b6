#!/usr/bin/env bash
# Builds the client and starts it from its program folder.
#
# ORVANE_JOBS sets the number of parallel build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${ORVANE_JOBS:-$(nproc)}" --target orvane
exec "$build/orvane/orvane" "$@"
