#!/usr/bin/env bash
# Keeps plain casts of outside numbers out of the code that reads the server's
# messages and shows what they carry: the message handlers of the world and
# players models, the summary panels and the command pages. A float from the
# wire may be NaN, infinite or far past any integer, and a sum of the wire's
# integers may pass the range of its parts; a plain cast of either is undefined
# or wraps. Such a value becomes an integer through the checked helpers of
# app/client/foundation/base/floatcast.h (TruncInt32, SaturateInt32,
# AddToStock, CeilPercent).
#
# Three kinds of line are looked for:
#   float   an integer cast of a rounded, floating or float-multiplied value
#   c-cast  a C-style integer cast
#   sum     a cast to 32 bits or fewer of a sum, difference or product, in a
#           message handler's file
# A line that is one of these but takes no outside value (a distance on the
# map, a figure of the player's own race) is named in scripts/wirecasts.allow
# with its file and its text, after a review; any other fails the check.
# Run by scripts/format-check.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
allow="$root/scripts/wirecasts.allow"

int='(u?int(8|16|32|64)_t|int|short|long|unsigned)'
narrow='(u?int(8|16|32)_t|int|short)'
float_rule="static_cast<$int>\\(.*(std::(trunc|floor|ceil|round|sqrt|pow)\\(|[0-9]\\.[0-9]|[0-9][eE][-+]?[0-9]|static_cast<(double|float)>)"
ccast_rule="(^|[^A-Za-z0-9_>)])\\($int\\) *[A-Za-z_(]"
sum_rule="static_cast<$narrow>\\([^;]*[])A-Za-z0-9_] [-+*] [A-Za-z0-9_(]"

wide=(app/client/model/world app/client/model/players app/client/ui/main/panels app/client/ui/commands)
handlers=(app/client/model/world/planets/planetevents.cpp app/client/model/world/planets/planetmessages.cpp
  app/client/model/world/fleets/fleetmessages.cpp app/client/model/world/fleets/fleetevents.cpp
  app/client/model/world/fleets/waypoint.cpp app/client/model/world/fleets/waypointtask.cpp
  app/client/model/world/battles/battle.cpp app/client/model/world/battles/battleround.cpp
  app/client/model/world/space/debris.cpp app/client/model/world/space/marker.cpp
  app/client/model/world/space/markertype.cpp app/client/model/world/space/mineralpacket.cpp
  app/client/model/world/space/minefield.cpp app/client/model/world/space/wormhole.cpp
  app/client/model/world/core/objects.cpp app/client/model/world/core/objectmessage.cpp
  app/client/model/players/production/planetbuilding.cpp app/client/model/players/production/pqtemplate.cpp
  app/client/model/players/players/playermessages.cpp app/client/model/players/players/designmessages.cpp
  app/client/model/players/players/research.cpp app/client/model/players/designs/playertechnology.cpp
  app/client/model/players/designs/battleplan.cpp)

# path:line:text for every line of a rule, comments left out.
hits() {
  local rule=$1
  shift
  grep -rnE --include='*.cpp' --include='*.h' "$rule" "$@" | grep -vE '^[^:]+:[0-9]+: *//' || true
}

# Every hit as kind<TAB>path:line:text, then those the list does not name.
{
  hits "$float_rule" "${wide[@]}" | sed 's/^/float\t/'
  hits "$ccast_rule" "${wide[@]}" | sed 's/^/c-cast\t/'
  hits "$sum_rule" "${handlers[@]}" | sed 's/^/sum\t/'
} | awk -F'\t' -v allow="$allow" '
  BEGIN {
    while ((getline line < allow) > 0)
      if (line !~ /^#/ && line != "") named[line] = 1
  }
  {
    split($2, part, ":")
    text = substr($2, length(part[1]) + length(part[2]) + 3)
    gsub(/^ +| +$/, "", text)
    if (!((part[1] "|" text) in named)) {
      printf "%s: %s:%s: %s\n", $1, part[1], part[2], text
      bad = 1
    }
  }
  END {
    if (bad) {
      print "wirecasts: the casts above may take a value from outside; use the helpers of" \
        " client/foundation/base/floatcast.h, or, when no outside value reaches them, name the line in" \
        " scripts/wirecasts.allow" > "/dev/stderr"
      exit 1
    }
  }'
