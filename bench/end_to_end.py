#!/usr/bin/env python3
"""Converts one outline with the real program and copies it with the
baseline, a C program (getline and fwrite, with an fflush after every
line), alternating, and prints the median ratio conversion/baseline, which
the goal holds to. The same copier, told where frames begin, also writes
once a frame, as the converter does; the ratio against that copy is
printed beside it, for the lab notes.

Each round runs the three once, in an order that turns every round (so
that none always finds the file cache warmed by another), each under
/usr/bin/time -v for its peak resident memory. The ratio of a round compares
runs made seconds apart on the same file; the median of the rounds
leaves out the rounds that another process on the machine disturbed.

    end_to_end.py FOILSMITH BASELINE OUTLINE ROUNDS
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_RATIO = 1.3
# The start of a title paragraph's line in the typical outline: told it,
# the copier writes what comes before each such line in one call, as the
# converter writes each frame.
FRAME_LINE_START = "\\pard\\plain \\s1 "
GOAL_RSS_MB = 8


def timed(command, cwd, stdin_text, stdout_path):
    """Runs `command`; returns (wall s, processor s, peak RSS in kB)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report, \
            open(stdout_path, "wb") as out:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-v", "-o", report.name] + command,
                              cwd=cwd, input=stdin_text.encode(), stdout=out)
        wall = time.perf_counter() - start
        text = report.read()
    if done.returncode != 0:
        sys.exit("%s failed with status %d" % (command[0], done.returncode))

    def field(label):
        return float(re.search(re.escape(label) + r":\s*([\d.]+)", text).group(1))

    cpu = field("User time (seconds)") + field("System time (seconds)")
    return wall, cpu, int(field("Maximum resident set size (kbytes)"))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    foilsmith, baseline, outline, rounds = sys.argv[1:4] + [int(sys.argv[4])]
    outline = os.path.abspath(outline)
    work = os.path.dirname(outline)
    name = os.path.basename(outline)
    megabytes = os.path.getsize(outline) / 2**20
    converted = os.path.join(work, name.rsplit(".", 1)[0] + "B.tex")
    copied = os.path.join(work, "baseline-copy.txt")

    def convert():
        return timed([foilsmith], work, name + "\n", os.path.join(work, "console.txt"))

    def copy():
        return timed([baseline, outline, copied], work, "", os.devnull)

    def copy_frames():
        return timed([baseline, outline, copied, FRAME_LINE_START], work, "", os.devnull)

    # All run on one processor, the last this script may use (the first
    # tends to take the machine's interrupts), so that a round compares
    # them under the same conditions.
    if hasattr(os, "sched_setaffinity"):
        os.sched_setaffinity(0, {max(os.sched_getaffinity(0))})

    programs = [("conversion", convert), ("baseline", copy), ("per frame", copy_frames)]
    runs = {label: [] for label, _ in programs}
    for r in range(rounds):
        turn = r % len(programs)
        for label, run in programs[turn:] + programs[:turn]:
            runs[label].append(run())

    with open(os.path.join(work, "console.txt"), "rb") as f:
        summary = f.read().decode("latin-1").strip().splitlines()[-2]
    print("Input: %s, %.1f MB; %s; output %.1f MB"
          % (name, megabytes, summary, os.path.getsize(converted) / 2**20))
    print("%d rounds, each program once per round, in turn\n" % rounds)
    print("%-8s %14s %14s %14s %10s %12s" % ("round", "conversion s", "baseline s", "per frame s",
                                             "ratio", "per frame"))
    for r, (c, b, f) in enumerate(zip(runs["conversion"], runs["baseline"], runs["per frame"]), 1):
        print("%-8d %14.3f %14.3f %14.3f %10.2f %12.2f" % (r, c[0], b[0], f[0], c[0] / b[0],
                                                         c[0] / f[0]))
    print()
    print("%-12s %14s %14s %14s" % ("", "wall s (med)", "MB/s (med)", "peak RSS MB"))
    for label, _ in programs:
        walls = [w for w, _, _ in runs[label]]
        peak = max(rss for _, _, rss in runs[label]) / 1024
        wall = statistics.median(walls)
        print("%-12s %14.3f %14.1f %14.1f" % (label, wall, megabytes / wall, peak))

    def ratio(against, index):
        return statistics.median(c[index] / b[index]
                                 for c, b in zip(runs["conversion"], runs[against]))

    wall_ratio, cpu_ratio = ratio("baseline", 0), ratio("baseline", 1)
    peak = max(rss for _, _, rss in runs["conversion"]) / 1024
    print("\nmedian ratio conversion/baseline: wall time %.2f, processor time %.2f"
          " (goal: at most %.1f) %s" % (wall_ratio, cpu_ratio, GOAL_RATIO,
                                        "ok" if wall_ratio <= GOAL_RATIO else "FAIL"))
    print("median ratio conversion/copy a write per frame: wall time %.2f, processor time %.2f"
          % (ratio("per frame", 0), ratio("per frame", 1)))
    print("conversion peak resident memory: %.1f MB (goal: under %d MB) %s"
          % (peak, GOAL_RSS_MB, "ok" if peak < GOAL_RSS_MB else "FAIL"))


if __name__ == "__main__":
    main()
