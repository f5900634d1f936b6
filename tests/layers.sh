#!/usr/bin/env bash
# Fails when a unit includes a header of a layer above its own. The layers, lowest
# first; a folder may include its own layer and any below it.
set -u
cd "$(dirname "$0")/../app" || exit 2
layers=(
  "platform/"
  "client/foundation/base/"
  "client/foundation/config/"
  "client/foundation/text/"
  "client/foundation/net/"
  "client/foundation/startup/"
  "client/foundation/forms/"
  "client/model/players/"
  "client/model/world/"
  "client/session/"
  "client/session/forms/"
  "client/ui/"
  "orvane/"
)
rank() {
  local path=$1 best=-1 i
  for i in "${!layers[@]}"; do [[ $path == "${layers[$i]}"* ]] && best=$i; done
  echo "$best"
}
bad=0
while IFS= read -r file; do
  own=$(rank "$file")
  while IFS= read -r inc; do
    other=$(rank "$inc")
    if (( other > own )); then
      echo "$file includes $inc (a higher layer)"
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||')
exit $bad
