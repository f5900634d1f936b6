#!/usr/bin/env bash
# Checks that every block of #include lines in the tracked C++ files is sorted
# as .clang-format sorts it (SortIncludes with the blocks kept as they are):
# within a block the unit's own header first, then <...> headers, then "..."
# headers, each in byte order, and none twice. Prints each file that is not,
# with its first line out of order, and fails.
#   --fix   sorts those files' include blocks with clang-format-14 instead
#           (only the #include lines are touched) and then checks again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
unsorted() {
  # shellcheck disable=SC2016 # the program is awk's
  git ls-files -z '*.h' '*.cpp' | xargs -0 env LC_ALL=C awk '
    FNR == 1 {
      if (bad != "") print bad
      bad = ""; prev = ""; first = 1; off = 0
      n = split(FILENAME, parts, "/"); stem = parts[n]
      source = stem ~ /\.(c|cc|cpp|cxx)$/
      sub(/\.[^.]*$/, "", stem)
    }
    bad != "" { next }
    /^[ \t]*\/\/ clang-format off/ { off = 1 }
    /^[ \t]*\/\/ clang-format on/ { off = 0 }
    !off && /^[ \t]*#[ \t]*include/ {
      if (!match($0, /["<][^">]*[">]/)) next
      name = substr($0, RSTART, RLENGTH)
      rank = substr(name, 1, 1) == "<" ? 1 : 2
      # Only the first block may hold the own header of the unit.
      if (rank == 2 && source && first) {
        header = substr(name, 2, length(name) - 2)
        k = split(header, pieces, "/"); header = pieces[k]
        sub(/\.[^.]*$/, "", header)
        if (stem == header || stem ~ ("^" header "[-_](test|unittest)$")) { rank = 0; first = 0 }
      }
      key = rank " " name
      if (prev != "" && !(prev < key)) bad = FILENAME ":" FNR ": " $0
      prev = key
      next
    }
    { if (prev != "") first = 0; prev = "" }
    END { if (bad != "") print bad }'
}
if [ "${1:-}" = --fix ]; then
  format=$(command -v clang-format-14 || command -v clang-format || true)
  if [ -z "$format" ]; then
    echo "include-order: clang-format-14 is missing (scripts/deps.sh installs it)" >&2
    exit 1
  fi
  unsorted | cut -d: -f1 | while IFS= read -r file; do
    lines=$(awk '/^[ \t]*#[ \t]*include/ { if (!start) start = NR; end = NR; next }
                 { if (start) printf "--lines=%d:%d ", start, end; start = 0 }
                 END { if (start) printf "--lines=%d:%d ", start, end }' "$file")
    # shellcheck disable=SC2086
    "$format" -style=file -i $lines "$file"
  done
fi
wrong=$(unsorted)
if [ -n "$wrong" ]; then
  printf '%s\n' "$wrong"
  echo "include-order: the includes above are not sorted; scripts/include-order.sh --fix sorts them" >&2
  exit 1
fi
