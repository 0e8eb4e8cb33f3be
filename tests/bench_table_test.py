#!/usr/bin/env python3
"""The benchmark table over result folders as scripts/bench.sh leaves them:
a benchmark program that a filter leaves with nothing to run writes an empty
result file, which the table skips, showing what did run.

usage: bench_table_test.py [BENCHMARK_PROGRAM]
With a Google Benchmark program, its own output for a filter that matches
nothing is one of the files."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TABLE = os.path.join(ROOT, "scripts", "bench_table.py")
PROGRAM = None


def result(name, nanos, **counters):
    run = {"name": name, "run_type": "iteration", "iterations": 10, "real_time": nanos, "cpu_time": nanos,
           "time_unit": "ns"}
    run.update(counters)
    return {"context": {}, "benchmarks": [run]}


class BenchTable(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="fletchwise-bench-table-")
        self.native = os.path.join(self.tmp, "native")
        self.web = os.path.join(self.tmp, "web")
        os.makedirs(self.native)
        os.makedirs(self.web)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, folder, name, text):
        with open(os.path.join(folder, name), "w") as out:
            out.write(text)

    def empty_result(self, folder, name):
        """What a benchmark program writes when its filter matches nothing."""
        path = os.path.join(folder, name)
        if PROGRAM:
            run = subprocess.run([PROGRAM, "--benchmark_filter=NoBenchmarkIsNamedSo", "--benchmark_out=" + path,
                                  "--benchmark_out_format=json"], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
        else:
            self.write(folder, name, "")
        self.assertEqual(os.path.getsize(path), 0)

    def table(self, *folders):
        return subprocess.run([sys.executable, TABLE] + list(folders), capture_output=True, text=True)

    def test_a_program_that_ran_nothing_is_skipped(self):
        self.empty_result(self.native, "bench_solver.json")
        self.write(self.native, "bench_startup.json",
                   json.dumps(result("BM_residentMemoryAtMainScreen", 2.5e6, peak_rss_kB=4096.0)))
        self.empty_result(self.web, "bench_solver.json")
        self.write(self.web, "bench_fli.json", "\n")
        self.write(self.web, "bench_graphics.json", json.dumps(result("BM_drawMainScreen", 1500.0, x_floor=2.0)))
        run = self.table(self.native, self.web)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        rows = [line.split() for line in run.stdout.splitlines()]
        self.assertIn(["BM_residentMemoryAtMainScreen", "2.5", "ms", "-", "-"], rows)
        self.assertIn(["BM_drawMainScreen", "-", "1.5", "us", "-", "2.00"], rows)
        self.assertIn(["main", "screen", "/", "clearing", "the", "framebuffer", "-", "2.00x", "<=", "3x"], rows)
        self.assertIn(["peak", "resident", "memory", "at", "the", "main", "screen,", "MB", "4.0", "<=", "8"], rows)

    def test_nothing_ran_anywhere(self):
        self.empty_result(self.native, "bench_solver.json")
        run = self.table(self.native)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("no benchmark ran", run.stdout)

    def test_a_broken_file_is_named(self):
        self.write(self.native, "bench_fli.json", '{"benchmarks": [')
        run = self.table(self.native)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("bench_fli.json", run.stderr)
        self.assertNotIn("Traceback", run.stderr)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        PROGRAM = sys.argv.pop(1)
    unittest.main()
