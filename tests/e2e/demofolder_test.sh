#!/usr/bin/env bash
# The demo command's program folder laid out twice, as two runs of
# ./scripts/demo.sh lay it out, with what the client saves in between: the
# player's language (Russian chosen in the settings: the language list's
# choice and the start-up settings' text path), a game folder and a race of
# his own. The second layout keeps all of it, so the texts the client loads
# are those of the language the list names; a shipped text damaged in the
# folder comes back as the build ships it.
#
#   demofolder_test.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
demo="$work/demo"
value() { sed -n "s/^$2=//p" "$1" | head -n 1; }

"$source/scripts/demo-folder.sh" "$build" "$demo"
[ "$(value "$demo/TEXT/LANGUAGE.INI" Current)" = 0 ] || fail "a new folder does not start in English"
[ "$(value "$demo/STARTUP.INI" LangPath)" = "$demo/TEXT/ENG" ] || fail "a new folder's text path: $(cat "$demo/STARTUP.INI")"
grep -q '^LognName=PIONEER' "$demo/DATA/RACE1.DRC" || fail "a new folder lacks the demo race"

# What the client writes when the player saves Russian and plays.
sed -i 's/^Current=0/Current=1/' "$demo/TEXT/LANGUAGE.INI"
sed -i "s|^LangPath=.*|LangPath=$demo/TEXT/RUS|" "$demo/STARTUP.INI"
cp "$demo/TEXT/LANGUAGE.INI" "$work/LANGUAGE.saved"
cp "$demo/STARTUP.INI" "$work/STARTUP.saved"
mkdir -p "$demo/DATA/GAME"
echo "the player's game" >"$demo/DATA/GAME/NOTE"
sed -i 's/^RaceName=.*/RaceName=Own Race/' "$demo/DATA/RACE1.DRC"
cp "$demo/DATA/RACE1.DRC" "$work/RACE1.saved"
echo "damaged" >>"$demo/TEXT/ENG/CONTROLS.TXT"

"$source/scripts/demo-folder.sh" "$build" "$demo"
cmp -s "$work/LANGUAGE.saved" "$demo/TEXT/LANGUAGE.INI" ||
  fail "the saved language list was replaced: Current=$(value "$demo/TEXT/LANGUAGE.INI" Current)"
cmp -s "$work/STARTUP.saved" "$demo/STARTUP.INI" || fail "the start-up settings were replaced"
[ "$(value "$demo/TEXT/LANGUAGE.INI" Current)" = 1 ] || fail "the folder is no longer Russian"
[ "$(cat "$demo/DATA/GAME/NOTE")" = "the player's game" ] || fail "the game folder changed"
cmp -s "$work/RACE1.saved" "$demo/DATA/RACE1.DRC" || fail "the player's race was replaced"
cmp -s "$build/demo-install/share/orvane/TEXT/ENG/CONTROLS.TXT" "$demo/TEXT/ENG/CONTROLS.TXT" ||
  fail "a shipped text was not laid out anew"
# The Russian texts the start-up settings name are there, in their code page.
iconv -f CP1251 -t UTF-8 "$demo/TEXT/RUS/CONTROLS.TXT" >/dev/null || fail "the Russian texts are not in CP1251"
