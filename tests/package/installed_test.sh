#!/usr/bin/env bash
# The client as a player gets it: the Debian package of this build (CPack),
# installed into a fresh root with dpkg -x, started the way its desktop entry
# starts it (the entry's Exec command on PATH) with a home of its own, against
# the demo server. A Qt input plugin presses what the player would (player.cpp).
# Checks that the package declares what it needs and holds the program, the
# desktop entry, its icon and the AppStream metadata; that the first start
# registers and the second logs in again on the saved game; and that the
# client writes only under its per-user folder (the secret store's key in its
# own folder apart): nothing in the installed root, nothing in the folder it
# was started from, nothing else in the home.
#
#   installed_test.sh BUILD TESTSERVER PLUGINS SOURCE
set -euo pipefail
build=$1 testserver=$2 plugins=$3 source=$4

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "== $log" >&2; tail -n 40 "$log" >&2; }; done
  exit 1
}

# The package, made from this build as ./scripts/package.sh makes it.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 || fail "cpack"
deb=$(find "$work/package" -maxdepth 1 -name 'orvane_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no package made"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 libsdl2-2.0-0 libjpeg62-turbo libsodium23 fonts-liberation2 fonts-dejavu-core \
  qt6-translations-l10n; do
  [[ ", $depends," == *", $need"[\ ,]* ]] || fail "the package does not depend on $need: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
shared="$root/usr/share/orvane"
for file in usr/bin/orvane usr/share/applications/orvane.desktop usr/share/metainfo/org.orvane.orvane.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/orvane.png usr/share/icons/hicolor/256x256/apps/orvane.png \
  usr/share/orvane/TEXT/LANGUAGE.INI usr/share/orvane/TEXT/ENG/CONTROLS.TXT usr/share/orvane/TEXT/RUS/CONTROLS.TXT \
  usr/share/orvane/TEXT/ENG/ORVANE.HLP usr/share/orvane/TEXT/RUS/ORVANE.HLP \
  usr/share/orvane/TEXT/PLANET.TXT usr/share/orvane/IMAGES/PLANETS.JPG usr/share/orvane/SOUNDS/BOOM.WAV \
  usr/share/orvane/DATA/RACE1.DRC; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/orvane.desktop")
[ "$command" = orvane ] || fail "the desktop entry runs '$command'"
listing() { (cd "$root" && find . -printf '%p %y %s %T@ %m\n' | sort); }
listing >"$work/root.before"

# The demo server on a free port of 127.0.0.1.
"$testserver" --demo --seed 5 --objects 300 >"$work/server.log" 2>&1 &
server=$!
address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$work/server.log" | head -n 1)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || fail "the demo server did not start"

# A home of its own. The player's server list names the demo server, and his
# race is the demo race, as the demo command lays them out.
home="$work/home"
user="$home/.local/share/orvane"
mkdir -p "$user/DATA" "$work/cwd" "$work/cache"
printf '[Head]\nServers=1\nCurrent=0\n\n[Server0]\nSvrName=Demo galaxy\nAddress=%s\nProxyFlags=3\n' "$address" \
  >"$user/DATA/SERVERS.INI"
cp "$source/tests/support/demo/RACE1.DRC" "$user/DATA/RACE1.DRC"
chmod 600 "$user/DATA/SERVERS.INI" "$user/DATA/RACE1.DRC"

# One start of the installed client from an empty folder; the player enters
# the game as entry says (Register or Login) and closes the client once in.
play() {
  local entry=$1 log="$work/client-$1.log"
  (cd "$work/cwd" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" XDG_CACHE_HOME="$work/cache" \
    PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=orvaneplayer \
    ORVANE_PLAYER_SERVER="Demo galaxy" ORVANE_PLAYER_ENTRY="$entry" ORVANE_PLAYER_SECONDS=120 \
    timeout 200 $command) >"$log" 2>&1 || fail "the client ended with $? ($entry)"
  grep -q "^player: pressed $entry$" "$log" || fail "$entry was not pressed"
  grep -q '^player: logged in$' "$log" || fail "no login ($entry)"
  if grep '^player: box: ' "$log"; then fail "the client showed a message box ($entry)"; fi
}

play Register
grep -q '^player: language chosen$' "$work/client-Register.log" || fail "no language question on the first start"
grep -q '^registration of PIONEER' "$work/server.log" || fail "the server saw no registration"
play Login
grep -q '^login of PIONEER' "$work/server.log" || fail "the server saw no login"
if grep -q '^player: language chosen$' "$work/client-Login.log"; then fail "the language was asked again"; fi

# What the client wrote: its settings, the language list, the server list and
# the game with its database, under the per-user folder; the shipped folders
# linked there, not copied.
[ -f "$user/STARTUP.INI" ] || fail "no STARTUP.INI in the per-user folder"
grep -q "^RootPath=$user$" "$user/STARTUP.INI" || fail "STARTUP.INI names another root: $(cat "$user/STARTUP.INI")"
[ -f "$user/TEXT/LANGUAGE.INI" ] && [ ! -L "$user/TEXT/LANGUAGE.INI" ] || fail "no language list of the player's own"
[ "$(readlink "$user/IMAGES")" = "$shared/IMAGES" ] || fail "IMAGES is not linked to the shipped pictures"
[ "$(readlink "$user/TEXT/ENG")" = "$shared/TEXT/ENG" ] || fail "TEXT/ENG is not linked to the shipped texts"
game=$(find "$user/DATA" -mindepth 2 -maxdepth 2 -name PLAYER.INI -printf '%h\n' | head -n 1)
[ -n "$game" ] || fail "no game folder with PLAYER.INI"
[ -f "$game/ORVANE.DAT" ] || fail "the game's database was not saved: $(ls "$game")"

# Nowhere else: the installed root is as dpkg left it, the folder the client
# was started from is empty, and the home holds the per-user folder and the
# secret store's key folder only.
listing >"$work/root.after"
diff "$work/root.before" "$work/root.after" >"$work/root.diff" || fail "the client changed the installed root: $(cat "$work/root.diff")"
[ -z "$(ls -A "$work/cwd")" ] || fail "the client wrote into the folder it was started from: $(ls -A "$work/cwd")"
stray=$(cd "$home" && find . -mindepth 1 -not -path './.local' -not -path './.local/share' \
  -not -path './.local/share/orvane' -not -path './.local/share/orvane/*' \
  -not -path './.config' -not -path './.config/orvane' -not -path './.config/orvane/*')
[ -z "$stray" ] || fail "the client wrote outside its per-user folder: $stray"
echo "installed client: registered, logged in again, wrote only under $user"
