#!/usr/bin/env python3
"""Prints the figures of Google Benchmark JSON files as one table.

One row per benchmark: the program, the benchmark, its time per iteration in
milliseconds, its counters, and, for the figures the client has a goal for,
the goal and whether this run meets it.
"""
import json
import os
import re
import sys
import time

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def ratio_goal(other, factor):
    """Within factor times the time of another row of the same program."""
    def check(row, rows):
        ref = rows.get((row["program"], other))
        if ref is None:
            return f"<= {factor} x {other}", None
        return f"<= {factor} x {other}", row["ms"] <= factor * ref["ms"]
    return check


def at_most(limit, counter):
    def check(row, rows):
        value = row["counters"].get(counter)
        return f"{counter} <= {limit:g}", None if value is None else value <= limit
    return check


def below(limit, counter=None):
    def check(row, rows):
        value = row["ms"] if counter is None else row["counters"].get(counter)
        name = "ms" if counter is None else counter
        return f"{name} < {limit:g}", None if value is None else value < limit
    return check


def within_counter(counter):
    def check(row, rows):
        limit = row["counters"].get(counter)
        return f"ms <= {counter}", None if limit is None else row["ms"] <= limit
    return check


def counter_ratio(other, counter, factor):
    """A counter within factor times the same counter of another row of the program."""
    def check(row, rows):
        ref = rows.get((row["program"], other))
        value = row["counters"].get(counter)
        goal = f"{counter} <= {factor} x {other}"
        if ref is None or value is None or ref["counters"].get(counter) is None:
            return goal, None
        return goal, value <= factor * ref["counters"][counter]
    return check


def per_object(other, factor):
    """Time per object within factor times another row's (a time that grows linearly)."""
    def check(row, rows):
        ref = rows.get((row["program"], other))
        goal = f"ms/object <= {factor} x {other}'s"
        n, m = row["counters"].get("objects"), ref and ref["counters"].get("objects")
        if ref is None or not n or not m or ref["error"]:
            return goal, None
        return goal, row["ms"] / n <= factor * ref["ms"] / m
    return check


def old_goal(limit, measured):
    """A limit set when the benchmark timed less than it does now: shown beside
    the figure for comparison, not judged (the figures are not comparable)."""
    def check(row, rows):
        return f"old: ms < {limit:g} ({measured})", None
    return check


GOALS = [
    # The login is timed from Register to the painted map; its goal is that it
    # grows linearly (below). These limits were set when it ran from the race
    # wizard's Finish to a queued repaint.
    ("e2e_bench", r"BM_FirstLogin/10000", old_goal(300, "Finish to a queued repaint")),
    ("e2e_bench", r"BM_FirstLogin/50000", old_goal(500, "Finish to a queued repaint")),
    # The largest galaxy the protocol carries: the login grows linearly.
    ("e2e_bench", r"BM_FirstLogin/(1[5-9]|[2-9][0-9])[0-9]{4}", per_object("BM_FirstLogin/50000", 1.25)),
    ("e2e_bench", r"BM_SlowLinkLogin/.*", within_counter("goal_ms")),
    # The demo galaxy with its moving fleets, and with nothing moving (client
    # and X server together for both it and its floor).
    ("e2e_bench", r"BM_IdleCpu/600/[1-9][0-9]*", below(0.5, "idle_cpu_pct")),
    ("e2e_bench", r"BM_IdleCpuPairs/600", at_most(1.3, "ratio")),
    ("e2e_bench", r"BM_CommandArea/.*", below(16)),
    ("starmap_bench", r"BM_WholeGalaxy/150000", below(40)),
    ("starmap_bench", r"BM_ScrollStep/[0-9]+/(150000|179000)", below(16)),
    ("starmap_bench", r"BM_HomeRedraw/[0-9]+/179000", below(50)),
    ("tables_bench", r"BM_OpenView/.*", below(200)),
    # Set when the applied login held debris messages only; it now holds every
    # kind of message in a login's proportions, with no goal of its own.
    ("session_bench", r"BM_DecodeAndApply", old_goal(250, "debris messages only")),
]

# The goals of one run, each over the rows of GOALS that judge it: met when
# every row that could be judged meets its goal.
SUMMARY = [
    ("every table view opens 20,000 rows in under 200 ms", "tables_bench", r"BM_OpenView/.*", None),
    ("a scroll step at the home planet at every zoom under 16 ms at 150,000 objects", "starmap_bench",
     r"BM_ScrollStep/[0-9]+/150000", None),
    ("a scroll step at the home planet at every zoom under 16 ms at the largest galaxy (179,000)", "starmap_bench",
     r"BM_ScrollStep/[0-9]+/179000", None),
    ("a full redraw of the home view at every zoom under 50 ms at the largest galaxy (179,000)", "starmap_bench",
     r"BM_HomeRedraw/[0-9]+/179000", None),
    ("the command area shown or hidden (Ctrl+S) in under 16 ms at any size", "e2e_bench", r"BM_CommandArea/.*",
     None),
    ("the whole galaxy at the widest zoom painted in under 40 ms at 150,000", "starmap_bench",
     r"BM_WholeGalaxy/150000", None),
    ("login to the painted map grows linearly up to the largest galaxy the protocol carries", "e2e_bench",
     r"BM_FirstLogin/(1[5-9]|[2-9][0-9])[0-9]{4}", None),
    ("the idle client within 1.3 x the bare window (client and X server each, median of three pairs)", "e2e_bench",
     r"BM_IdleCpuPairs/600", "ratio"),
]

