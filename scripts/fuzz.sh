#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (float-to-integer overflow included) into
# build-fuzz/, then runs each target for a while: 60 seconds, or the number of
# seconds given as the first argument. A target starts from a copy of its
# checked-in corpus in build-fuzz/fuzz-runs/<name>/, so the corpus in the tree
# does not grow; a finding stays there (crash-*, with the target's log) and
# ends the run with an error. Not part of the test command, which replays the
# checked-in corpora in every build.
#   ./scripts/fuzz.sh            every target, a minute each
#   ./scripts/fuzz.sh 600 ini    one target, ten minutes
#   ./scripts/fuzz.sh 600 session_dispatch   the dispatcher's grammar of
#                                server messages; its figures (messages fed,
#                                kinds reached) in fuzz-runs/session_dispatch/figures
# FUZZ_BUILD_JOBS sets the build's parallel jobs (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$root/scripts/deps.sh"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    name=${name#fuzz_}
    case "$name" in *seeds) continue ;; esac
    targets+=("$name")
  done
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
failed=()
for name in "${targets[@]}"; do
  run="$build/fuzz-runs/$name"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  [ -d "$root/tests/fuzz/corpus/$name" ] && cp "$root/tests/fuzz/corpus/$name"/* "$run/corpus/" 2> /dev/null || true
  # A target that counts what it fed (the dispatcher: messages, kinds reached)
  # writes its figures there.
  if (cd "$run" && ORVANE_FUZZ_STATS="$run/figures" "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
    -rss_limit_mb=4096 corpus > log 2>&1); then
    printf '%-20s clean  %s\n' "$name" "$(grep -E '^#[0-9]+.*DONE' "$run/log" | tail -1 | cut -c1-60)"
    [ -f "$run/figures" ] && sed -n '1,5p' "$run/figures" | paste -sd' ' | sed 's/^/                     /'
  else
    printf '%-20s FAILED (see %s)\n' "$name" "$run"
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz.sh: findings in: ${failed[*]}" >&2; exit 1; }
