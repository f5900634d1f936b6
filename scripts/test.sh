#!/usr/bin/env bash
# Checks the layout of every C++ file, builds everything from scratch under
# the sanitizers with GCC and runs every test, then builds it again with clang
# and runs the tests there too, all but the end-to-end runs of the whole
# program, which the sanitized pass has already played. Both builds treat a
# compiler warning as an error.
#
# ORVANE_JOBS sets the number of parallel build and test jobs (default: every
# core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ORVANE_JOBS:-$(nproc)}
"$root/scripts/deps.sh"
# The layout of the files, before the long builds.
"$root/scripts/format-check.sh"

# The desktop entry and the AppStream metadata, checked by their own tools.
desktop-file-validate "$root/packaging/orvane.desktop"
appstreamcli validate --no-net "$root/packaging/org.orvane.orvane.metainfo.xml"

# lld links the many test programs (each with the sanitizers' runtime and Qt)
# in a fraction of the time the default linker takes.
lld=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)

# Both builds compile the sources of a folder in batches (one unit of up to 16
# files), which reads the Qt and GoogleTest headers once a batch instead of
# once a file: on a small machine that halves the time of a build.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
# A warning of either compiler fails the build.
strict=(-DORVANE_WERROR=ON)
build_tree() {
  local dir=$1
  if ! cmake --build "$dir" -j "$jobs"; then
    # Two files of one folder that define the same file-local name clash in a
    # batch. The tree is then built file by file, which tells such a clash from
    # a real fault (and costs the time of a whole build more): rename the name
    # in one of the files the errors above show.
    echo "test.sh: the batched build failed; building file by file" >&2
    cmake -S "$root" -B "$dir" -DCMAKE_UNITY_BUILD=OFF
    cmake --build "$dir" -j "$jobs"
    echo "test.sh: WARNING: only the file-by-file build passed: rename the clashing file-local names" >&2
  fi
}

build="$root/build-test"
rm -rf "$build"
# Line tables are all the sanitizers' reports need, and full debug information
# makes the build and above all its links slower on a small machine.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_TESTS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 "${unity[@]}" "${lld[@]}" "${strict[@]}"
build_tree "$build"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# The secret store's key of the test runs, apart from the user's own.
export XDG_CONFIG_HOME="$build/test-config"
# A test whose program folder is not writable gets a per-user folder of the
# build's, never the user's own.
export XDG_DATA_HOME="$build/test-data"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)

# The same tree with clang, plain (no sanitizers, no debug information, so it
# stays cheap): it must build, and its tests, the fuzz corpora among them,
# pass as well; the end-to-end runs are left to the sanitized pass.
clang_build="$root/build-test-clang"
rm -rf "$clang_build"
CC=clang CXX=clang++ cmake -S "$root" -B "$clang_build" -G Ninja -DORVANE_TESTS=ON "${unity[@]}" "${lld[@]}" \
  "${strict[@]}"
build_tree "$clang_build"
cd "$clang_build"
ctest --output-on-failure -j "$jobs" --timeout 300 -LE "end-to-end|long-play"
