#!/usr/bin/env bash
# Builds everything with clang under ThreadSanitizer into build-tsan/ and runs
# every test there, the end-to-end runs and the long play among them. A race
# between two threads, or a lock order that can deadlock, fails the test that
# met it; each report is kept in build-tsan/tsan-logs/ and the run ends with
# their count. Qt and the system libraries under it are not built with the
# tool: what it cannot see of their own internals is named in tests/tsan.supp,
# which names none of our code.
#
#   ./scripts/tsan.sh                every test
#   ./scripts/tsan.sh -R NetClient   the tests ctest selects (any ctest options)
#
# The tree is built on from where the last run left it; delete build-tsan/ for
# a build from scratch. ORVANE_JOBS sets the number of parallel build and test
# jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVANE_JOBS:-$(nproc)}
"$root/scripts/deps.sh"

build="$root/build-tsan"
# -O1 keeps the run of the whole suite within reach (the tool makes code some
# five to fifteen times slower); line tables are all its reports need.
flags="-fsanitize=thread -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_TESTS=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fuse-ld=lld -fsanitize=thread" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fuse-ld=lld -fsanitize=thread" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > /dev/null
cmake --build "$build" -j "$jobs"

logs="$build/tsan-logs"
rm -rf "$logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$build/test-config" XDG_DATA_HOME="$build/test-data"
# ignore_noninstrumented_modules=1: what Qt, SDL, glib and the C++ library's
# own compiled code do through the functions the tool intercepts (memcpy,
# free, ...) is not taken for accesses, as their plain reads and writes are
# not seen either; their locking through pthread still counts. Every access of
# our code, to our data or to theirs, is checked.
# die_after_fork=0: the tests that kill the client play it in a fork of the
# test process (TestSupport::ChildRun), which goes on with threads of its own.
# Every process writes its reports to a file of its own (report.<pid>); one
# with a report exits with 66, which fails its test.
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:ignore_noninstrumented_modules=1:die_after_fork=0:history_size=4:second_deadlock_stack=1:log_path=$logs/report"
status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 "$@") || status=$?

count=0
for log in "$logs"/report.*; do
  [ -e "$log" ] || continue
  n=$(grep -c '^WARNING: ThreadSanitizer:' "$log" || true)
  [ "$n" -gt 0 ] || continue
  count=$((count + n))
  echo "--- $log"
  grep -E '^(WARNING: ThreadSanitizer:|SUMMARY: ThreadSanitizer:)' "$log" | head -20
done
echo "tsan.sh: $count reports (kept in $logs)"
[ "$count" -eq 0 ] || status=1
exit "$status"