SKIP_COUNTERS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                 "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                 "bytes_per_second", "items_per_second", "label", "error_occurred", "error_message",
                 "aggregate_name", "aggregate_unit", "manual_time"}


def main(paths):
    rows = {}
    order = []
    cpus = None
    for path in paths:
        program = os.path.splitext(os.path.basename(path))[0]
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{program}: no results ({e})")
            continue
        cpus = cpus or data.get("context", {}).get("num_cpus")
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            name = b["name"].replace("/manual_time", "").replace("/iterations:1", "")
            row = {"program": program, "name": name, "error": b.get("error_message") if b.get("error_occurred") else None,
                   "ms": b.get("real_time", 0) * TO_MS.get(b.get("time_unit", "ns"), 1e-6),
                   "cpu": b.get("cpu_time", 0) * TO_MS.get(b.get("time_unit", "ns"), 1e-6),
                   "counters": {k: v for k, v in b.items() if k not in SKIP_COUNTERS and isinstance(v, (int, float))}}
            if "bytes_per_second" in b:
                row["counters"]["MB/s"] = b["bytes_per_second"] / 1048576.0
            rows[(program, name)] = row
            order.append((program, name))
    load = " ".join(f"{x:.1f}" for x in os.getloadavg())
    start = ""
    folder = os.path.dirname(paths[0]) if paths else ""
    try:
        with open(os.path.join(folder, "load-start.txt")) as f:
            start = " ".join(f.read().split()[:3])
    except OSError:
        pass
    took = ""
    try:
        with open(os.path.join(folder, "time-start.txt")) as f:
            began, benchmarks = (int(x) for x in f.read().split()[:2])
        now = time.time()
        took = (f"; the run took {(now - began) / 60:.1f} min "
                f"({(now - benchmarks) / 60:.1f} min of benchmarks after {(benchmarks - began) / 60:.1f} min of build)")
    except (OSError, ValueError):
        pass
    at_start = f" (at the start {start})" if start else ""
    try:
        with open(os.path.join(folder, "display.txt")) as f:
            print(f"The windows were shown on {f.read().strip()}.")
    except OSError:
        pass
    print(f"Benchmarks on {os.cpu_count() or cpus} cores ({cpus} seen by the benchmark library); "
          f"load average now {load}{at_start}: a load above the core count slows every figure{took}")
    # ms: the wall-clock time of one iteration, which the goals are about
    # (the time of a manually timed benchmark is what it measured itself);
    # cpu ms: the benchmark process's own processor time (a manually timed
    # benchmark's work runs in other processes).
    header = ("program", "benchmark", "ms", "cpu ms", "goal", "met", "counters")
    lines = []
    for key in order:
        row = rows[key]
        goal, met = "", ""
        for program, pattern, check in GOALS:
            if program == row["program"] and re.fullmatch(pattern, row["name"]):
                goal, ok = check(row, rows)
                met = "-" if ok is None or row["error"] else ("yes" if ok else "NO")
                break
        counters = " ".join(f"{k}={v:.4g}" for k, v in sorted(row["counters"].items()))
        ms = "skipped" if row["error"] else f"{row['ms']:.3f}"
        cpu = "" if row["error"] else f"{row['cpu']:.3f}"
        if row["error"]:
            counters = row["error"]
        lines.append((row["program"], row["name"], ms, cpu, goal, met, counters))
    widths = [max(len(h), *(len(l[i]) for l in lines)) if lines else len(h) for i, h in enumerate(header)]
    fmt = "  ".join(f"{{:<{w}}}" for w in widths[:-1]) + "  {}"
    print(fmt.format(*header))
    print(fmt.format(*("-" * w for w in widths[:-1]), "-" * len(header[-1])))
    for line in lines:
        print(fmt.format(*line))
    print()
    print("Goals:")
    for text, program, pattern, counter in SUMMARY:
        judged = []
        for key in order:
            row = rows[key]
            if row["program"] != program or not re.fullmatch(pattern, row["name"]) or row["error"]:
                continue
            for p, goal_pattern, check in GOALS:
                if p == program and re.fullmatch(goal_pattern, row["name"]):
                    ok = check(row, rows)[1]
                    if ok is not None:
                        judged.append((ok, row))
                    break
        if not judged:
            print(f"  -    {text}: not measured in this run")
            continue
        failed = [row["name"] for ok, row in judged if not ok]
        worst = max(judged, key=lambda j: j[1]["counters"].get(counter, 0) if counter else j[1]["ms"])[1]
        figure = (f"{counter}={worst['counters'].get(counter, 0):.3g}" if counter else f"{worst['ms']:.1f} ms")
        state = "met" if not failed else "not met"
        print(f"  {'yes ' if not failed else 'NO  '} {text}: met by {len(judged) - len(failed)} of {len(judged)}"
              f" (the highest: {worst['name']} {figure})" + (f"; not met: {', '.join(failed)}" if failed else ""))


if __name__ == "__main__":
    main(sys.argv[1:])
