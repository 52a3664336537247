#!/usr/bin/env python3
"""Makes the Debian package of the native tree with cpack in a scratch directory and checks it:
its dependencies are those dpkg-shlibdeps found (versioned, the Qt and libcurl libraries among
them), it holds the installed tree, and lintian reports no error. Prints the package's size,
its dependencies and every lintian tag that is not an error.

usage: check_deb.py --build DIR --app-id ID --program NAME"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no byte-code caches left in the source tree

# Libraries the program links, whose packages only dpkg-shlibdeps can name with their versions.
LINKED_PACKAGES = ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libcurl4")


def run(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=300)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--program", required=True)
    args = parser.parse_args()

    failures = []
    work = Path(tempfile.mkdtemp(prefix="kelo-deb-"))
    try:
        result = run(["cpack", "--config", str(args.build / "CPackConfig.cmake"), "-G", "DEB",
                      "-B", str(work)])
        debs = sorted(work.glob("*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            sys.exit(f"cpack made {len(debs)} packages:\n{result.stdout}{result.stderr}")
        deb = debs[0]
        print(f"package: {deb.name}, {deb.stat().st_size} bytes")

        depends = run(["dpkg-deb", "-f", str(deb), "Depends"]).stdout.strip()
        print(f"Depends: {depends}")
        entries = {entry.strip().split(" ")[0]: entry.strip() for entry in depends.split(",") if entry.strip()}
        for package in LINKED_PACKAGES:
            entry = entries.get(package)
            if entry is None or "(>=" not in entry:
                failures.append(f"Depends names no version of {package}: {depends}")

        contents = run(["dpkg-deb", "-c", str(deb)]).stdout
        for path in (f"./usr/bin/{args.program}", f"./usr/share/applications/{args.app_id}.desktop",
                     f"./usr/share/metainfo/{args.app_id}.metainfo.xml",
                     f"./usr/share/icons/hicolor/256x256/apps/{args.app_id}.png",
                     f"./usr/share/doc/{args.program}/copyright"):
            if path not in contents:
                failures.append(f"the package holds no {path}")

        lintian = run(["lintian", "--no-tag-display-limit", "-I", str(deb)])
        tags = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        for tag in tags:
            print(f"lintian {tag}")
        errors = [tag for tag in tags if tag.startswith("E:")]
        if errors or lintian.returncode not in (0, 2) or "E:" in lintian.stderr:
            failures.append(f"lintian reports errors:\n{lintian.stdout}{lintian.stderr}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
