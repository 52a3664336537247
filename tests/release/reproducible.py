#!/usr/bin/env python3
"""Builds the release a second time, from a copy of the source in another directory (so in other
build trees), at the same time, compiling every object afresh, and compares every file of the two releases and the programs
byte for byte. The copy's build trees are kept for the next run.

usage: reproducible.py --source DIR --work DIR --api-host HOST   (WORK as make_release.py left it)"""

import argparse
import filecmp
import shutil
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import release_files  # noqa: E402


def copy_source(source: Path, copy: Path):
    """The source's files as they are now: tracked and new ones, none that git ignores."""
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True, check=True).stdout
    wanted = {name for name in listed.decode().split("\0") if name and (source / name).is_file()}
    for name in wanted:
        target = copy / name
        if not target.exists() or not filecmp.cmp(source / name, target, shallow=False):
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, target)
    for path in copy.rglob("*"):  # files deleted from the source since the last copy
        name = path.relative_to(copy).as_posix()
        if path.is_file() and not name.startswith("build/") and name not in wanted:
            path.unlink()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--api-host", required=True)
    args = parser.parse_args()

    first = args.work
    # Another directory, at another depth, with a name of another length.
    second = args.work / "second-release" / "elsewhere"
    checkout = second / "checkout-of-kelo"
    copy_source(args.source, checkout)
    epoch = (first / "epoch").read_text().strip()
    if release_files.make_release(checkout, second / "dist", checkout / "build/release", epoch,
                                  args.api_host, ccache=False) != 0:
        sys.exit("the second release failed")

    pairs = [(first / "dist" / p.name, p) for p in sorted((second / "dist").iterdir())]
    if sorted(p.name for p in (first / "dist").iterdir()) != [b.name for _, b in pairs]:
        sys.exit("the two releases hold different files")
    for exe in ("frontends/win32/kelo.exe", "frontends/cli/kelo-cli.exe"):
        pairs.append((first / "build/release-windows" / exe, checkout / "build/release-windows" / exe))
    differ = []
    for a, b in pairs:
        same = subprocess.run(["cmp", str(a), str(b)]).returncode == 0
        print(f"{'same  ' if same else 'DIFFER'} {b.name}")
        if not same:
            differ.append((a, b))
    if differ:
        print("explain a difference with: diffoscope " + " ".join(f"{a} {b}" for a, b in differ[:1]))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
