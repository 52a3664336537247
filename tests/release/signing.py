#!/usr/bin/env python3
"""Signing as scripts/release does it (tools/release/sign.sh), with a throw-away self-signed
certificate made here: the signed programs and MSI verify against that certificate, what is not
signed does not, and the signed kelo-cli.exe still runs under Wine.

usage: signing.py --work DIR --version V   (WORK as make_release.py left it)"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "e2e" / "win32"))
import harness  # noqa: E402
import release_files  # noqa: E402

ROOT = HERE.parents[1]
ARGS = None


def run(command, **kw):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, timeout=300,
                          **kw)


class SigningTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = ARGS.work / "signing"
        shutil.rmtree(cls.dir, ignore_errors=True)
        cls.dir.mkdir(parents=True)
        key, cls.cert, pfx, password = (cls.dir / n for n in ("key.pem", "cert.pem", "test.pfx",
                                                              "password"))
        password.write_text("throw-away\n")
        for command in (
                ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                 "-out", cls.cert, "-days", "2", "-subj", "/CN=Kelo test signing",
                 "-addext", "extendedKeyUsage=codeSigning"],
                ["openssl", "pkcs12", "-export", "-out", pfx, "-inkey", key, "-in", cls.cert,
                 "-passout", f"file:{password}"]):
            result = run(command)
            assert result.returncode == 0, result.stderr
        stage = ARGS.work / "build/release-windows/stage"
        cls.unsigned = {"kelo.exe": stage / "kelo.exe", "kelo-cli.exe": stage / "kelo-cli.exe",
                        "msi": ARGS.work / "dist" / release_files.names(ARGS.version)["msi"]}
        cls.signed = {}
        for name, path in cls.unsigned.items():
            cls.signed[name] = cls.dir / path.name
            shutil.copyfile(path, cls.signed[name])
        env = dict(os.environ, KELO_SIGN_PFX=str(pfx), KELO_SIGN_PASSWORD_FILE=str(password))
        result = run([ROOT / "tools/release/sign.sh", *cls.signed.values()], env=env)
        assert result.returncode == 0, result.stderr

    def verify(self, path: Path):
        return run(["osslsigncode", "verify", "-CAfile", self.cert, "-in", path])

    def test_signed_files_verify_against_the_certificate(self):
        for name, path in self.signed.items():
            result = self.verify(path)
            self.assertEqual(result.returncode, 0, f"{name}:\n{result.stdout}{result.stderr}")
            self.assertIn("Signature verification: ok", result.stdout, name)

    def test_unsigned_files_do_not_verify(self):
        for name, path in self.unsigned.items():
            self.assertNotEqual(self.verify(path).returncode, 0, name)

    def test_signed_console_program_still_runs_under_wine(self):
        display = harness.Display()
        wine = harness.Wine(ARGS.work / "wineprefix", "zh_CN.UTF-8", display.name)
        try:
            # Into a file, not a pipe: the Wine services this run may start keep what it inherits.
            out = self.dir / "version.out"
            with out.open("w") as stdout:
                result = wine.run([self.signed["kelo-cli.exe"], "--version"], stdout=stdout,
                                  stderr=subprocess.DEVNULL, timeout=120)
            self.assertEqual(result.returncode, 0)
            answer = out.read_text()
            self.assertTrue(answer.startswith(f"kelo-cli {ARGS.version} ("), answer)
        finally:
            wine.stop()
            display.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
