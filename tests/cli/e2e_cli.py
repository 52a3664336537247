#!/usr/bin/env python3
"""End-to-end tests of the command-line program against the stand-in service: its output in the
three formats, the requests the service receives, exit statuses, bad input, and its aria2 input
file handed to the real aria2c. Runs the Linux program, or with --wine the Windows console program
(all but the tests of a 100 KB argument, which a Windows command line cannot hold, and of the
progress line on a terminal).

Needs the stand-in on the port of the build's API host and its record directory in
KELO_QT_RECORD_DIR: run it through tests/qt/with_standin.py."""

import argparse
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "standin"))
sys.dont_write_bytecode = True
import replies  # noqa: E402

PORT = os.environ.get("KELO_STANDIN_PORT", "47161")
PREFIX = "/?ct=upload_api&ac=get_pick_code_info&version=1160&pickcode="
AGENT = b"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"
EMPTY_INPUT = "请正确输入Kelo网盘地址!!!"
# The short request bounds of kelo-cli-short-bounds (tests/e2e/short_request_bounds.h).
RECEIVE_WAIT, WHOLE_WAIT = 2.0, 5.0
EXPIRED = "提取码不存在或已过期。"
ARGS = None


def addresses(code: str) -> list:
    return [f"http://{host}/files/{code}/a.zip?t=1700000000&s=9f8e"
            for host in ("cu-dl.kelopan.com.example", "ct-dl.kelopan.example",
                         "bak-dl.kelopan.example")]


def good(address: str, code: str, name: str = "中文.zip") -> dict:
    unicom, telecom, backup = addresses(code)
    return {"address": address, "unicom": unicom, "telecom": telecom, "backup": backup,
            "file_name": name}


def with_message(address: str, message: str) -> dict:
    return {"address": address, "unicom": message, "telecom": message, "backup": message,
            "file_name": "", "message": message}


def failed(address: str) -> dict:
    return {"address": address, "unicom": "", "telecom": "", "backup": "", "file_name": ""}


def record_dir() -> Path:
    return Path(os.environ["KELO_QT_RECORD_DIR"])


def requests() -> list:
    return [p.read_bytes() for p in sorted(record_dir().glob("*.req"))]


def clear_requests():
    for p in record_dir().glob("*.req"):
        p.unlink()


def command(args, program=None) -> list:
    program = program or ARGS.program
    if ARGS.wine:
        return ["wine", str(program), *args]
    return [str(program), *args]


