#!/usr/bin/env python3
"""Checks that every project include points down the layers: text/, encoding/ and image/ at the
bottom, json/ above them, app/ and the portable http/ above that, the front ends on top, no front
end reaching into another; http/ never reaches into app/."""
import pathlib
import re
import sys

# What each folder may include from, besides itself and the standard and platform headers.
ALLOWED = {
    "text": {"text"},
    "encoding": {"encoding"},
    "image": {"image"},
    "json": {"json", "text", "encoding"},
    "app": {"app", "text", "encoding", "json"},
    "http": {"http", "text"},
    "frontends/win32": {"frontends/win32", "app", "http", "text", "encoding", "json", "image"},
    "frontends/qt": {"frontends/qt", "app", "http", "text", "encoding", "json", "image"},
    "frontends/cli": {"frontends/cli", "app", "http", "text", "encoding", "json"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path: str) -> str | None:
    for folder in sorted(ALLOWED, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    wrong = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in {".h", ".cpp", ".in"} or "build" in source.relative_to(root).parts:
            continue
        own = folder_of(source.relative_to(root).as_posix())
        if own is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = folder_of(included)
            if target is not None and target not in ALLOWED[own]:
                wrong.append(f"{source.relative_to(root)}: {own} includes {included}")
    for line in wrong:
        print(line)
    print(f"{len(wrong)} include(s) against the layers")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
