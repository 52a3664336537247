#!/usr/bin/env python3
"""Checks a release made by scripts/release: the zip holds the built programs, the licence and
the read-me (as Notepad reads them); the MSI holds the same files and names the version; the
checksums verify; the version is the project's everywhere (both programs' version resources,
kelo-cli --version of the Debian package's program, the package, the MSI, the file names); the
licence is MIT in every download; no link time in the programs' headers.

usage: check_release.py --work DIR --version V --license FILE   (WORK as make_release.py left it)"""

import argparse
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import release_files  # noqa: E402

ARGS = None


def run(command, **kw) -> str:
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=120,
                          **kw).stdout


class ReleaseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = release_files.names(ARGS.version)
        cls.windows = ARGS.builds.parent / (ARGS.builds.name + "-windows")
        cls.native = ARGS.builds.parent / (ARGS.builds.name + "-native")
        cls.built = {
            "kelo.exe": (cls.windows / "frontends/win32/kelo.exe").read_bytes(),
            "kelo-cli.exe": (cls.windows / "frontends/cli/kelo-cli.exe").read_bytes(),
            "LICENSE.txt": ARGS.license.read_bytes().replace(b"\n", b"\r\n"),
            "README.txt": (cls.windows / "release/README.txt").read_bytes(),
        }
        cls.work = Path(tempfile.mkdtemp(prefix="kelo-release-"))

    def test_dist_holds_the_three_packages_and_their_checksums(self):
        expected = sorted([*self.names.values(), "SHA256SUMS"])
        self.assertEqual(sorted(p.name for p in ARGS.dist.iterdir()), expected)
        lines = (ARGS.dist / "SHA256SUMS").read_text().splitlines()
        self.assertEqual(sorted(line.split("  ")[1] for line in lines), sorted(self.names.values()))
        result = subprocess.run(["sha256sum", "-c", "--strict", "SHA256SUMS"], cwd=ARGS.dist,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_zip_members_are_the_built_files(self):
        with zipfile.ZipFile(ARGS.dist / self.names["zip"]) as archive:
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], sorted(self.built))
            stamp = time.gmtime(max(ARGS.epoch, 315532800))[:6]
            stamp = (*stamp[:5], stamp[5] // 2 * 2)  # a zip's times are in steps of 2 s
            for info in infos:
                self.assertEqual(archive.read(info), self.built[info.filename], info.filename)
                self.assertEqual(info.date_time, stamp, info.filename)
                self.assertEqual((info.create_system, info.external_attr), (0, 0x20), info.filename)

    def test_readme_and_licence_read_right_in_notepad(self):
        readme = self.built["README.txt"]
        self.assertTrue(readme.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line end that is not CR LF")
        text = readme.decode("utf-8")
        for word in (f"Kelo网盘下载助手 {ARGS.version}", "kelo.exe", "kelo-cli.exe", "aria2c -i -",
                     "MIT", "LICENSE.txt"):
            self.assertIn(word, text)
        licence = self.built["LICENSE.txt"].decode("ascii")
        self.assertTrue(licence.startswith("MIT License\r\n"))

    def test_programs_carry_the_version_and_no_link_time(self):
        numbers = release_files.four_numbers(ARGS.version)
        for name in ("kelo.exe", "kelo-cli.exe"):
            exe = self.built[name]
            self.assertEqual(release_files.version_numbers(exe), (numbers, numbers), name)
            for key in ("FileVersion", "ProductVersion"):
                self.assertEqual(release_files.version_string(exe, key), ARGS.version, (name, key))
            self.assertEqual(release_files.version_string(exe, "OriginalFilename"), name)
            self.assertIn("MIT", release_files.version_string(exe, "LegalCopyright"))
            self.assertEqual(release_files.pe_time_stamp(exe), 0, name)

    def test_msi_holds_the_files_and_names_the_version(self):
        msi = ARGS.dist / self.names["msi"]
        properties = dict(line.split("\t", 1) for line in run(["msiinfo", "export", str(msi),
                                                                "Property"]).splitlines()[3:])
        self.assertEqual(properties["ProductVersion"], ARGS.version)
        self.assertEqual(properties["ProductName"], "Kelo网盘下载助手")
        self.assertEqual(properties["ALLUSERS"], "1")
        self.assertIn("936", run(["msiinfo", "export", str(msi), "_ForceCodepage"]))
        summary = run(["msiinfo", "suminfo", str(msi)])
        self.assertIn("Comments: MIT License", summary)
        self.assertIn("Template: x64;2052", summary)
        shortcut = run(["msiinfo", "export", str(msi), "Shortcut"]).splitlines()[3].split("\t")
        self.assertEqual(shortcut[2], "Kelo网盘下载助手")
        out = self.work / "msi"
        out.mkdir()
        run(["msiextract", "-C", str(out), str(msi)])
        files = {p.name: p.read_bytes() for p in (out / "Kelo").iterdir()}
        self.assertEqual(files, self.built)

    def test_debian_package_names_the_version_and_the_licence(self):
        deb = ARGS.dist / self.names["deb"]
        self.assertEqual(run(["dpkg-deb", "-f", str(deb), "Version"]).strip(), ARGS.version)
        root = self.work / "deb"
        run(["dpkg-deb", "-x", str(deb), str(root)])
        copyright_file = (root / "usr/share/doc/kelo/copyright").read_text()
        self.assertIn("\nLicense: MIT\n", copyright_file)
        self.assertIn(" Permission is hereby granted, free of charge,", copyright_file)
        metainfo = next((root / "usr/share/metainfo").iterdir()).read_text()
        self.assertIn("<project_license>MIT</project_license>", metainfo)
        self.assertIn(f'<release version="{ARGS.version}"', metainfo)
        answer = run([str(root / "usr/bin/kelo-cli"), "--version"])
        self.assertTrue(answer.startswith(f"kelo-cli {ARGS.version} "), answer)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--license", type=Path, required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.dist = ARGS.work / "dist"
    ARGS.builds = ARGS.work / "build/release"
    ARGS.epoch = int((ARGS.work / "epoch").read_text())
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