def environment() -> dict:
    env = dict(os.environ)
    if ARGS.wine:
        env.update(WINEDEBUG="-all", WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=",
                   LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8")
        env.setdefault("WINEPREFIX", str(ARGS.program.parents[3] / "wineprefix"))
    return env


def run(*args, stdin: bytes = b"", program=None, env=None):
    # Files, not pipes, take the output: the helper processes Wine starts beside the program
    # inherit its handles and outlive it, so a pipe would not end with the program.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.TemporaryFile() as given:
        given.write(stdin)
        given.seek(0)
        done = subprocess.run(command(args, program), stdin=given, stdout=out, stderr=err,
                              env=env or environment(), timeout=120)
        out.seek(0)
        err.seek(0)
        return done.returncode, out.read().decode("utf-8"), err.read().decode("utf-8", "replace")


def run_writing_to(stdout, *args, stdin: bytes = b"", close_stdout: bool = False):
    """Runs the program with SIGPIPE ignored, as some shells and services run it, its standard
    output going to `stdout` (a file object or descriptor) or closed; gives the exit status and
    standard error."""
    shell = "trap '' PIPE; " + ("exec 1>&-; " if close_stdout else "") + 'exec "$@"'
    with tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as given:
        given.write(stdin)
        given.seek(0)
        done = subprocess.run(["/bin/sh", "-c", shell, "sh", *command(args)], stdin=given,
                              stdout=stdout, stderr=err, env=environment(), timeout=120)
        err.seek(0)
        return done.returncode, err.read().decode("utf-8", "replace")


def everywhere(test):
    """Marks a test that also runs for the Windows program under Wine."""
    test.under_wine = True
    return test


class CliTest(unittest.TestCase):
    def setUp(self):
        if ARGS.wine and not getattr(getattr(self, self._testMethodName), "under_wine", False):
            self.skipTest("Linux program only")
        clear_requests()

    def assertRequestedCodes(self, codes):
        lines = [r.split(b"\r\n")[0] for r in requests()]
        self.assertEqual(lines, [b"GET " + PREFIX.encode() + c.encode("gbk") + b" HTTP/1.0"
                                 for c in codes])

    def json_lines(self, out: str) -> list:
        self.assertTrue(out.endswith("\n"), out)
        return [json.loads(line) for line in out.splitlines()]


class OutputTests(CliTest):
    @everywhere
    def test_plain_output_is_the_four_labelled_boxes_from_one_request(self):
        status, out, err = run("http://share.kelopan.example/s/abc123")
        unicom, telecom, backup = addresses("abc123")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, f"联通：{unicom}\n电信：{telecom}\n备份：{backup}\n文件名：中文.zip\n")
        self.assertEqual(len(requests()), 1)
        if ARGS.wine:
            # The request of the window program's HTTP layer, as its own end-to-end test checks it.
            head = requests()[0].split(b"\r\n")
            self.assertEqual(head[0], f"GET {PREFIX}abc123 HTTP/1.0".encode())
            headers = [h for h in head[1:] if h]
            self.assertIn(b"User-Agent: " + AGENT, headers)
            self.assertEqual([h for h in headers if h.lower().startswith(b"accept:")],
                             [b"Accept: */*"])
            for h in headers:
                self.assertFalse(h.lower().startswith((b"referer:", b"cookie:", b"authorization:")))
        else:
            # Byte for byte what the Linux window program sends (tests/qt).
            self.assertEqual(requests(), [
                b"GET " + PREFIX.encode() + b"abc123 HTTP/1.0\r\nHost: 127.0.0.1:" + PORT.encode()
                + b"\r\nUser-Agent: " + AGENT + b"\r\nAccept: */*\r\n\r\n"])

    @everywhere
    def test_json_lines_for_replies_messages_and_failures(self):
        cases = [
            ("http://share.kelopan.example/s/abc123", good("http://share.kelopan.example/s/abc123", "abc123")),
            ("expired", with_message("expired", EXPIRED)),
            ("", with_message("", EMPTY_INPUT)),
            ("no-reply", failed("no-reply")),
            ("html", failed("html")),
            ("s/name-slash", good("s/name-slash", "name-slash", "a\\/b.zip")),
            ("s/name-ascii", good("s/name-ascii", "name-ascii", "abc.zip")),
            ("s/提取码", good("s/提取码", "提取码")),
        ]
        status, out, _ = run("--json", *[address for address, _ in cases])
        self.assertEqual(status, 1)
        self.assertEqual(self.json_lines(out), [expected for _, expected in cases])
        # The empty address sends nothing; the others one request each, in order, the Chinese
        # pick code as its GBK bytes like the window program's.
        self.assertRequestedCodes(["abc123", "expired", "no-reply", "html", "name-slash",
                                   "name-ascii", "提取码"])

    @everywhere
    def test_aria2_entries_carry_the_mirrors_and_a_safe_name(self):
        status, out, err = run("--aria2", "s/abc123", "s/name-slash", "expired", "no-reply",
                               "s/name-twice", "s/no-name")
        self.assertEqual(status, 1)
        entry = lambda code, name: "\t".join(addresses(code)) + "\n" + (
            f"  out={name}\n" if name else "")
        self.assertEqual(out, entry("abc123", "中文.zip") + entry("name-slash", "a_b.zip")
                         + entry("name-twice", "b.zip") + entry("no-name", None))
        self.assertEqual(err, f"kelo-cli: expired: {EXPIRED}\n"
                              "kelo-cli: no-reply: no download address\n")

    @everywhere
    def test_plain_file_names_show_as_the_box_does(self):
        cases = [("name-slash", "a\\/b.zip"), ("name-twice", "b.zip"),
                 ("name-two-places", 'a.zip", "b.zip'), ("no-name", ""), ("提取码", "中文.zip")]
        for code, shown in cases:
            status, out, _ = run("s/" + code)
            self.assertEqual(status, 0, code)
            self.assertEqual(out.splitlines()[-1], "文件名：" + shown, code)

    @everywhere
    def test_several_addresses_each_under_its_address(self):
        status, out, _ = run("s/abc123", "expired")
        unicom, telecom, backup = addresses("abc123")
        self.assertEqual(status, 1)
        self.assertEqual(out, f"地址：s/abc123\n联通：{unicom}\n电信：{telecom}\n备份：{backup}\n"
                              "文件名：中文.zip\n\n"
                              f"地址：expired\n联通：{EXPIRED}\n电信：{EXPIRED}\n备份：{EXPIRED}\n"
                              "文件名：\n")
        self.assertRequestedCodes(["abc123", "expired"])


