#!/usr/bin/env bash
# The release check: the client as a new player gets it on a Debian 12
# machine. It makes the package end to end (./scripts/package.sh: a Release
# build and the .deb), installs it with apt, makes a user of its own for the
# check (useradd) and starts the client as that user the way the desktop entry
# starts it (the entry's Exec command), under an X server of its own (Xvfb),
# in a session that names no runtime folder (as su or a remote terminal leaves
# it). The first window must come up (the language choice) with nothing
# written to the terminal, and the client must lay out the user's folder.
# Then the package is removed: the program must be gone and the user's files
# (the per-user folder and the secret store's folder) still there, unchanged.
# The user made for the check is removed at the end.
#
# It needs root, or sudo, for apt and useradd. A picture of the first window
# is kept in build-package/release-check/.
#
# ORVANE_JOBS limits the build's parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" "$root/scripts/release-packages.txt"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

"$root/scripts/package.sh"
deb=$(ls "$root"/build-package/orvane_*.deb | head -n 1)
keep="$root/build-package/release-check"
rm -rf "$keep"
mkdir -p "$keep"

user="orvanecheck$$"
work=$(mktemp -d)
client="" xserver="" made_user=""
cleanup() {
  for pid in $client $xserver; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "$made_user" ] && "${as_root[@]}" userdel -r "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "release check FAILED: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "== $log" >&2; tail -n 40 "$log" >&2; }; done
  exit 1
}

DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --reinstall "$deb" >"$work/install.log" 2>&1 ||
  fail "apt could not install $deb"
[ -x /usr/bin/orvane ] || fail "the package installed no /usr/bin/orvane"
entry=/usr/share/applications/orvane.desktop
desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
command=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
[ -n "$command" ] || fail "the desktop entry names no command"

"${as_root[@]}" useradd -m -s /bin/bash "$user"
made_user=1
home=$(getent passwd "$user" | cut -d: -f6)
chmod 755 "$work"
as_user=(runuser -u "$user" --)
[ "$(id -u)" -ne 0 ] && as_user=(sudo -u "$user")
session=(env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8)

# An X server of the user's own on a free display.
display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || fail "no free X display"
"${as_user[@]}" "${session[@]}" Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
for _ in $(seq 1 100); do
  "${as_user[@]}" "${session[@]}" DISPLAY="$display" xwininfo -root >/dev/null 2>&1 && break
  sleep 0.1
done

# The first start, as the desktop entry starts it. The client's own output goes
# to client.log (the terminal the player would see); its process id to
# client.pid, so that it alone is ended.
touch "$work/client.log" "$work/client.pid"
chmod 666 "$work/client.log" "$work/client.pid"
# shellcheck disable=SC2086 # the entry's command is split as the desktop splits it
"${as_user[@]}" "${session[@]}" DISPLAY="$display" sh -c 'echo $$ >"$1"; log=$2; shift 2; exec "$@" >"$log" 2>&1' \
  sh "$work/client.pid" "$work/client.log" $command >"$work/session.log" 2>&1 &
client=$!
shown=""
for _ in $(seq 1 600); do
  kill -0 "$client" 2>/dev/null || fail "the client ended at its first start"
  if "${as_user[@]}" "${session[@]}" DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q '("orvane"'; then
    shown=1
    break
  fi
  sleep 0.1
done
[ -n "$shown" ] || fail "no window of the client came up"
sleep 2
"${as_user[@]}" "${session[@]}" DISPLAY="$display" xwininfo -root -tree >"$keep/windows.txt" 2>&1 || true
"${as_user[@]}" "${session[@]}" DISPLAY="$display" xwd -root -silent >"$keep/first-start.xwd" 2>/dev/null || true
xwdtopnm "$keep/first-start.xwd" 2>/dev/null | pnmtopng >"$keep/first-start.png" 2>/dev/null && rm -f "$keep/first-start.xwd"
[ -d "$home/.local/share/orvane" ] || fail "the client laid out no per-user folder in $home/.local/share/orvane"
pid=$(cat "$work/client.pid")
[ -n "$pid" ] && kill "$pid" 2>/dev/null
wait "$client" 2>/dev/null || true
client=""
cp "$work/client.log" "$keep/client.log"
[ -s "$work/client.log" ] && fail "the client wrote to the terminal at its first start: $(head -n 3 "$work/client.log")"

# Removed: the program goes, the user's files stay as they were.
# The secret store's folder is there only once the player has stored a secret.
files() {
  local folder
  for folder in "$home/.local/share/orvane" "$home/.config/orvane"; do
    if [ -e "$folder" ]; then find "$folder" -printf '%p %y %s %T@ %m\n'; fi
  done | sort
}
files >"$work/user.before"
[ -s "$work/user.before" ] || fail "the client wrote no file of the user's"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove -y -qq orvane >"$work/remove.log" 2>&1 ||
  fail "apt could not remove the package"
[ ! -e /usr/bin/orvane ] || fail "/usr/bin/orvane is still there after the removal"
[ ! -e "$entry" ] || fail "the desktop entry is still there after the removal"
files >"$work/user.after"
cmp -s "$work/user.before" "$work/user.after" ||
  fail "the removal changed the user's files: $(diff "$work/user.before" "$work/user.after" | head -n 5)"
echo "release check: installed, started as a new user from the desktop entry, removed; the user's" \
  "$(wc -l <"$work/user.before") files kept"
