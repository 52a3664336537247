#!/usr/bin/env python3
"""The release's MSI under Wine, in a Wine prefix of its own: msiexec installs both programs into
Program Files\\Kelo, the installed kelo-cli.exe prints the version, the program the Start-menu
shortcut points at opens and analyses a share against the stand-in service, the uninstall key
names the version; msiexec /x leaves nothing of ours; an MSI of a later version replaces the
installed one in place.

usage: msi_wine.py --work DIR --version V --driver driver.exe   (WORK as make_release.py left it)"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest
import uuid
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "e2e" / "win32"))
import harness  # noqa: E402
import release_files  # noqa: E402
from harness import gbk  # noqa: E402

ROOT = HERE.parents[1]
EDIT1, BUTTON1, EDIT2, EDIT3, EDIT4, EDIT6 = 103, 104, 107, 110, 113, 116
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
SHORTCUT = "Kelo网盘下载助手.lnk"
ARGS = None
ENV = {}


def product_code(msi: Path) -> str:
    out = subprocess.run(["msiinfo", "export", str(msi), "Property"], capture_output=True,
                         text=True, check=True).stdout
    return re.search(r"^ProductCode\t(\{[0-9A-F-]+\})$", out, re.M).group(1)


def shortcut_target(link: bytes) -> str:
    """The local path a shell link's LinkInfo names (its ANSI local base path)."""
    header_size, = _u32(link, 0)
    flags, = _u32(link, 20)
    at = header_size
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + int.from_bytes(link[at:at + 2], "little")
    if not flags & 0x2:  # HasLinkInfo
        return ""
    base_offset, = _u32(link, at + 16)
    end = link.index(b"\0", at + base_offset)
    return link[at + base_offset:end].decode("latin-1")


def _u32(data: bytes, at: int) -> tuple:
    return (int.from_bytes(data[at:at + 4], "little"),)


class MsiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = ENV["wine"]
        cls.drive_c = ARGS.prefix / "drive_c"
        cls.program_dir = cls.drive_c / "Program Files" / "Kelo"
        cls.msi = ARGS.work / "dist" / release_files.names(ARGS.version)["msi"]
        cls.stage = ARGS.work / "build" / "release-windows" / "stage"

    def msiexec(self, *args) -> int:
        return self.wine.run(["msiexec", *args, "/qn"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, timeout=300).returncode

    def reg_values(self, key: str) -> dict:
        result = self.wine.run(["reg", "query", key], capture_output=True, text=True,
                               errors="replace", timeout=60)
        if result.returncode != 0:
            return {}
        values = {}
        for line in result.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def shortcuts(self) -> list:
        return sorted(self.drive_c.rglob(SHORTCUT))

    def ours_left(self) -> list:
        """What of ours is still there: files, shortcut, registry keys."""
        left = [str(p) for p in [self.program_dir, *self.shortcuts()] if p.exists()]
        for key in (rf"{UNINSTALL}\{product_code(self.msi)}", r"HKLM\Software\Kelo"):
            if self.reg_values(key):
                left.append(key)
        return left

    def tearDown(self):
        self.msiexec("/x", str(self.msi))

    def test_installs_runs_and_uninstalls_without_a_trace(self):
        self.msiexec("/x", str(self.msi))  # nothing left of an earlier run
        self.assertEqual(self.msiexec("/i", str(self.msi)), 0)
        files = {p.name: p.read_bytes() for p in self.program_dir.iterdir()}
        self.assertEqual(sorted(files), ["LICENSE.txt", "README.txt", "kelo-cli.exe", "kelo.exe"])
        for name, data in files.items():
            self.assertEqual(data, (self.stage / name).read_bytes(), name)

        cli = self.wine.run([r"C:\Program Files\Kelo\kelo-cli.exe", "--version"],
                            capture_output=True, text=True, timeout=120)
        self.assertEqual(cli.returncode, 0)
        self.assertTrue(cli.stdout.startswith(f"kelo-cli {ARGS.version} ("), cli.stdout)

        links = self.shortcuts()
        self.assertEqual(len(links), 1, links)
        target = shortcut_target(links[0].read_bytes())
        self.assertEqual(target.lower(), r"c:\program files\kelo\kelo.exe")

        uninstall = self.reg_values(rf"{UNINSTALL}\{product_code(self.msi)}")
        self.assertEqual(uninstall.get("DisplayVersion"), ARGS.version)
        self.assertEqual(uninstall.get("URLInfoAbout"), ARGS.home_page)
        self.assertTrue(uninstall.get("Publisher"))

        self.analyse_with_the_program_at(target)

        self.assertEqual(self.msiexec("/x", str(self.msi)), 0)
        self.assertEqual(self.ours_left(), [])

    def analyse_with_the_program_at(self, target: str):
        driver = ENV["driver"]
        ENV["standin"].clear()
        program = harness.Program(self.wine, target, driver)
        try:
            self.assertEqual(driver("title main"), gbk(harness.TITLE))
            driver(f"settext {EDIT1} {gbk('http://share.kelopan.example/s/abc123')}")
            driver(f"click {BUTTON1}")
            driver("sync")
            boxes = [bytes.fromhex(driver(f"text {box}")).decode("gbk")
                     for box in (EDIT2, EDIT3, EDIT4, EDIT6)]
            self.assertIn("cu-dl.kelopan", boxes[0])
            self.assertIn("ct-dl.kelopan.example", boxes[1])
            self.assertIn("bak-dl.kelopan.example", boxes[2])
            self.assertTrue(boxes[3])
            self.assertEqual(len(ENV["standin"].requests()), 1)
            harness.screenshot(ENV["display"], ARGS.work / "installed-program.png")
            driver("close main")
            self.assertEqual(program.exit_code(), 0)
        finally:
            program.kill()

    def test_a_later_version_replaces_the_installed_one(self):
        self.assertEqual(self.msiexec("/i", str(self.msi)), 0)
        later = self.later_msi()
        try:
            self.assertEqual(self.msiexec("/i", str(later)), 0)
            self.assertEqual(self.reg_values(rf"{UNINSTALL}\{product_code(self.msi)}"), {})
            uninstall = self.reg_values(rf"{UNINSTALL}\{product_code(later)}")
            self.assertEqual(uninstall.get("DisplayVersion"), f"{ARGS.version}.1")
            self.assertEqual(sorted(p.name for p in self.program_dir.iterdir()),
                             ["LICENSE.txt", "README.txt", "kelo-cli.exe", "kelo.exe"])
            self.assertEqual(len(self.shortcuts()), 1)
        finally:
            self.assertEqual(self.msiexec("/x", str(later)), 0)
        self.assertEqual(self.ours_left(), [])
        self.assertEqual(self.reg_values(rf"{UNINSTALL}\{product_code(later)}"), {})

    def later_msi(self) -> Path:
        """The same files as a later version: another product code, the same upgrade code."""
        stage = ARGS.work / "later-stage"
        shutil.rmtree(stage, ignore_errors=True)
        shutil.copytree(self.stage, stage)
        source = (stage / "kelo.wxs").read_text(encoding="utf-8")
        source, versions = re.subn(r'(<Product [^>]*Version=")[^"]*"', rf'\g<1>{ARGS.version}.1"',
                                   source)
        code = str(uuid.uuid4()).upper()
        source, codes = re.subn(r'(<Product Id=")[^"]*"', rf'\g<1>{code}"', source)
        self.assertEqual((versions, codes), (1, 1))
        (stage / "kelo.wxs").write_text(source, encoding="utf-8")
        later = ARGS.work / "later.msi"
        epoch = (ARGS.work / "epoch").read_text().strip()
        subprocess.run([str(ROOT / "tools/release/make_msi.sh"), str(stage), str(later)],
                       env=dict(os.environ, SOURCE_DATE_EPOCH=epoch), check=True)
        return later


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--home-page", required=True)
    parser.add_argument("--driver", type=Path, required=True)
    ARGS, rest = parser.parse_known_args()
    # A prefix of its own, made once: what an install leaves behind cannot reach other tests.
    ARGS.prefix = ARGS.work / "wineprefix"

    def prepare(env):
        # No desktop entries for the shortcut in the user's home.
        env["wine"].env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"
    sys.exit(harness.run_session(ENV, rest, prefix=ARGS.prefix, locale="zh_CN.UTF-8",
                                 driver_exe=ARGS.driver, record_dir=ARGS.work / "requests",
                                 prepare=prepare))


if __name__ == "__main__":
    main()