class InputTests(CliTest):
    @everywhere
    def test_standard_input_one_address_a_line(self):
        # An empty line is the empty address; CR LF line ends and a last line without a line
        # break count too, and the byte-order mark of an editor is no part of the first address.
        lines = "\ufeffs/abc\n\r\nexpired\r\ns/提取码".encode("utf-8")
        status, out, _ = run("--json", "-", stdin=lines)
        self.assertEqual(status, 1)
        self.assertEqual(self.json_lines(out), [
            good("s/abc", "abc"), with_message("", EMPTY_INPUT), with_message("expired", EXPIRED),
            good("s/提取码", "提取码")])
        self.assertRequestedCodes(["abc", "expired", "提取码"])

    @everywhere
    def test_each_line_is_answered_before_the_next_arrives(self):
        program = subprocess.Popen(command(["--json", "-"]), stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   env=environment())
        try:
            answers = []
            for code in ("s/one", "s/two"):
                program.stdin.write(code.encode() + b"\n")
                program.stdin.flush()
                ready, _, _ = select.select([program.stdout], [], [], 60)
                self.assertTrue(ready, f"no answer to {code} while standard input stays open")
                answers.append(json.loads(program.stdout.readline()))
            program.stdin.close()
            self.assertEqual(program.wait(timeout=60), 0)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            program.stdout.close()
        self.assertEqual(answers, [good("s/one", "one"), good("s/two", "two")])

    @everywhere
    def test_command_line_and_standard_input_mix_in_order(self):
        status, out, _ = run("--json", "s/first", "-", "s/last", stdin=b"s/a\ns/b\n")
        self.assertEqual(status, 0)
        self.assertEqual([r["address"] for r in self.json_lines(out)],
                         ["s/first", "s/a", "s/b", "s/last"])

    @everywhere
    def test_exit_statuses(self):
        cases = [
            (["s/abc123"], 0, 1), (["s/abc123", "s/x/"], 0, 2), (["expired"], 1, 1),
            ([""], 1, 0), (["no-reply"], 1, 1), (["empty"], 1, 1), (["s/abc123", "html"], 1, 2),
            (["--json", "--", "-x"], 0, 1),
            ([], 2, 0), (["--bogus", "s/abc123"], 2, 0), (["--json", "--aria2", "s/abc123"], 2, 0),
            (["-", "-"], 2, 0), (["--help"], 0, 0), (["--version"], 0, 0),
        ]
        for args, expected, sent in cases:
            clear_requests()
            status, out, err = run(*args)
            self.assertEqual(status, expected, args)
            self.assertEqual(len(requests()), sent, args)
            if expected == 2:
                self.assertEqual(out, "", args)
                self.assertIn("usage: kelo-cli", err, args)

    @everywhere
    def test_bad_input_gives_a_result_per_address(self):
        lines = [b"s/" + b"x" * 100_000, b"ab\x01cd", b"s/\xff\xfeab", b"a\x00b", b"s/last"]
        status, out, err = run("--json", "-", stdin=b"\n".join(lines) + b"\n")
        self.assertEqual(status, 1)
        results = self.json_lines(out)
        self.assertEqual(results[0], failed("s/" + "x" * 100_000))
        self.assertEqual(results[1], failed("ab\x01cd"))
        self.assertEqual(results[2], {"address": "s/\ufffd\ufffdab", "error": "not valid UTF-8"})
        self.assertEqual(results[3], {"address": "a\x00b", "error": "holds a 0 byte"})
        self.assertEqual(results[4], good("s/last", "last"))
        self.assertIn("not valid UTF-8, not analysed", err)
        # The long and the control-byte addresses cannot be sent as they are: no request at all.
        self.assertRequestedCodes(["last"])
        # In the plain listing an address not analysed leaves no block and no empty line.
        status, out, err = run("-", stdin=b"\xff\ns/ok\n")
        self.assertEqual(status, 1)
        self.assertTrue(out.startswith("地址：s/ok\n联通：http://"), out)
        self.assertEqual(err, "kelo-cli: \ufffd: not valid UTF-8, not analysed\n")

    # A Windows command line holds at most 32,767 characters.
    def test_bad_arguments_and_an_endless_line(self):
        status, out, _ = run("--json", "s/" + "x" * 100_000, "ab\x1b[2Jcd", b"s/\xff".decode(
            "utf-8", "surrogateescape"))
        self.assertEqual(status, 1)
        results = self.json_lines(out)
        self.assertEqual(results[:2], [failed("s/" + "x" * 100_000), failed("ab\x1b[2Jcd")])
        self.assertEqual(results[2]["error"], "not valid UTF-8")
        # A terminal escape in an address shows as U+FFFD in the plain listing and in notes,
        # and a note names a long address by its start.
        status, out, _ = run("ab\x1b[2Jcd", "s/ok")
        self.assertIn("地址：ab\ufffd[2Jcd\n", out)
        self.assertNotIn("\x1b", out)
        status, out, err = run("--aria2", "expired\x1b[2J", "x" * 5000)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "kelo-cli: expired\ufffd[2J: no download address\n"
                              f"kelo-cli: {'x' * 200}...: no download address\n")
        # Two MiB without a line break: cut, reported, and the next line still read.
        status, out, _ = run("--json", "-", stdin=b"y" * (2 << 20) + b"\ns/ok\n")
        results = self.json_lines(out)
        self.assertEqual(results[0]["error"], "longer than the 1 MiB a line may hold")
        self.assertEqual(results[1], good("s/ok", "ok"))
        self.assertEqual(status, 1)

    def test_progress_line_only_on_a_terminal_and_for_several_addresses(self):
        # The addresses each progress line counts. Standard input may hold one line only: the
        # line appears from its second.
        cases = [(["s/a", "s/b"], b"", [b"1/2", b"2/2"]), (["s/a"], b"", []),
                 (["-"], b"s/a\ns/b\n", [b"2"]), (["-"], b"s/a\n", [])]
        for args, lines, counted in cases:
            controller, terminal = pty.openpty()
            try:
                done = subprocess.run(command(args), stdout=subprocess.PIPE, stderr=terminal,
                                      input=lines, timeout=60)
                os.close(terminal)
                terminal = -1
                err = b""
                while True:
                    try:
                        chunk = os.read(controller, 65536)
                    except OSError:
                        break
                    if not chunk:
                        break
                    err += chunk
            finally:
                os.close(controller)
                if terminal >= 0:
                    os.close(terminal)
            self.assertEqual(done.returncode, 0)
            self.assertEqual(re.findall(rb"address ([0-9/]+)", err), counted, (args, err))
            if counted:
                self.assertTrue(err.endswith(b"\r"), err)  # blanked at the end
        status, _, err = run("s/a", "s/b")
        self.assertEqual((status, err), (0, ""))  # not a terminal: no progress


