#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on its members' names and bytes: members in name
order, each with the time SOURCE_DATE_EPOCH gives (not before 1980, the format's first year), no
owner, no permissions, no extra fields.

usage: make_zip.py OUT.zip --epoch SECONDS FILE..."""

import argparse
import sys
import time
import zipfile
from pathlib import Path

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC
# A plain file as Windows marks it; zipfile would put Unix permissions in an attribute left 0.
FILE_ATTRIBUTE_ARCHIVE = 0x20


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out", type=Path)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("files", type=Path, nargs="+")
    args = parser.parse_args()

    stamp = time.gmtime(max(args.epoch, ZIP_EPOCH))[:6]
    names = [f.name for f in args.files]
    if len(set(names)) != len(names):
        sys.exit("make_zip: two members of one name")
    with zipfile.ZipFile(args.out, "w") as archive:
        for path in sorted(args.files, key=lambda f: f.name):
            info = zipfile.ZipInfo(path.name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or mode
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            archive.writestr(info, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main()
