#!/usr/bin/env bash
# Checks the layout (.clang-format) of the C++ files this branch changed: those
# changed since the merge base with origin/main, or, where there is no
# origin/main (a fresh clone holds only main), those the last commit changed.
# Files nobody changed are not looked at.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format-check: clang-format-14 is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
if base=$(git merge-base HEAD origin/main 2>/dev/null); then
  range=("$base" HEAD)
elif git rev-parse -q --verify HEAD~1 >/dev/null; then
  range=(HEAD~1 HEAD)
else
  exit 0  # a single commit: nothing was changed
fi
mapfile -t files < <(git diff --name-only --diff-filter=d "${range[@]}" -- '*.h' '*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
if ! "$format" --dry-run --Werror --style=file "${files[@]}"; then
  echo "format-check: run $format -i on the files above" >&2
  exit 1
fi