class OutputFailureTests(CliTest):
    FORMATS = ([], ["--json"], ["--aria2"])
    LINES = b"".join(b"s/w%d\n" % i for i in range(40))

    def assertStoppedAtTheFailure(self, status, err, why, most_requests, what):
        self.assertNotEqual(status, 0, what)
        self.assertEqual(err, f"kelo-cli: cannot write standard output: {why}\n", what)
        self.assertLessEqual(len(requests()), most_requests, what)

    @everywhere
    def test_a_full_disk_ends_the_run_at_the_first_address(self):
        for fmt in self.FORMATS:
            clear_requests()
            with open("/dev/full", "wb") as full:
                status, err = run_writing_to(full, *fmt, "-", stdin=self.LINES)
            self.assertStoppedAtTheFailure(status, err, "No space left on device", 1, fmt)
        with open("/dev/full", "wb") as full:
            status, err = run_writing_to(full, "--help")
        self.assertEqual((status, err), (1, "kelo-cli: cannot write standard output: "
                                             "No space left on device\n"))

    @everywhere
    def test_a_pipe_whose_reader_has_gone_ends_the_run_at_the_first_address(self):
        for fmt in self.FORMATS:
            clear_requests()
            reader, writer = os.pipe()
            os.close(reader)
            try:
                status, err = run_writing_to(writer, *fmt, "-", stdin=self.LINES)
            finally:
                os.close(writer)
            self.assertStoppedAtTheFailure(status, err, "Broken pipe", 1, fmt)

    def test_a_reader_that_stops_early_stops_the_requests(self):
        # head takes the first line and goes; what follows is requested for nobody.
        with tempfile.TemporaryFile() as given:
            given.write(b"".join(b"s/w%d\n" % i for i in range(200)))
            given.seek(0)
            done = subprocess.run(
                ["/bin/sh", "-c", "trap '' PIPE; \"$@\" | head -n 1", "sh",
                 *command(["--json", "-"])], stdin=given, capture_output=True, timeout=120)
        self.assertEqual(json.loads(done.stdout)["address"], "s/w0")
        self.assertIn(b"Broken pipe", done.stderr)
        self.assertLess(len(requests()), 10)

    @everywhere
    def test_a_closed_standard_output_costs_no_request(self):
        for fmt in self.FORMATS:
            clear_requests()
            status, err = run_writing_to(None, *fmt, "-", stdin=self.LINES, close_stdout=True)
            # Wine gives the Windows program a handle in its place, which fails at the first
            # write.
            self.assertStoppedAtTheFailure(status, err, "Bad file descriptor",
                                           1 if ARGS.wine else 0, fmt)

    def test_aria2_input_without_an_address_is_no_success(self):
        # Every address of these shares holds a format or a C1 control character: none is
        # written.
        status, out, err = run("--aria2", "s/a\u200bb", "s/a\u0085b")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err.count("no download address aria2 can take"), 2, err)
        status, out, _ = run("--aria2", "s/a\u200bb", "s/ok")
        self.assertEqual(status, 1)
        self.assertTrue(out.startswith(addresses("ok")[0]), out)


