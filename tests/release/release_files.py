"""What the release tests share: scripts/release run for them, and what they read from the
release's files (a Windows program's version resource and header time, the files' names)."""

import os
import struct
import subprocess
from pathlib import Path

FIXED_FILE_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def names(version: str) -> dict:
    return {"zip": f"kelo-{version}-win64.zip", "msi": f"kelo-{version}-win64.msi",
            "deb": f"kelo_{version}_amd64.deb"}


def pe_time_stamp(exe: bytes) -> int:
    header = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[header:header + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    return struct.unpack_from("<I", exe, header + 8)[0]


def version_numbers(exe: bytes) -> tuple:
    """(file version, product version) of the fixed part of the version resource, as four numbers."""
    at = exe.find(FIXED_FILE_INFO_SIGNATURE)
    if at < 0:
        raise ValueError("no version resource")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", exe, at + 8)

    def parts(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return parts(file_ms, file_ls), parts(product_ms, product_ls)


def version_string(exe: bytes, key: str) -> str:
    """A value of the version resource's string table (the first one of that key)."""
    marker = (key + "\0").encode("utf-16-le")
    at = exe.find(marker)
    if at < 0:
        raise ValueError(f"no {key} in the version resource")
    at += len(marker)
    while exe[at:at + 2] == b"\0\0":  # the padding to the value's alignment
        at += 2
    end = at
    while exe[end:end + 2] != b"\0\0":
        end += 2
    return exe[at:end].decode("utf-16-le")


def four_numbers(version: str) -> tuple:
    numbers = [int(n) for n in version.split(".")]
    return tuple(numbers + [0] * (4 - len(numbers)))


def make_release(checkout: Path, out: Path, builds: Path, epoch: str, api_host: str,
                 ccache: bool) -> int:
    """scripts/release of a checkout into out with the build trees builds-*, at the given time,
    for the given API host, unsigned; objects from ccache only when asked. The exit status."""
    env = dict(os.environ, SOURCE_DATE_EPOCH=epoch, KELO_API_HOST=api_host)
    for name in ("KELO_SIGN_PFX", "KELO_SIGN_PASSWORD_FILE", "KELO_RELEASE_CCACHE"):
        env.pop(name, None)
    if ccache:
        env["KELO_RELEASE_CCACHE"] = "1"
    return subprocess.run([str(checkout / "scripts/release"), "--out", str(out),
                           "--builds", str(builds)], env=env).returncode
