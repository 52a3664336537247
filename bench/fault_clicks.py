#!/usr/bin/env python3
"""How long one click on "分析" holds the window, and the program's peak memory, when the service
misbehaves: for each fault of the stand-in, a fresh program, one click, the time until the window
answers again, then the process's VmHWM. Run by hand against the real programs (shipped bounds)
or the ones built with short bounds; the stand-in must already run on the build's port.

    bench/fault_clicks.py linux   --program build/native/frontends/qt/kelo
    bench/fault_clicks.py windows --exe build/windows/frontends/win32/kelo.exe \\
                                  --driver build/windows/tests/kelo_driver.exe

Prints one line per fault: code, seconds blocked, peak resident MiB, the three address boxes."""

import argparse
import os
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
sys.path.insert(0, str(ROOT / "tests" / "qt"))
sys.path.insert(0, str(ROOT / "tests" / "e2e" / "win32"))

FAULTS = ["abc123", "silent", "stall-head", "stall-body", "drip", "redirect-loop", "reset",
          "hostile-name", "hostile-slashes"]
ADDRESS = "http://share.kelopan.example/s/"
EDIT1, BUTTON1, BOXES = 103, 104, (107, 110, 113)


def peak_mib(pid: int) -> float:
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def linux(args, code: str):
    import qt_harness as h
    plugins = args.program.resolve().parents[2] / "qt-driver"
    with tempfile.TemporaryDirectory() as work:
        program = h.Program(args.program, plugins, Path(work) / "program.log", timeout=900)
        try:
            program(f"settext {EDIT1} {h.hex_text(ADDRESS + code)}")
            start = time.monotonic()
            program(f"click {BUTTON1}")
            program("sync")
            blocked = time.monotonic() - start
            return blocked, peak_mib(program.process.pid), [program.text(str(b)) for b in BOXES]
        finally:
            program.close()


def windows(args, code: str, env):
    import harness
    program = harness.Program(env["wine"], args.exe, env["driver"])
    driver = env["driver"]
    try:
        driver(f"settext {EDIT1} {harness.gbk(ADDRESS + code)}")
        start = time.monotonic()
        try:
            driver(f"click {BUTTON1}")  # sent: returns once the click has been handled
        except AssertionError:
            # The driver gives up waiting after 60 s; the click goes on and may take longer.
            while True:
                try:
                    driver("sync")
                    break
                except AssertionError:
                    if time.monotonic() - start > 900:
                        raise
        blocked = time.monotonic() - start
        boxes = [bytes.fromhex(t).decode("gbk") if t != "-" else ""
                 for t in (driver(f"text {b}") for b in BOXES)]
        return blocked, peak_mib(program.proc.pid), boxes
    finally:
        program.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("which", choices=["linux", "windows"])
    parser.add_argument("--program", type=Path, help="the Linux program")
    parser.add_argument("--exe", type=Path, help="the Windows program")
    parser.add_argument("--driver", type=Path, help="the Windows tree's kelo_driver.exe")
    parser.add_argument("--prefix", type=Path, default=ROOT / "build" / "wineprefix")
    parser.add_argument("codes", nargs="*", default=FAULTS)
    args = parser.parse_intermixed_args()

    env = {}
    if args.which == "windows":
        import harness
        env["display"] = harness.Display()
        env["wine"] = harness.Wine(args.prefix, "zh_CN.UTF-8", env["display"].name)
        env["driver"] = harness.Driver(env["wine"], args.driver)
    try:
        for code in args.codes:
            if args.which == "linux":
                blocked, peak, boxes = linux(args, code)
            else:
                blocked, peak, boxes = windows(args, code, env)
            shown = " | ".join(b[:40] for b in boxes)
            print(f"{code:14} {blocked:8.2f} s {peak:8.1f} MiB  {shown}", flush=True)
    finally:
        if env:
            env["driver"].close()
            env["wine"].stop()
            env["display"].close()


if __name__ == "__main__":
    main()