class BoundedRequestTests(CliTest):
    """The program with the short request bounds against a service that never stops sending."""

    @everywhere
    def test_headers_or_a_body_trickling_for_ever_end_at_the_whole_bound(self):
        program = ARGS.short_bounds_program
        if program is None:
            self.skipTest("run without --short-bounds-program")
        start = time.monotonic()
        self.assertEqual(run("s/abc123", program=program)[0], 0)
        starting = time.monotonic() - start  # the program's own start and a good request
        for code in ("header-drip-200", "drip-500"):
            start = time.monotonic()
            status, out, _ = run("--json", code, program=program)
            took = time.monotonic() - start
            print(f"  {code}: {took:.2f} s", file=sys.stderr)
            self.assertEqual((status, self.json_lines(out)), (1, [failed(code)]), code)
            # The Linux client's receive wait already ends the header trickle: no header line
            # comes within it.
            self.assertGreater(took, RECEIVE_WAIT - 0.5, code)
            self.assertLess(took, WHOLE_WAIT + starting + 3.0, code)


class HostileNameTests(CliTest):
    # The name's JSON text in the reply; what --json writes for it (the box's text with the
    # unsafe characters escaped); the out= name of the aria2 input.
    CASES = [
        (r"invoice\u202etxt.exe", r"invoice\u202etxt.exe", "invoice_txt.exe"),
        (r"\u2066a\u2069\u200e\u200f.pdf", r"\u2066a\u2069\u200e\u200f.pdf", "_a___.pdf"),
        (r"csi\u009b2J\u0085.txt", r"csi\u009b2J\u0085.txt", "csi2J.txt"),
        (r"line\u2028para\u2029.txt", r"line\u2028para\u2029.txt", "line_para_.txt"),
        (r"tag\udb40\udc01.txt", r"tag\udb40\udc01.txt", "tag_.txt"),
        (r"\ufeffbom\u00ad.txt", r"\ufeffbom\u00ad.txt", "_bom_.txt"),
        ("x" * 300 + ".txt", "x" * 300 + ".txt", "x" * 251 + ".txt"),
        (r"\u4e2d" * 100 + ".mp4", "中" * 100 + ".mp4", "中" * 83 + ".mp4"),
        (r"a\ud800b.txt", "a\ufffdb.txt", "a\ufffdb.txt"),  # a lone surrogate
        ("CON", "CON", "_CON"), ("nul.txt", "nul.txt", "_nul.txt"),
        ("Com1.tar.gz", "Com1.tar.gz", "_Com1.tar.gz"), (r"lpt9 .log", "lpt9 .log", "_lpt9 .log"),
        (r"..\/..\/etc\/passwd", r"..\\/..\\/etc\\/passwd", ".._.._etc_passwd"),
    ]

    @staticmethod
    def code(name_json: str) -> str:
        return "name-hex-" + name_json.encode("ascii").hex()

    def test_hostile_names_through_json_and_aria2(self):
        codes = [self.code(name) for name, _, _ in self.CASES]
        status, out, _ = run("--json", *codes)
        self.assertEqual(status, 0)
        lines = out.encode("utf-8").split(b"\n")
        self.assertEqual(lines[-1], b"")
        for (name, shown, _), line in zip(self.CASES, lines):
            # Only the unsafe characters are escaped; the rest is written as it is.
            self.assertIn(b'"file_name":"' + shown.encode("utf-8") + b'"}', line, name)
            self.assertEqual(line.decode("ascii", "ignore").count("\\u"), shown.count("\\u"),
                             name)
        status, out, _ = run("--aria2", *codes)
        self.assertEqual(status, 0)
        lines = out.encode("utf-8").split(b"\n")
        names = [line[len(b"  out="):].decode("utf-8") for line in lines if line.startswith(b"  ")]
        self.assertEqual(names, [safe for _, _, safe in self.CASES])
        for safe in names:
            self.assertLessEqual(len(safe.encode("utf-8")), 255, safe)

    def test_addresses_holding_unsafe_characters_stay_out_of_aria2_input(self):
        # The pick code sits in each address: a C1 control, a line separator or a bidi control
        # there leaves every address out.
        for code in ("a\u0085b", "a\u2028b", "a\u202eb"):
            clear_requests()
            status, out, err = run("--aria2", "s/" + code)
            self.assertEqual((status, out), (1, ""), code)
            self.assertIn("no download address aria2 can take", err)
            status, out, _ = run("--json", "s/" + code)
            escaped = json.dumps(code).strip('"')
            self.assertIn(f'"unicom":"http://cu-dl.kelopan.com.example/files/{escaped}/', out)


