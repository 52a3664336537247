#!/usr/bin/env python3
"""Puts each fault of faults.txt into a scratch copy of the sources, one at a time, rebuilds the
native unit tests incrementally, runs them, and reports which faults no test catches. A fault that
names end-to-end tests (its 'tests:' line) also has the whole tree built and those tests run
through ctest when no unit test catches it.

Run by hand from anywhere:  tools/mutation/run_mutations.py [--only ID,ID] [--list] [--faults F]
The work tree is never changed: the copy and its build live in build/mutation/.
`--check` only checks that every fault still fits the sources (its original text occurs exactly
once in its file) and builds nothing; the test suite runs it, so a fault whose code has moved on
is mended with the change that moved it instead of being found stale months later."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FAULTS = Path(__file__).resolve().parent / "faults.txt"
SCRATCH = ROOT / "build" / "mutation"
SOURCE = SCRATCH / "src"
BUILD = SCRATCH / "build"
TESTS = ["text_tests", "encoding_tests", "encoding_iconv_check", "json_tests", "app_tests",
         "http_tests", "cli_tests", "image_tests"]
# A fault that makes a test loop for ever counts as caught once this runs out.
TEST_SECONDS = 120


@dataclass
class Fault:
    id: str
    file: str
    rule: str
    original: str
    faulty: str
    line: int  # where the block starts in faults.txt
    tests: list  # ctest names run besides the unit tests (end-to-end tests)


def parse_faults(path):
    """Blocks separated by blank lines: 'id:', 'file:', 'rule:', an optional 'tests:' (ctest
    names, comma-separated), then '- ' lines (the original text) and '+ ' lines (the faulty
    text). A lone '-' or '+' stands for an empty line."""
    faults = []
    block = []
    start = 0

    def finish():
        if not block:
            return
        fields = {}
        original, faulty = [], []
        for number, line in block:
            if line.startswith(("id:", "file:", "rule:", "tests:")):
                key, _, value = line.partition(":")
                fields[key] = value.strip()
            elif line == "-" or line.startswith("- "):
                original.append(line[2:])
            elif line == "+" or line.startswith("+ "):
                faulty.append(line[2:])
            else:
                sys.exit(f"{path}:{number}: cannot read this line: {line!r}")
        missing = {"id", "file", "rule"} - fields.keys()
        if missing or not original or not faulty:
            sys.exit(f"{path}:{start}: a fault needs id, file, rule, '- ' and '+ ' lines")
        tests = [t.strip() for t in fields.get("tests", "").split(",") if t.strip()]
        faults.append(Fault(fields["id"], fields["file"], fields["rule"],
                            "\n".join(original), "\n".join(faulty), start, tests))

    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            finish()
            block = []
            continue
        if not block:
            start = number
        block.append((number, line))
    finish()
    ids = [f.id for f in faults]
    duplicates = {i for i in ids if ids.count(i) > 1}
    if duplicates:
        sys.exit(f"{path}: ids used twice: {', '.join(sorted(duplicates))}")
    return faults


def sync_sources():
    """Copies the work tree's files (tracked and new, not ignored) into the scratch copy, only
    those whose bytes differ, so that the scratch build stays incremental."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                            check=True, capture_output=True).stdout.decode().split("\0")
    for name in filter(None, listed):
        source = ROOT / name
        if not source.is_file():
            continue
        target = SOURCE / name
        data = source.read_bytes()
        if target.is_file() and target.read_bytes() == data:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        shutil.copymode(source, target)


