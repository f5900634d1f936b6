#!/usr/bin/env bash
# Fails when a unit includes a header of a folder ranked above its own. Every
# library folder has a rank, lowest first; a folder may include itself and any
# folder ranked below it. The order follows the include graph (it holds no
# cycle): platform < foundation < model < session < ui < orvane, and within
# each the order below. A folder missing from the list fails too, so a new
# library gets its place here.
set -u
cd "$(dirname "$0")/../app" || exit 2
layers=(
  platform/kernel
  platform/text
  platform/net
  platform/secret
  platform/ini
  platform/gdi
  platform/sound
  platform/ui
  client/foundation/base
  client/foundation/config
  client/foundation/text
  client/foundation/net
  client/foundation/startup
  client/foundation/forms
  client/model/players/tech
  client/model/players/designs
  client/model/players/players
  client/model/players/production
  client/model/world/base
  client/model/world/core
  client/model/world/space
  client/model/world/battles
  client/model/world/fleets
  client/model/world/planets
  client/model/world
  client/model/tablemodels
  client/model/mail
  client/session
  client/session/forms
  client/ui/help
  client/ui/main/gauges
  client/ui/main/map
  client/ui/main/tools
  client/ui/main/tools/dialogs
  client/ui/main/tools/filters
  client/ui/main/frame
  client/ui/main/panels
  client/ui/mailwin
  client/ui/techview
  client/ui/commands
  client/ui/commands/route
  client/ui/commands/tasks
  client/ui/commands/fleet
  client/ui/commands/planet
  client/ui/dialogs
  client/ui/dialogs/designs
  client/ui/dialogs/player
  client/ui/dialogs/production
  client/ui/tables
  client/ui/battle
  orvane
)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
bad=0
unranked=()
while IFS= read -r file; do
  folder=${file%/*}
  [[ -z ${rank[$folder]:-} ]] && unranked+=("$folder")
done < <(find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||')
for folder in $(printf '%s\n' "${unranked[@]}" | sort -u); do
  echo "$folder has no rank in tests/layers.sh"
  bad=1
done
# One line per include: file:#include "path".
while IFS=: read -r file line; do
  file=${file#./}
  own=${rank[${file%/*}]:-}
  inc=${line#*\"}
  inc=${inc%%\"*}
  [[ $inc == */* ]] || continue  # a header beside the unit
  other=${rank[${inc%/*}]:-}
  [[ -z $own || -z $other ]] && continue  # not a folder of ours (a generated or system header)
  if ((other > own)); then
    echo "$file includes $inc (a higher layer)"
    bad=1
  fi
done < <(grep -rH '^#include "' --include='*.h' --include='*.cpp' .)
exit $bad