class Aria2Tests(CliTest):
    @everywhere
    def test_aria2c_fetches_from_the_three_mirrors_under_the_out_name(self):
        status, out, _ = run("--aria2", "http://share.kelopan.example/s/mirrors")
        self.assertEqual(status, 0)
        origin = f"http://127.0.0.1:{PORT}/mirror/"
        self.assertEqual(out.splitlines()[0].split("\t"), [
            origin + "cu-dl.kelopan.com.example/mirrors.bin",
            origin + "ct-dl.kelopan.example/mirrors.bin",
            origin + "bak-dl.kelopan.example/mirrors.bin"])
        folder = Path(tempfile.mkdtemp(prefix="kelo-aria2-"))
        try:
            clear_requests()
            subprocess.run(
                ["aria2c", "--no-conf", "--input-file=-", f"--dir={folder}", "--split=3",
                 "--min-split-size=1M", "--max-connection-per-server=3", "--max-tries=1",
                 "--file-allocation=none", "--console-log-level=warn", "--summary-interval=0",
                 "--download-result=hide", "--allow-overwrite=true"],
                input=out.encode("utf-8"), check=True, timeout=120)
            self.assertEqual([p.name for p in folder.iterdir()], ["镜像_下载 1.bin"])
            self.assertEqual((folder / "镜像_下载 1.bin").read_bytes(), replies.mirror_file())
            fetched = sorted(r.split(b"\r\n")[0] for r in requests())
            self.assertEqual(fetched, sorted(
                b"GET /mirror/" + host + b"/mirrors.bin HTTP/1.1"
                for host in (b"cu-dl.kelopan.com.example", b"ct-dl.kelopan.example",
                             b"bak-dl.kelopan.example")))
        finally:
            shutil.rmtree(folder)

    def test_aria2c_saves_a_hostile_name_under_its_safe_name_in_the_folder(self):
        name_json = r"..\/..\/invoice\u202etxt.exe"
        status, out, _ = run("--aria2", "s/mirrors-name-hex-" + name_json.encode().hex())
        self.assertEqual(status, 0)
        self.assertTrue(out.endswith("  out=.._.._invoice_txt.exe\n"), out)
        parent = Path(tempfile.mkdtemp(prefix="kelo-aria2-"))
        folder = parent / "downloads"
        folder.mkdir()
        try:
            subprocess.run(
                ["aria2c", "--no-conf", "--input-file=-", f"--dir={folder}", "--max-tries=1",
                 "--file-allocation=none", "--console-log-level=warn", "--summary-interval=0",
                 "--download-result=hide"],
                input=out.encode("utf-8"), check=True, timeout=120)
            self.assertEqual([p.name for p in parent.iterdir()], ["downloads"])
            self.assertEqual([p.name for p in folder.iterdir()], [".._.._invoice_txt.exe"])
            self.assertEqual((folder / ".._.._invoice_txt.exe").read_bytes(),
                             replies.mirror_file())
        finally:
            shutil.rmtree(parent)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--wine", action="store_true", help="the program is a Windows .exe")
    parser.add_argument("--short-bounds-program", type=Path,
                        help="the program built with the short request bounds")
    ARGS, rest = parser.parse_known_args()
    if ARGS.wine:
        # A wineserver of another locale would keep its code page; a persistent one of ours
        # spares every start of the program the server's own start.
        subprocess.run(["wineserver", "-k"], env=environment(), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-p"], env=environment(), check=False)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=environment(), check=False,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
    try:
        # The tests of the module run as the script: this one, or tests/cli/e2e_rpc.py, which
        # runs through this harness.
        unittest.main(argv=[sys.argv[0], "-v", *rest])
    finally:
        if ARGS.wine:
            subprocess.run(["wineserver", "-k"], env=environment(), check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
