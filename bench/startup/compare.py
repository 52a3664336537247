#!/usr/bin/env python3
"""Times the Linux program's start-up, from exec to its first window mapped on the X display,
against a bare Qt window with the same caption (bare_window), one that also draws it inside
(bare_window_text), one that also sets the program's icon and resolves its three faces
before it maps (bare_window_dressed) and one with an empty edit box created before it is shown
(bare_window_edit), in one run: the programs alternate, run after run, so
that a machine whose load drifts weighs on all alike. Reports the medians and minimums of the
wall time and the CPU time (user + system) each spent up to the map.

usage: bench/startup/compare.py [--build DIR] [--runs N] [program ...]
       (default: build/native, 40 runs, the program and the four yardsticks; the first program
       is compared with each of the others; DISPLAY, else an Xvfb)"""

import argparse
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def one_run(until_mapped, program, env):
    """(wall seconds, CPU seconds) of one start-up up to the first window mapped."""
    start = time.perf_counter()
    process = subprocess.Popen([str(until_mapped), str(program)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"compare.py: {program} mapped no window (until_mapped: {process.returncode})")
    # until_mapped has waited for the program it killed: its usage includes the program's.
    return wall, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, default=ROOT / "build/native")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("programs", nargs="*", type=Path)
    args = parser.parse_args()
    bench = args.build / "bench"
    programs = args.programs or [args.build / "frontends/qt/kelo", bench / "bare_window_dressed",
                                 bench / "bare_window_edit", bench / "bare_window_text",
                                 bench / "bare_window"]
    display = subprocess.run([str(ROOT / "scripts/display")], check=True, text=True,
                             stdout=subprocess.PIPE).stdout.strip()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    until_mapped = bench / "until_mapped"

    times = {p: ([], []) for p in programs}
    for run in range(args.warmup + args.runs):
        for program in programs:
            wall, cpu = one_run(until_mapped, program, env)
            if run >= args.warmup:
                times[program][0].append(wall)
                times[program][1].append(cpu)

    print(f"{args.runs} alternating runs on {display}, exec to first window mapped (ms):")
    for program in programs:
        wall, cpu = times[program]
        print(f"  {program.name:20} wall median {1000 * statistics.median(wall):6.1f}  "
              f"min {1000 * min(wall):6.1f}   CPU median {1000 * statistics.median(cpu):6.1f}  "
              f"min {1000 * min(cpu):6.1f}")
    first = programs[0]
    wall, cpu = times[first]
    for base in programs[1:]:
        print(f"  {first.name} / {base.name}: wall {statistics.median(wall) / statistics.median(times[base][0]):.3f}x "
              f"(min {min(wall) / min(times[base][0]):.3f}x), CPU "
              f"{statistics.median(cpu) / statistics.median(times[base][1]):.3f}x "
              f"(min {min(cpu) / min(times[base][1]):.3f}x)")


if __name__ == "__main__":
    main()
