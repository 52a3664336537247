#!/usr/bin/env python3
"""Sets the fields wixl fills with the build's time and a random number, so that one source gives
one MSI: the package code (a GUID of the package's other bytes), the Created and Last-saved times
(SOURCE_DATE_EPOCH) and the template's language. Each is a fixed-length field of the summary
information stream; the file is patched in place, nothing else moves.

usage: msi_summary.py PACKAGE.msi --epoch SECONDS [--language 2052]"""

import argparse
import hashlib
import struct
import sys
import uuid
from pathlib import Path

SIGNATURE = bytes.fromhex("d0cf11e0a1b11ae1")
END_OF_CHAIN = 0xFFFFFFFE
STREAM_NAME = "\x05SummaryInformation"
PID_TEMPLATE, PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 7, 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
# A namespace of our own for the package codes.
PACKAGE_CODE_NAMESPACE = uuid.UUID("EA2E6708-8611-40BB-BF7C-C46FE5FED731")


class CompoundFile:
    """Just enough of the compound file format to find where a stream's bytes lie in the file."""

    def __init__(self, data: bytes):
        if data[:8] != SIGNATURE:
            raise ValueError("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_sector_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (fat_sectors, self.first_dir, _, self.mini_cutoff, first_minifat, minifat_sectors,
         first_difat, difat_sectors) = struct.unpack_from("<IIIIIIII", data, 0x2C)
        difat = list(struct.unpack_from("<109I", data, 0x4C))
        sector = first_difat
        for _ in range(difat_sectors):
            entries = struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
            difat.extend(entries[:-1])
            sector = entries[-1]
        self.fat = []
        for sector in difat[:fat_sectors]:
            self.fat.extend(struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector)))
        self.minifat = []
        for sector in self.chain(first_minifat)[:minifat_sectors]:
            self.minifat.extend(struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector)))
        self.entries = self.directory()
        root = self.entries[0]
        self.mini_stream_sectors = self.chain(root[1])

    def offset(self, sector: int) -> int:
        return (sector + 1) * self.sector_size

    def chain(self, start: int, table=None) -> list:
        table = self.fat if table is None else table
        sectors = []
        while start != END_OF_CHAIN and start < len(table) and len(sectors) <= len(table):
            sectors.append(start)
            start = table[start]
        return sectors

    def directory(self) -> list:
        entries = []
        for sector in self.chain(self.first_dir):
            base = self.offset(sector)
            for i in range(self.sector_size // 128):
                entry = self.data[base + i * 128: base + (i + 1) * 128]
                name_length = struct.unpack_from("<H", entry, 0x40)[0]
                name = entry[:max(name_length - 2, 0)].decode("utf-16-le", "replace")
                start, size = struct.unpack_from("<IQ", entry, 0x74)
                entries.append((name, start, size))
        return entries

    def stream_offsets(self, name: str) -> list:
        """The file offset of each byte of the stream."""
        for entry_name, start, size in self.entries[1:]:
            if entry_name != name:
                continue
            if size >= self.mini_cutoff:
                sectors, unit = self.chain(start), self.sector_size
                place = self.offset
            else:
                sectors, unit = self.chain(start, self.minifat), self.mini_sector_size

                def place(mini):
                    at = mini * self.mini_sector_size
                    return (self.offset(self.mini_stream_sectors[at // self.sector_size])
                            + at % self.sector_size)
            return [place(s) + i for s in sectors for i in range(unit)][:size]
        raise KeyError(name)


def property_places(stream: bytes) -> dict:
    """{property id: (type, offset of its value in the stream, length of the value)}."""
    section = struct.unpack_from("<I", stream, 44)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    places = {}
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        at = section + offset
        kind = struct.unpack_from("<I", stream, at)[0]
        if kind == VT_LPSTR:
            places[pid] = (kind, at + 8, struct.unpack_from("<I", stream, at + 4)[0])
        elif kind == VT_FILETIME:
            places[pid] = (kind, at + 4, 8)
    return places


def filetime(epoch: int) -> bytes:
    return struct.pack("<Q", (epoch + 11644473600) * 10_000_000)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("package", type=Path)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--language", default="2052")
    args = parser.parse_args()

    data = bytearray(args.package.read_bytes())
    offsets = CompoundFile(bytes(data)).stream_offsets(STREAM_NAME)
    stream = bytearray(data[o] for o in offsets)
    places = property_places(bytes(stream))

    def put(pid, value: bytes):
        kind, at, length = places[pid]
        if len(value) != length:
            raise ValueError(f"property {pid}: {len(value)} bytes for a field of {length}")
        for i, byte in enumerate(value):
            data[offsets[at + i]] = byte

    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        if pid in places:
            put(pid, filetime(args.epoch))
    kind, at, length = places[PID_TEMPLATE]
    template = bytes(stream[at:at + length]).rstrip(b"\0").decode("ascii")
    platform, _, language = template.partition(";")
    if len(language) == len(args.language):
        put(PID_TEMPLATE, f"{platform};{args.language}".encode("ascii").ljust(length, b"\0"))
    # The package code: a GUID of every other byte of the package, so that two packages that
    # differ anywhere have different codes and one source always gives the same one.
    put(PID_REVNUMBER, b"{00000000-0000-0000-0000-000000000000}\0")
    code = uuid.uuid5(PACKAGE_CODE_NAMESPACE, hashlib.sha256(data).hexdigest())
    put(PID_REVNUMBER, ("{" + str(code).upper() + "}").encode("ascii") + b"\0")
    args.package.write_bytes(data)


if __name__ == "__main__":
    sys.exit(main())
