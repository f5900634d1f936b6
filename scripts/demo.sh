#!/usr/bin/env bash
# One command to a running game: builds the client and the scripted test server
# when they are missing or stale, starts the demo server on a free port of
# 127.0.0.1, and starts the client from a program folder of its own (build/demo/)
# whose server list names the demo server, entering the demo game as the
# player's Register (first run) or Login (later runs) would: the main window
# comes up logged in, with the galaxy on the map and the clock running. Closing
# the client stops the server.
#
#   ./scripts/demo.sh [--seed N] [--objects N]
#
# ORVANE_BUILD names another build folder (default build/), ORVANE_JOBS the
# number of parallel build jobs (default: every core).
#
# The same seed and size give the same galaxy, so a second run finds the game it
# left; another seed or size is another game (another folder under DATA/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seed=1
objects=600
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --objects) objects=$2; shift 2 ;;
    *) echo "usage: $0 [--seed N] [--objects N]" >&2; exit 2 ;;
  esac
done

"$root/scripts/deps.sh"
build="${ORVANE_BUILD:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${ORVANE_JOBS:-$(nproc)}" --target orvane orvane_testserver orvane_demo_launcher

# The program folder: the files the client ships and what the client writes
# beside them (STARTUP.INI, the language chosen, DATA/), which stays the
# player's from run to run.
demo="$build/demo"
"$root/scripts/demo-folder.sh" "$build" "$demo"

# The demo server: its first line names the port it listens on.
log="$demo/server.log"
"$build/tests/support/server/orvane_testserver" --demo --seed "$seed" --objects "$objects" \
  --clock-file "$demo/DATA/CLOCK-$seed-$objects.TXT" --game-file "$demo/DATA/GAME-$seed-$objects.DAT" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$address" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$address" ] || { echo "the demo server did not start" >&2; exit 1; }
echo "Demo server on $address (log: $log)"

# The server list names the demo server. A list the client has already written
# keeps everything it learnt; only the address of the demo entry moves to
# today's port.
servers="$demo/DATA/SERVERS.INI"
if [ -f "$servers" ] && grep -q '^SvrName=Demo galaxy' "$servers"; then
  sed -i "/^SvrName=Demo galaxy/,/^\[/ s|^Address=.*|Address=$address|" "$servers"
else
  printf '[Head]\nServers=1\nCurrent=0\n\n[Server0]\nSvrName=Demo galaxy\nAddress=%s\nProxyFlags=3\n' \
    "$address" >"$servers"
fi
chmod 600 "$servers"

# The client's own program start on that folder; once its windows exist, the
# launcher presses the server list's Register button for the player (no game of
# the demo server here yet) or its Login button (the game of an earlier run),
# as his click would. The client itself enters no game by itself.
"$build/tests/support/demo/orvane_demo_launcher" --folder "$demo" --server "Demo galaxy"
