#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format lays it out,
# printing how each one that is not differs, and then that the include blocks
# of every file are sorted (scripts/include-order.sh). Whole files, not only the
# lines a branch changed: a line that drifted once would otherwise stay until
# someone next edits it, and then show up in a change that is not about it.
# Last, no plain cast of an outside number may stand in the message handlers,
# summary panels and command pages (scripts/wirecasts.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format-check: clang-format-14 is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
# shellcheck disable=SC2016 # the loop is the inner shell's
wrong=$(git ls-files -z '*.h' '*.cpp' |
  xargs -0 -r -n 32 -P "$(nproc)" sh -c 'for f; do "$0" --style=file "$f" | cmp -s - "$f" || printf "%s\n" "$f"; done' \
    "$format" | sort)
if [ -n "$wrong" ]; then
  while IFS= read -r file; do
    "$format" --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - || true
  done <<<"$wrong"
  echo "format-check: the files above differ from .clang-format; run $format -i on them" >&2
  exit 1
fi
"$root/scripts/include-order.sh"
"$root/scripts/wirecasts.sh"
