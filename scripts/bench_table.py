#!/usr/bin/env python3
"""Prints the benchmarks' results side by side: native, and the web build's
under node when given, with the ratio of the two and each one's ratio to its
floor (x_floor). Then the figures the goals are set for.

usage: bench_table.py NATIVE_RESULTS_DIR [WEB_RESULTS_DIR]
Each directory holds Google Benchmark JSON files (--benchmark_out)."""
import json
import pathlib
import sys

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# Figure, benchmark, counter, goal (at most).
GOALS = [
    ("main screen / clearing the framebuffer", "BM_drawMainScreen", "x_floor", 3.0),
    ("FLI decoding / copying the same frames", "BM_DecodeFli", "x_floor", 1.2),
    ("library count / memchr floor", "BM_countLibraryRecords/10000", "x_floor", 10.0),
    ("library list / memchr floor", "BM_drawLibraryList/10000", "x_floor", 10.0),
    ("library open last / memchr floor", "BM_openLastRecord/10000", "x_floor", 10.0),
    ("library delete middle / memchr floor", "BM_deleteMiddleRecord/10000", "x_floor", 10.0),
    ("library delete middle / durable write floor", "BM_deleteMiddleRecord/10000", "x_write_floor", None),
    ("100,000 records: count / read floor", "BM_countLibraryRecords/100000", "x_read_floor", 2.0),
    ("100,000 records: open last / read floor", "BM_openLastRecord/100000", "x_read_floor", 2.0),
    ("100,000 records: delete / durable write floor", "BM_deleteMiddleRecord/100000", "x_write_floor", 2.0),
]
MEMORY = ("peak resident memory at the main screen, MB", "BM_residentMemoryAtMainScreen", "peak_rss_kB", 8.0)
# The program's peak while it deletes a record of the large library, against
# the file's size and a few MB.
DELETE_MEMORY = ("100,000 records: delete's peak memory, MB", "BM_deleteMiddleRecord/100000", 4.0)
# The solver on the web against natively, both in the program's Extended;
# and beside the compiler's long double (the x87's natively, IEEE binary128
# in software on the web). Figure, benchmark, goal for web / native, goal
# for Extended / the x87 natively.
SOLVES = [
    ("solver, worked example", "BM_WorkedExample", 3.0, None),
    ("solver, all 150 iterations", "BM_FullIterationLimit", None, None),
    ("solver, 300-inch shaft", "BM_ThreeHundredInchShaft", None, None),
    ("solver, every slice rounds", "BM_EverySliceRounds", None, 1.2),
]


class BrokenResults(Exception):
    pass


def load(directory):
    results = {}
    if directory is None:
        return results
    for path in sorted(pathlib.Path(directory).glob("*.json")):
        text = path.read_text()
        # A benchmark program whose filter matched nothing leaves its file empty.
        if not text.strip():
            continue
        try:
            runs = json.loads(text).get("benchmarks", [])
        except (ValueError, AttributeError) as error:
            raise BrokenResults("%s: not a benchmark result file (%s)" % (path, error))
        for run in runs:
            if run.get("run_type", "iteration") != "iteration":
                continue
            name = run["name"].split("/iterations:")[0].replace("/real_time", "")
            results[name] = run
    return results


def nanos(run):
    return run["real_time"] * TO_NS[run.get("time_unit", "ns")]


def shown(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        native = load(argv[1])
        web = load(argv[2] if len(argv) == 3 else None)
    except BrokenResults as error:
        print("bench_table: %s" % error, file=sys.stderr)
        return 1
    names = list(native) + [n for n in web if n not in native]
    if not names:
        print("no benchmark ran")
        return 0
    width = max([len(n) for n in names] + [9])
    header = "%-*s %12s" % (width, "benchmark", "native")
    if web:
        header += " %12s %10s" % ("web", "web/native")
    header += " %10s" % "x_floor"
    if web:
        header += " %10s" % "web x_floor"
    print(header)
    print("-" * len(header))
    for name in names:
        n, w = native.get(name), web.get(name)
        line = "%-*s %12s" % (width, name, shown(nanos(n)) if n else "-")
        if web:
            line += " %12s" % (shown(nanos(w)) if w else "-")
            line += " %10s" % ("%.2f" % (nanos(w) / nanos(n)) if n and w and nanos(n) > 0 else "-")
        line += " %10s" % ("%.2f" % n["x_floor"] if n and "x_floor" in n else "")
        if web:
            line += " %10s" % ("%.2f" % w["x_floor"] if w and "x_floor" in w else "")
        print(line)

    print()
    print("%-46s %8s %8s %8s" % ("figure", "native", "web", "goal"))
    for figure, name, counter, goal in GOALS:
        values = []
        for results in (native, web):
            run = results.get(name)
            values.append("%.2fx" % run[counter] if run and counter in run else "-")
        print("%-46s %8s %8s %8s" % (figure, values[0], values[1], "<= %gx" % goal if goal else ""))
    figure, name, counter, goal = MEMORY
    run = native.get(name)
    value = "%.1f" % (run[counter] / 1024) if run and counter in run else "-"
    print("%-46s %8s %8s %8s" % (figure, value, "", "<= %g" % goal))
    figure, name, spare = DELETE_MEMORY
    run = native.get(name)
    if run and "peak_rss_kB" in run and "file_kB" in run:
        print("%-46s %8.1f %8s %8s" % (figure, run["peak_rss_kB"] / 1024, "",
                                       "<= %.1f" % (run["file_kB"] / 1024 + spare)))

    print()
    print("%-30s %10s %10s %10s %8s %14s %14s %8s %8s" % ("figure", "native", "web", "web/native", "goal",
                                                        "x87 (native)", "binary128 (web)", "/x87", "goal"))
    for figure, name, goal, x87_goal in SOLVES:
        times = [nanos(results[key]) if key in results else None
                 for results in (native, web) for key in (name, name + "LongDouble")]
        ours_native, wide_native, ours_web, wide_web = times
        ratio = "%.2fx" % (ours_web / ours_native) if ours_native and ours_web else "-"
        x87_ratio = "%.2fx" % (ours_native / wide_native) if ours_native and wide_native else "-"
        print("%-30s %10s %10s %10s %8s %14s %14s %8s %8s" % (
            figure, shown(ours_native) if ours_native else "-", shown(ours_web) if ours_web else "-", ratio,
            "<= %gx" % goal if goal else "", shown(wide_native) if wide_native else "-",
            shown(wide_web) if wide_web else "-", x87_ratio, "<= %gx" % x87_goal if x87_goal else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
