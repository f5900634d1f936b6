#!/usr/bin/env bash
# Builds the client in Release with its benchmarks into build-bench/ and runs
# every benchmark program the build made there (one per source in bench/),
# then prints one table of their figures with this machine's core count.
# Under an X server of its own (Xvfb) when one is installed, so that the
# client's figures are those of a real display; headless otherwise.
# Not part of the test command: the figures depend on the machine and its load.
# BENCH_JOBS=n limits the build to n jobs (on a machine others share).
set -euo pipefail
started=$(date +%s)
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" "$root/scripts/bench-packages.txt"
build="$root/build-bench"
# Each source on its own (no unity build): the figures are those of the code
# as the program is built, and a missing include shows here too.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON -DORVANE_SANITIZE=OFF \
  -DCMAKE_UNITY_BUILD=OFF
cmake --build "$build" --target bench/all ${BENCH_JOBS:+-j "$BENCH_JOBS"}
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
# The machine's load as the run starts (the table prints it beside the load at
# its end), and when the script and the benchmarks started (the table prints
# how long the run took).
cat /proc/loadavg > "$results/load-start.txt"
echo "$started $(date +%s)" > "$results/time-start.txt"

xvfb=""
if command -v Xvfb > /dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp > "$results/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
    break
  done
fi
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; true' EXIT
[ -n "$xvfb" ] || echo "Xvfb is not installed: the client runs headless (offscreen)"

for program in $(find "$build/bench" -maxdepth 1 -type f -executable | sort); do
  name=$(basename "$program")
  echo "== $name"
  "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json 2>&1 | tee "$results/$name.txt" ||
    echo "$name ended with an error"
done
python3 "$root/scripts/benchtable.py" "$results"/*.json | tee "$results/table.txt"
