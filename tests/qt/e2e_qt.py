#!/usr/bin/env python3
"""End-to-end tests of the Linux program: the real executable, driven through the test driver
plugin, against the stand-in service whose record directory is in KELO_QT_RECORD_DIR."""

import argparse
import hashlib
import os
import resource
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
        self.assertEqual(self.p.text("202").split("\r\n")[1], f"版本：{h.VERSION}")
        self.p(f"key AboutWindow {h.KEY_ESCAPE} 0")
        self.p.wait_for_window("AboutWindow", present=False)
        self.assertEqual(self.p.windows(), ["MainWindow"])
        self.assertEqual(self.p("focus"), h.BUTTON5)
        self.assertIsNone(self.p.process.poll())
        self.p(f"key MainWindow {h.KEY_ESCAPE} 0")
        self.assertEqual(self.p.exit_code(), 0)


class BrokenAboutTest(ProgramTest):
    """The program built with an AboutWindow that cannot be created."""

    def program(self) -> Path:
        if ARGS.broken_about_program is None:
            self.skipTest("run without --broken-about-program")
        return ARGS.broken_about_program

    def test_an_about_window_that_cannot_be_created_shows_the_error_box_and_the_main_window_goes_on(self):
        self.p(f"click {h.BUTTON5}")
        deadline = time.monotonic() + self.p.timeout
        while (box := self.p("box")) == "-":
            self.assertLess(time.monotonic(), deadline, "no error box")
            time.sleep(0.05)
        self.assertEqual(tuple(h.text_of(v) for v in box.split()), ("错误", "无法创建窗口。"))
        self.assertNotIn("AboutWindow", self.p.windows())
        self.p("closebox")
        self.p("sync")
        self.assertEqual(self.p("box"), "-")
        self.p(f"settext {h.EDIT1} {h.hex_text(ADDRESS + 'abc123')}")
        self.p(f"click {h.BUTTON1}")
        self.p("sync")
        self.assertEqual([self.p.text(c) for c in (h.EDIT2, h.EDIT3, h.EDIT4)],
                         [host + PATH.format("abc123") for host in HOSTS])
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
            # No header line within the receive wait: libcurl's client ends it there.
            ("header-drip-200", RECEIVE_WAIT, [""] * 3),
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


# A box shows at most this many UTF-16 units of a text (app/shown_text.h).
MOST_SHOWN = 32767
KEY_A, KEY_C, CTRL = 0x41, 0x43, 1
# The stand-in's hostile replies and the file names they carry, as the JSON writer gives them.
HOSTILE = {"hostile-name": "\\u0001" * ((48 << 20) // 6),
           "hostile-slashes": "\\/" * 10_000_000}


def memory_mib(pid: int, field: str) -> float:
    """A VmSize-like field of /proc/<pid>/status, in MiB."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    raise AssertionError(f"no {field} for {pid}")


class HostileReplyTest(ProgramTest):
    """Replies no real service sends, made to cost the program time and memory: the window shows
    the start of a huge file name at once and still copies all of it."""

    def analyze(self, code: str):
        self.p(f"settext {h.EDIT1} {h.hex_text(ADDRESS + code)}")
        self.p(f"click {h.BUTTON1}")
        self.p("sync")

    def assert_copied(self, expected: str):
        length, digest = self.p("clipboard-digest").split()
        self.assertEqual((int(length), digest),
                         (len(expected), hashlib.sha256(expected.encode()).hexdigest()))

    def test_a_huge_file_name_shows_its_start_and_copies_whole(self):
        self.p.timeout = 120
        for code, name in HOSTILE.items():
            with self.subTest(code=code):
                before = memory_mib(self.p.process.pid, "VmRSS")
                start = time.monotonic()
                self.analyze(code)
                blocked = time.monotonic() - start
                peak = memory_mib(self.p.process.pid, "VmHWM")
                print(f"  {code}: blocked {blocked:.2f} s, peak {peak:.0f} MiB "
                      f"(before {before:.0f} MiB)", file=sys.stderr)
                self.assertEqual([self.p.text(c) for c in (h.EDIT2, h.EDIT3, h.EDIT4)],
                                 [host + PATH.format(code) for host in HOSTS])
                self.assertEqual(self.p.text(h.EDIT6), name[:MOST_SHOWN])
                # Selected to the box's end, all of it, or from some way in, copies to the end
                # of the whole name; a selection that stops short copies only itself.
                self.p(f"select {h.EDIT6} 0 0")
                self.p(f"key MainWindow {KEY_A} {CTRL}")
                self.p(f"key MainWindow {KEY_C} {CTRL}")
                self.p("sync")
                self.assert_copied(name)
                self.p(f"select {h.EDIT6} 7 {MOST_SHOWN - 7}")
                self.p(f"key MainWindow {KEY_C} {CTRL}")
                self.p("sync")
                self.assert_copied(name[7:])
                self.p(f"select {h.EDIT6} 2 9")
                self.p(f"key MainWindow {KEY_C} {CTRL}")
                self.p("sync")
                self.assertEqual(h.text_of(self.p("clipboard")), name[2:11])
                # The window answers the next click.
                self.analyze("abc123")
                self.assertEqual(self.p.text(h.EDIT6), "中文.zip")

    def test_under_an_address_space_limit_the_error_box_or_the_result_never_a_signal(self):
        if ARGS.sanitized:
            self.skipTest("built with AddressSanitizer")
        code = "hostile-name"
        # Room above what the running program already holds: too little for the reply's
        # copies, about enough, and plenty.
        for headroom in (48, 160, 400):
            with self.subTest(headroom_mib=headroom):
                if headroom != 48:
                    self.p.close()
                    self.setUp()
                self.p.timeout = 120
                pid = self.p.process.pid
                limit = int((memory_mib(pid, "VmSize") + headroom) * (1 << 20))
                resource.prlimit(pid, resource.RLIMIT_AS, (limit, limit))
                outcome = self.outcome_of_click(code)
                print(f"  {headroom} MiB of room: {outcome}", file=sys.stderr)
                if outcome == "result":
                    self.assertEqual(self.p.text(h.EDIT6), HOSTILE[code][:MOST_SHOWN])
                    self.p(f"key MainWindow {h.KEY_ESCAPE} 0")
                    self.assertEqual(self.p.exit_code(), 0)
                else:
                    self.assertEqual(self.p.exit_code(), 255)  # -1

    def outcome_of_click(self, code: str) -> str:
        """"result", "box" (the error box was seen and closed) or "gone" (ended with -1 before
        the box could be read); a signal fails the test."""
        try:
            self.analyze(code)
            box = self.p("box")
            if box == "-":
                boxes = [self.p.text(c) for c in (h.EDIT2, h.EDIT3, h.EDIT4)]
                self.assertEqual(boxes, [host + PATH.format(code) for host in HOSTS])
                return "result"
            title, text = (h.text_of(v) for v in box.split())
            self.assertEqual((title, text), ("错误", "内存不足。"))
            self.p("closebox")
            return "box"
        except AssertionError:
            if self.p.process.poll() is None:
                raise
            self.assertGreaterEqual(self.p.process.returncode, 0, "ended by a signal")
            return "gone"


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--plugins", type=Path, required=True)
    parser.add_argument("--short-bounds-program", type=Path)
    parser.add_argument("--broken-about-program", type=Path)
    parser.add_argument("--sanitized", action="store_true")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
