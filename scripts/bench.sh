#!/usr/bin/env bash
# Builds the client in Release with its benchmarks into build-bench/ and runs
# every benchmark program the build made there (one per source in bench/),
# then prints one table of their figures with this machine's core count.
# Under an X server of its own (Xvfb, on a display it finds free) when one is
# installed, so that the client's figures are those of a real display;
# drawn offscreen otherwise, which the table then says.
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

# The X server: Xvfb picks a display no other server holds (-displayfd)
# and says which once it accepts clients. Where none runs, the windows are
# drawn offscreen and the idle figures lack the X server's share: the table
# says which it was.
xvfb=""
display_note="no X server (Xvfb is not installed): the windows are drawn offscreen (QT_QPA_PLATFORM=offscreen) and the idle figures have no X server's share"
if command -v Xvfb > /dev/null; then
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1600x1000x24 -nolisten tcp > "$results/xvfb.log" 2>&1 &
  xvfb=$!
  display=""
  read -r -t 30 -u "$displayfd" display || true
  exec {displayfd}>&-
  if [ -n "$display" ] && kill -0 "$xvfb" 2> /dev/null; then
    # The idle figures count this server's share by its process.
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb ORVANE_XSERVER_PID="$xvfb"
    display_note="an X server of its own (Xvfb on display :$display): the windows are shown and flushed as on a desktop, and the idle figures count the X server's share"
  else
    kill "$xvfb" 2> /dev/null || true
    xvfb=""
    display_note="no X server (Xvfb did not start: $(tail -n 1 "$results/xvfb.log" 2> /dev/null)): the windows are drawn offscreen (QT_QPA_PLATFORM=offscreen) and the idle figures have no X server's share"
    export QT_QPA_PLATFORM=offscreen
    unset DISPLAY
  fi
else
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
fi
trap '[ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null; true' EXIT
echo "$display_note" > "$results/display.txt"
echo "The benchmarks run on $display_note"

for program in $(find "$build/bench" -maxdepth 1 -type f -executable | sort); do
  name=$(basename "$program")
  echo "== $name"
  "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json 2>&1 | tee "$results/$name.txt" ||
    echo "$name ended with an error"
done
python3 "$root/scripts/benchtable.py" "$results"/*.json | tee "$results/table.txt"
