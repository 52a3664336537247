#!/usr/bin/env python3
"""Leaks over a long session, by hand (not part of ./test): many analyses in a row in a window
program (click 分析, copy the Unicom box) with its memory, and on Windows its GDI and USER object
counts, at each checkpoint; or valgrind's leak check over a short scripted session of the Linux
program or of kelo-cli. The stand-in runs on the build's port ($KELO_STANDIN_PORT, else 47161):
one already there is used, one started here is stopped at the end.

    bench/soak.py linux   --program build/native/frontends/qt/kelo [--counts 100,1000,10000]
    bench/soak.py windows --exe build/windows/frontends/win32/kelo.exe \\
                          --driver build/windows/tests/kelo_driver.exe
    bench/soak.py valgrind-linux --program build/native/frontends/qt/kelo
    bench/soak.py valgrind-cli   --program build/native/frontends/cli/kelo-cli

Prints one line per checkpoint: analyses done, resident and peak MiB (and GDI/USER objects), and
the valgrind summaries with their "definitely lost" lines."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
sys.path.insert(0, str(ROOT / "tests" / "qt"))
sys.path.insert(0, str(ROOT / "tests" / "e2e" / "win32"))

PORT = os.environ.get("KELO_STANDIN_PORT", "47161")
ADDRESS = "http://share.kelopan.example/s/"
EDIT1, BUTTON1, BUTTON2 = 103, 104, 108
# The codes the analyses cycle through: a good reply, the expired message, a failed request, a
# Chinese name, and a reply with an odd name.
CODES = ["abc123", "expired", "no-reply", "提取码", "name-slash"]


def memory_mib(pid: int) -> tuple:
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0]) / 1024.0
    return fields.get("VmRSS", float("nan")), fields.get("VmHWM", float("nan"))


class Standin:
    """The stand-in on the port: ours to stop only when we started it."""

    def __enter__(self):
        out = subprocess.check_output([str(ROOT / "tools" / "standin" / "start.sh"), "--port",
                                       PORT, "--tell"], text=True).split()
        self.pid, self.started = int(out[0]), out[1] == "started"
        return self

    def __exit__(self, *exc):
        if self.started:
            subprocess.run([str(ROOT / "tools" / "standin" / "stop.sh"), "--port", PORT],
                           check=False)


def soak(label: str, counts: list, command, settext, pid: int, objects=None):
    """The analyses in a row, one line at each checkpoint. `command` sends a driver command,
    `settext` gives the one that writes an address into the address box."""
    start = time.monotonic()
    done = 0
    for count in counts:
        for i in range(done, count):
            command(settext(ADDRESS + CODES[i % len(CODES)]))
            command(f"click {BUTTON1}")
            command(f"click {BUTTON2}")
        done = count
        command("sync")
        rss, peak = memory_mib(pid)
        extra = "  GDI %s  USER %s" % tuple(objects().split()) if objects else ""
        print(f"{label:7} {count:6} analyses  rss {rss:7.1f} MiB  peak {peak:7.1f} MiB{extra}"
              f"  ({time.monotonic() - start:.0f} s)", flush=True)


def soak_linux(args):
    import qt_harness as h
    plugins = args.program.resolve().parents[2] / "qt-driver"
    with tempfile.TemporaryDirectory() as work:
        program = h.Program(args.program, plugins, Path(work) / "program.log", timeout=120)
        try:
            soak("linux", args.counts, program, lambda text: f"settext {EDIT1} {h.hex_text(text)}",
                 program.process.pid)
        finally:
            program.close()


def soak_windows(args):
    import harness
    display = harness.Display()
    wine = harness.Wine(args.prefix, "zh_CN.UTF-8", display.name)
    driver = harness.Driver(wine, args.driver)
    program = harness.Program(wine, args.exe, driver)
    try:
        # Wine's GetGuiResources counts nothing (0): the counts mean something on Windows only.
        soak("windows", args.counts, driver, lambda text: f"settext {EDIT1} {harness.gbk(text)}",
             program.proc.pid, lambda: driver("gui-objects"))
    finally:
        program.close()
        driver.close()
        wine.stop()
        display.close()


VALGRIND = ["valgrind", "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
            "--num-callers=30"]


def summary(log: Path) -> str:
    text = log.read_text(errors="replace")
    wanted = re.compile(r"(definitely lost|indirectly lost|possibly lost|still reachable|"
                        r"ERROR SUMMARY|in use at exit)")
    return "\n".join(line for line in text.splitlines() if wanted.search(line))


def valgrind_linux(args):
    import qt_harness as h
    plugins = args.program.resolve().parents[2] / "qt-driver"
    with tempfile.TemporaryDirectory() as work:
        logs = Path(work) / "valgrind.%p.log"  # one per process
        wrapper = Path(work) / "kelo-under-valgrind"
        wrapper.write_text("#!/bin/sh\nexec " + " ".join(VALGRIND) + f" --log-file={logs} "
                           f"{args.program.resolve()} \"$@\"\n")
        wrapper.chmod(0o755)
        program = h.Program(wrapper, plugins, Path(work) / "program.log", timeout=600)
        try:
            for code in CODES + ["cut", "hostile-name-1"]:
                program(f"settext {EDIT1} {h.hex_text(ADDRESS + code)}")
                program(f"click {BUTTON1}")
                program(f"click {BUTTON2}")
            program("sync")
            program(f"key MainWindow {h.KEY_ESCAPE} 0")
            program.exit_code(timeout=600)
        finally:
            program.close()
        for log in sorted(Path(work).glob("valgrind.*.log")):
            print(f"valgrind, the Linux program ({log.name}):\n" + summary(log))
            if args.keep_log:
                print(log.read_text(errors="replace"))


def valgrind_cli(args):
    with tempfile.TemporaryDirectory() as work:
        for format_args in ([], ["--json"], ["--aria2"]):
            log = Path(work) / "valgrind.log"
            addresses = [ADDRESS + code for code in CODES + ["cut", "mirrors", "hostile-name-1"]]
            done = subprocess.run([*VALGRIND, f"--log-file={log}", str(args.program), *format_args,
                                   *addresses, "-"], input=b"s/abc\n\ns/x\n",
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=900)
            print(f"valgrind, kelo-cli {' '.join(format_args) or '(plain)'} (exit {done.returncode}):\n"
                  + summary(log))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("which", choices=["linux", "windows", "valgrind-linux", "valgrind-cli"])
    parser.add_argument("--program", type=Path, help="the Linux program or kelo-cli")
    parser.add_argument("--exe", type=Path, help="the Windows program")
    parser.add_argument("--driver", type=Path, help="the Windows tree's kelo_driver.exe")
    parser.add_argument("--prefix", type=Path, default=ROOT / "build" / "wineprefix")
    parser.add_argument("--counts", default="100,1000,10000",
                        help="the checkpoints, in analyses from the start")
    parser.add_argument("--keep-log", action="store_true", help="print valgrind's whole log")
    args = parser.parse_args()
    args.counts = [int(c) for c in args.counts.split(",")]
    with Standin():
        {"linux": soak_linux, "windows": soak_windows, "valgrind-linux": valgrind_linux,
         "valgrind-cli": valgrind_cli}[args.which](args)


if __name__ == "__main__":
    main()
