#!/usr/bin/env python3
"""End-to-end tests of the Linux program: the real executable, driven through the test driver
plugin, against the stand-in service whose record directory is in KELO_QT_RECORD_DIR."""

import argparse
import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import qt_harness as h  # noqa: E402

# The port of the build's API host, which ctest passes on.
PORT = os.environ.get("KELO_STANDIN_PORT", "47161")

ARGS = None
TARGET = b"/?ct=upload_api&ac=get_pick_code_info&version=1160&pickcode="
ADDRESS = "http://share.kelopan.example/s/"
PATH = "/files/{}/a.zip?t=1700000000&s=9f8e"
HOSTS = ("http://cu-dl.kelopan.com.example", "http://ct-dl.kelopan.example",
         "http://bak-dl.kelopan.example")
# The bounds of the program built with short ones (tests/e2e/short_request_bounds.h), seconds.
RECEIVE_WAIT, WHOLE_WAIT, REDIRECTS = 2.0, 5.0, 5
# What a busy machine may add to a bound; a request that hangs takes minutes.
SLACK = 10.0


def requests():
    directory = Path(os.environ["KELO_QT_RECORD_DIR"])
    return [p.read_bytes() for p in sorted(directory.glob("*.req"))]


def clear_requests():
    directory = Path(os.environ["KELO_QT_RECORD_DIR"])
    for p in directory.glob("*.req"):
        p.unlink()


class ProgramTest(unittest.TestCase):
    def program(self) -> Path:
        return ARGS.program

    def setUp(self):
        clear_requests()
        self.log = tempfile.NamedTemporaryFile(suffix=".log", delete=False)
        self.p = h.Program(self.program(), ARGS.plugins, Path(self.log.name))

    def tearDown(self):
        self.p.close()
        Path(self.log.name).unlink()


class ShippedProgramTest(ProgramTest):

    def test_an_analysis_and_a_copy_then_escape_ends_the_program_with_code_0(self):
        x, y, width, height = (int(v) for v in self.p("rect MainWindow").split())
        self.assertEqual((width, height), (537, 295))
        self.assertEqual(self.p("focus"), h.EDIT1)
        self.p(f"settext {h.EDIT1} {h.hex_text('http://share.kelopan.example/s/abc123')}")
        self.p(f"click {h.BUTTON1}")
        self.p("sync")
        path = "/files/abc123/a.zip?t=1700000000&s=9f8e"
        self.assertEqual([self.p.text(c) for c in (h.EDIT2, h.EDIT3, h.EDIT4, h.EDIT6)],
                         ["http://cu-dl.kelopan.com.example" + path,
                          "http://ct-dl.kelopan.example" + path,
                          "http://bak-dl.kelopan.example" + path, "中文.zip"])
        self.assertEqual(requests(), [
            b"GET " + TARGET + b"abc123 HTTP/1.0\r\nHost: 127.0.0.1:" + PORT.encode() + b"\r\n"
            b"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"
            b"Accept: */*\r\n\r\n"])
        self.p(f"click {h.BUTTON3}")
        self.p("sync")
        self.assertEqual(h.text_of(self.p("clipboard")), "http://ct-dl.kelopan.example" + path)
        self.p(f"key MainWindow {h.KEY_ESCAPE} 0")
        self.assertEqual(self.p.exit_code(), 0)

    def test_about_opens_over_the_main_window_and_escape_closes_only_it(self):
        self.p(f"click {h.BUTTON5}")
        self.p.wait_for_window("AboutWindow")
        self.assertEqual(self.p.text("202").split("\r\n")[1], "版本：1.0")
        self.p(f"key AboutWindow {h.KEY_ESCAPE} 0")
        self.p.wait_for_window("AboutWindow", present=False)
        self.assertEqual(self.p.windows(), ["MainWindow"])
        self.assertEqual(self.p("focus"), h.BUTTON5)
        self.assertIsNone(self.p.process.poll())
        self.p(f"key MainWindow {h.KEY_ESCAPE} 0")
        self.assertEqual(self.p.exit_code(), 0)


class BoundedRequestTest(ProgramTest):
    """The program built with short request bounds, against a service that misbehaves."""

    def program(self) -> Path:
        if ARGS.short_bounds_program is None:
            self.skipTest("run without --short-bounds-program")
        return ARGS.short_bounds_program

    def analyze(self, code: str):
        self.p(f"settext {h.EDIT1} {h.hex_text(ADDRESS + code)}")
        self.p(f"click {h.BUTTON1}")
        self.p("sync")

    def boxes(self) -> list:
        return [self.p.text(c) for c in (h.EDIT2, h.EDIT3, h.EDIT4)]

    def test_each_fault_ends_within_its_bound_and_the_window_answers_the_next_click(self):
        def first_two(code):  # the kept bytes: addresses 1 and 2, nothing for the third
            return [HOSTS[0] + PATH.format(code), HOSTS[1] + PATH.format(code), ""]

        # The code, the bound that ends its request (0: it ends by itself), the boxes then.
        cases = [
            ("silent", RECEIVE_WAIT, [""] * 3),
            ("stall-head", RECEIVE_WAIT, [""] * 3),
            ("stall-body", RECEIVE_WAIT, first_two("stall-body")),
            ("drip-500", WHOLE_WAIT, [""] * 3),
            ("redirect-loop", 0, [""] * 3),
            ("reset", 0, first_two("reset")),
        ]
        good = [host + PATH.format("abc123") for host in HOSTS]
        self.p.timeout = WHOLE_WAIT + SLACK
        self.analyze("abc123")
        for code, bound, boxes in cases:
            with self.subTest(code=code):
                clear_requests()
                start = time.monotonic()
                self.analyze(code)
                blocked = time.monotonic() - start
                print(f"  {code}: blocked {blocked:.2f} s", file=sys.stderr)
                self.assertGreater(blocked, bound - 0.5)
                self.assertLess(blocked, bound + SLACK)
                self.assertEqual(self.boxes(), boxes)
                self.assertEqual(self.p.text(h.EDIT6), "")
                if code == "redirect-loop":
                    lines = [r.split(b"\r\n")[0] for r in requests()]
                    self.assertEqual(lines, [b"GET " + TARGET + code.encode() + b" HTTP/1.0"]
                                     * (REDIRECTS + 1))
                # The window takes the next click and the service's next answer.
                self.analyze("abc123")
                self.assertEqual(self.boxes(), good)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--plugins", type=Path, required=True)
    parser.add_argument("--short-bounds-program", type=Path)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