def configure():
    if (BUILD / "build.ninja").is_file():
        return
    args = ["cmake", "-S", str(SOURCE), "-B", str(BUILD), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release", "-DKELO_BENCHMARKS=OFF"]
    if os.environ.get("KELO_API_HOST"):
        args.append(f"-DKELO_API_HOST={os.environ['KELO_API_HOST']}")
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def build(everything=False):
    """True when the unit tests (or with `everything` the whole tree) built; the compiler's
    complaint is returned otherwise."""
    jobs = os.environ.get("KELO_JOBS", "2")
    targets = [] if everything else ["--target", *TESTS]
    done = subprocess.run(["cmake", "--build", str(BUILD), "-j", jobs, *targets],
                          capture_output=True, text=True, errors="replace")
    if done.returncode == 0:
        return True, ""
    errors = [line for line in done.stdout.splitlines() if "error:" in line]
    return False, (errors[0] if errors else done.stdout[-300:]).strip()


def run_tests():
    """The names of the failing tests ('binary: Suite.Name'), empty when all pass."""
    failing = []
    for test in TESTS:
        try:
            done = subprocess.run([str(BUILD / "tests" / test)],
                                  capture_output=True, text=True, errors="replace",
                                  timeout=TEST_SECONDS)
        except subprocess.TimeoutExpired:
            failing.append(f"{test}: (no end within {TEST_SECONDS} s)")
            continue
        if done.returncode == 0:
            continue
        names = sorted(set(re.findall(r"^\[  FAILED  \] ([\w/]+\.[\w/]+)", done.stdout, re.M)))
        if done.returncode < 0:
            # Killed by a signal: the test that started last and never ended is the one.
            started = re.findall(r"^\[ RUN      \] ([\w/]+\.[\w/]+)", done.stdout, re.M)
            where = f" in {started[-1]}" if started else ""
            names.append(f"(crashed{where}: signal {-done.returncode})")
        elif not names:
            names = [f"(exit code {done.returncode})"]
        failing.extend(f"{test}: {name}" for name in names)
    return failing


def run_ctest(names):
    """The names of the failing end-to-end tests among `names`, empty when all pass."""
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    done = subprocess.run(["ctest", "--test-dir", str(BUILD), "-R", pattern],
                          capture_output=True, text=True, errors="replace")
    failing = re.findall(r"^\s*\d+ - (\S+) \(", done.stdout, re.M)
    ran = re.findall(r"Test\s+#\d+: (\S+) ", done.stdout)
    missing = sorted(set(names) - set(ran))
    if missing:
        failing.append(f"(no such test: {', '.join(missing)})")
    elif done.returncode != 0 and not failing:
        failing.append(f"(ctest exit code {done.returncode})")
    return [f"ctest: {name}" for name in failing]


def why_stale(fault, root):
    """Why `fault` no longer fits the sources under `root`, or None when it does."""
    target = root / fault.file
    if not target.is_file():
        return "no such file"
    count = target.read_text(encoding="utf-8").count(fault.original)
    return None if count == 1 else f"the original text occurs {count} times"


def try_fault(fault):
    """('caught', failing tests), ('MISSED', []), ('no build', error) or ('stale', why)."""
    stale = why_stale(fault, SOURCE)
    if stale:
        return "stale", stale
    target = SOURCE / fault.file
    text = target.read_text(encoding="utf-8")
    try:
        target.write_text(text.replace(fault.original, fault.faulty), encoding="utf-8")
        built, error = build()
        if not built:
            return "no build", error
        failing = run_tests()
        if not failing and fault.tests:
            built, error = build(everything=True)
            if not built:
                return "no build", error
            failing = run_ctest(fault.tests)
        return ("caught", failing) if failing else ("MISSED", [])
    finally:
        # Written anew, so the next build sees a newer file and recompiles it.
        target.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", help="comma-separated fault ids to try")
    parser.add_argument("--list", action="store_true", help="list the faults and stop")
    parser.add_argument("--check", action="store_true",
                        help="check that every fault fits the work tree's sources, build nothing")
    parser.add_argument("--faults", type=Path, default=FAULTS,
                        help="another list of faults, in the same form (default: faults.txt)")
    options = parser.parse_args()

    faults = parse_faults(options.faults)
    if options.only:
        wanted = options.only.split(",")
        unknown = set(wanted) - {f.id for f in faults}
        if unknown:
            sys.exit(f"unknown fault ids: {', '.join(sorted(unknown))}")
        faults = [f for f in faults if f.id in wanted]
    if options.list:
        for fault in faults:
            print(f"{fault.id:30} {fault.file:26} {fault.rule}")
        return 0
    if options.check:
        stale = [(fault, why_stale(fault, ROOT)) for fault in faults]
        stale = [(fault, why) for fault, why in stale if why]
        for fault, why in stale:
            print(f"{options.faults}:{fault.line}: {fault.id} ({fault.file}): {why}")
        print(f"{len(faults) - len(stale)} of {len(faults)} faults fit the sources")
        return 1 if stale else 0

    SOURCE.mkdir(parents=True, exist_ok=True)
    sync_sources()
    configure()
    print("building and running the unit tests without a fault ...", flush=True)
    built, error = build()
    if not built:
        sys.exit(f"the unmutated sources do not build: {error}")
    failing = run_tests()
    end_to_end = sorted({name for fault in faults for name in fault.tests})
    if not failing and end_to_end:
        print(f"building the tree and running {', '.join(end_to_end)} without a fault ...",
              flush=True)
        built, error = build(everything=True)
        if not built:
            sys.exit(f"the unmutated tree does not build: {error}")
        failing = run_ctest(end_to_end)
    if failing:
        sys.exit("the unmutated sources fail tests:\n  " + "\n  ".join(failing))

    results = []
    for number, fault in enumerate(faults, 1):
        began = time.monotonic()
        verdict, detail = try_fault(fault)
        seconds = time.monotonic() - began
        results.append((fault, verdict))
        print(f"[{number}/{len(faults)}] {verdict:8} {fault.id}  ({fault.file}, {seconds:.0f} s)",
              flush=True)
        if verdict == "caught":
            shown = detail[:3] + ([f"... {len(detail) - 3} more"] if len(detail) > 3 else [])
            for name in shown:
                print(f"           by {name}")
        elif verdict == "MISSED":
            print(f"           rule: {fault.rule}")
        else:
            print(f"           {detail}  ({options.faults.name} line {fault.line})")

    counts = {v: sum(1 for _, verdict in results if verdict == v)
              for v in ("caught", "MISSED", "no build", "stale")}
    print(f"\n{counts['caught']} caught, {counts['MISSED']} missed, "
          f"{counts['no build']} not building, {counts['stale']} stale, of {len(results)} faults")
    missed = [f.id for f, verdict in results if verdict == "MISSED"]
    if missed:
        print("missed: " + ", ".join(missed))
    return 0 if len(missed) == 0 and counts["no build"] == 0 and counts["stale"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
