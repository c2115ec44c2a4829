#!/usr/bin/env python3
"""Prints the shape table from foilsmith_benchmark's JSON output.

For every input shape and size: processor time per input byte (the median
of the repetitions when there are several). Two checks per shape:
  growth   the 16 MB figure per byte over the 1 MB figure; at most 1.2,
           since the time must be linear in the input;
  typical  the shape's figure over the typical outline's at the same size,
           the worst size counts; at most 3.
Processor time rather than wall time: the machine is shared, and a wait for
another process is no cost of the conversion.

    shape_table.py RESULTS.json
"""
import json
import re
import sys

MAX_GROWTH = 1.2
MAX_VS_TYPICAL = 3.0
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def read_figures(path):
    """{shape: {megabytes: ns per byte}} from a benchmark JSON file."""
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    has_median = any(r.get("aggregate_name") == "median" for r in runs)
    figures = {}
    order = {}
    for r in runs:
        if has_median and r.get("aggregate_name") != "median":
            continue
        if not has_median and r.get("run_type") == "aggregate":
            continue
        m = re.fullmatch(r"Convert/([a-z0-9_]+)/(\d+)MB", r["run_name"])
        if not m:
            continue
        ns = r["cpu_time"] * UNIT_NS[r["time_unit"]]
        order.setdefault(m.group(1), r.get("family_index", len(order)))
        figures.setdefault(m.group(1), {})[int(m.group(2))] = ns / r["input_bytes"]
    # In the order the shapes were registered, whatever order they ran in.
    return {shape: figures[shape] for shape in sorted(figures, key=order.get)}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    figures = read_figures(sys.argv[1])
    if "typical" not in figures:
        sys.exit("no typical outline in " + sys.argv[1])
    sizes = sorted(figures["typical"])
    typical = figures["typical"]
    head = "%-20s" % "shape" + "".join("%10s" % ("%d MB" % s) for s in sizes)
    print("Processor time per input byte (ns), median of the repetitions\n")
    print(head + "%10s %-4s%12s %-4s" % ("growth", "", "vs typical", ""))
    failures = 0
    for shape, by_size in figures.items():
        row = "%-20s" % shape
        row += "".join("%10.2f" % by_size[s] if s in by_size else "%10s" % "-" for s in sizes)
        growth = by_size[sizes[-1]] / by_size[sizes[0]]
        worst = max(by_size[s] / typical[s] for s in sizes if s in by_size)
        ok_growth = growth <= MAX_GROWTH
        ok_typical = worst <= MAX_VS_TYPICAL
        failures += (not ok_growth) + (not ok_typical)
        row += "%10.2f %-4s%12.2f %-4s" % (growth, "ok" if ok_growth else "FAIL",
                                           worst, "ok" if ok_typical else "FAIL")
        print(row)
    print("\ngrowth = %d MB figure / %d MB figure (at most %.1f); "
          "vs typical = worst size's figure / typical outline's (at most %.0f)"
          % (sizes[-1], sizes[0], MAX_GROWTH, MAX_VS_TYPICAL))
    print("all checks hold" if failures == 0 else "%d check(s) fail" % failures)


if __name__ == "__main__":
    main()
