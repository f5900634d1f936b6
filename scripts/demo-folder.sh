#!/usr/bin/env bash
# Lays out the demo's program folder from a build: the files the client ships,
# as an install lays out its shared folder, and the start-up settings and races
# the demo starts with. What the client has written there since stays as the
# player left it: the language chosen (TEXT/LANGUAGE.INI, which STARTUP.INI's
# text path matches), the start-up settings and everything under DATA/ (the
# server list, the races, the games). Shipped files the client never writes
# are replaced on every run, so a newer build's texts and pictures come in.
#
#   scripts/demo-folder.sh BUILD FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: $0 BUILD FOLDER" >&2; exit 2; }
build=$1
demo=$2

stage="$build/demo-install"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null
shipped="$stage/share/orvane"
mkdir -p "$demo/DATA"
# The shipped races go only where the player has none (below); the shipped
# language list only into a folder that has none yet.
rm -rf "$shipped/DATA"
[ -f "$demo/TEXT/LANGUAGE.INI" ] && rm -f "$shipped/TEXT/LANGUAGE.INI"
cp -r "$shipped/." "$demo/"

# The start-up settings: the program folder and English, so that no language
# question comes first (the settings dialog changes them later).
if [ ! -f "$demo/STARTUP.INI" ]; then
  printf '[Public]\nRootPath=%s\nLangPath=%s\n' "$demo" "$demo/TEXT/ENG" >"$demo/STARTUP.INI"
fi

# The race a registration sends, unless the player has made one of his own; the
# race wizard comes up on it at Register and the launcher finishes it as it is.
# The demo server accepts any login name and password. The other predefined
# races are the ones the client ships.
race="$demo/DATA/RACE1.DRC"
if ! grep -q '^LognName=PIONEER' "$race" 2>/dev/null; then
  cp "$root/tests/support/demo/RACE1.DRC" "$race"
  chmod 600 "$race"
fi
for n in 2 3 4 5 6; do
  [ -f "$demo/DATA/RACE$n.DRC" ] || cp "$root/data/DATA/RACE$n.DRC" "$demo/DATA/RACE$n.DRC"
done
