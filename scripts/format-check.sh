#!/usr/bin/env bash
# Checks the layout (.clang-format) of the C++ lines this branch changed: those
# changed since the merge base with origin/main, or, where there is no
# origin/main (a fresh clone holds only main), those the last commit changed.
# Lines and files nobody changed are not looked at, except that the include
# blocks of every file must be sorted (scripts/include-order.sh) and no plain
# cast of an outside number may stand in the message handlers, summary panels
# and command pages (scripts/wirecasts.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
format_diff=$(command -v clang-format-diff-14 || command -v clang-format-diff || true)
if [ -z "$format" ] || [ -z "$format_diff" ]; then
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
wrong=$(git diff -U0 --no-color --diff-filter=d "${range[@]}" -- '*.h' '*.cpp' |
  "$format_diff" -p1 -binary "$format" -style file)
if [ -n "$wrong" ]; then
  printf '%s\n' "$wrong"
  echo "format-check: the lines above differ from .clang-format; run $format -i on their files" >&2
  exit 1
fi
"$root/scripts/include-order.sh"
"$root/scripts/wirecasts.sh"
