#!/usr/bin/env python3
"""Makes the release the other release tests check: scripts/release of this source into WORK/dist
with build trees under WORK/build, at the time of the source's commit (written to WORK/epoch),
for the API host of the build under test (so that its programs ask the tests' stand-in), with
objects from ccache where it has them.

usage: make_release.py --source DIR --work DIR --api-host HOST[:PORT]"""

import argparse
import os
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import release_files  # noqa: E402


def commit_time(source: Path) -> str:
    result = subprocess.run(["git", "-C", str(source), "log", "-1", "--format=%ct"],
                            capture_output=True, text=True)
    if result.returncode == 0 and result.stdout.strip():
        return result.stdout.strip()
    return os.environ.get("SOURCE_DATE_EPOCH", "1765497600")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--api-host", required=True)
    args = parser.parse_args()

    args.work.mkdir(parents=True, exist_ok=True)
    epoch = commit_time(args.source)
    (args.work / "epoch").write_text(epoch + "\n")
    started = time.monotonic()
    # Objects from ccache where it has them: release_reproducible compiles its release afresh.
    status = release_files.make_release(args.source, args.work / "dist", args.work / "build/release",
                                        epoch, args.api_host, ccache=True)
    print(f"scripts/release: {time.monotonic() - started:.0f} s")
    sys.exit(status)


if __name__ == "__main__":
    main()
