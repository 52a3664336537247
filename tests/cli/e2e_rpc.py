#!/usr/bin/env python3
"""End-to-end tests of kelo-cli --rpc: shares added to a real aria2c over its JSON-RPC and
downloaded from the stand-in's mirrors, the secret in each of its forms, the errors a user meets
(nothing listening, a wrong secret, a server that is not aria2, one that never answers), and
hostile replies from a scripted JSON-RPC server, which also shows the POST each HTTP client sends.
With --wine the Windows console program meets the same aria2c and the scripted server.

Needs the stand-in on the port of the build's API host and its record directory in
KELO_QT_RECORD_DIR: run it through tests/qt/with_standin.py. aria2c and the servers listen on
loopback ports the system hands out, so that runs of several trees or worktrees never meet."""

import json
import os
import queue
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "standin"))
sys.dont_write_bytecode = True
import e2e_cli as cli  # noqa: E402  (the harness of kelo-cli's other end-to-end tests)
import replies  # noqa: E402

STANDIN_PORT = os.environ.get("KELO_STANDIN_PORT", "47161")


def free_port() -> int:
    """A loopback port nothing listens on now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


ARIA2_PORT = free_port()
# A secret with every character the URL form must percent-encode, and one that is not ASCII.
SECRET = "p@ss:w/rd %中+#?"
SECRET_IN_URL = "p%40ss%3Aw%2Frd%20%25%E4%B8%AD+%23%3F"
ARIA2_URL = f"http://127.0.0.1:{ARIA2_PORT}/jsonrpc"
MOTRIX_HINT = "is aria2 running with --enable-rpc? aria2 listens on port 6800 unless told " \
              "otherwise (--rpc-listen-port), Motrix on 16800"


def run(*args, secret=None, stdin: bytes = b"", program=None):
    """kelo-cli's status, standard output and error, and how long it took; KELO_ARIA2_SECRET is
    `secret`, or not set."""
    env = {k: v for k, v in cli.environment().items() if k != "KELO_ARIA2_SECRET"}
    if secret is not None:
        env["KELO_ARIA2_SECRET"] = secret
    start = time.monotonic()
    status, out, err = cli.run(*args, stdin=stdin, program=program, env=env)
    return status, out, err, time.monotonic() - start


def wait_for_port(port: int, seconds: float = 30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError(f"nothing listens on port {port}")


class Aria2:
    """A real aria2c with its JSON-RPC on loopback and a secret, downloading into a folder."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="kelo-rpc-"))
        self.process = subprocess.Popen(
            ["aria2c", "--no-conf", "--enable-rpc", f"--rpc-listen-port={ARIA2_PORT}",
             f"--rpc-secret={SECRET}", f"--dir={self.folder / 'default'}",
             "--file-allocation=none", "--console-log-level=warn", "--summary-interval=0",
             "--max-tries=1", "--auto-file-renaming=false", "--stop-with-process",
             str(os.getpid())],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        wait_for_port(ARIA2_PORT)

    def call(self, method: str, *params):
        body = json.dumps({"jsonrpc": "2.0", "id": "t", "method": method,
                           "params": ["token:" + SECRET, *params]}).encode()
        request = urllib.request.Request(ARIA2_URL, body, {"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=30) as reply:
            return json.loads(reply.read())["result"]

    def wait_complete(self, gid: str, seconds: float = 120) -> dict:
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            status = self.call("aria2.tellStatus", gid)
            if status["status"] in ("complete", "error", "removed"):
                return status
            time.sleep(0.2)
        raise AssertionError(f"download {gid} not done within {seconds} s")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class Listener:
    """A loopback server on its own thread: `answer(connection)` meets each connection."""

    def __init__(self, answer):
        self.socket = socket.create_server(("127.0.0.1", 0))
        self.port = self.socket.getsockname()[1]
        self.url = f"http://127.0.0.1:{self.port}/jsonrpc"
        self.answer = answer
        self.connections = 0
        self.open = []
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            self.connections += 1
            self.open.append(connection)
            threading.Thread(target=self.answer, args=(connection,), daemon=True).start()

    def close(self):
        # A shutdown wakes the thread waiting in accept(); a close alone would leave it listening.
        try:
            self.socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.socket.close()
        self.thread.join(timeout=10)
        for connection in self.open:
            try:
                connection.close()
            except OSError:
                pass


def read_request(connection) -> tuple:
    """An HTTP request's head (bytes) and body, as far as its Content-Length says."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            return data, b""
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            break
        body += chunk
    return head, body


def http_reply(status: str, body: bytes, content_type: bytes = b"application/json",
               extra: bytes = b"") -> bytes:
    return (b"HTTP/1.1 " + status.encode() + b"\r\nContent-Type: " + content_type +
            b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n" + extra +
            b"Connection: close\r\n\r\n" + body)


def rpc_result(result) -> bytes:
    return json.dumps({"id": "kelo-cli", "jsonrpc": "2.0", "result": result}).encode()


def rpc_error(message: str, code: int = 1) -> bytes:
    return json.dumps({"id": "kelo-cli", "jsonrpc": "2.0",
                       "error": {"code": code, "message": message}}).encode()


VERSION_REPLY = http_reply("200 OK", rpc_result({"version": "9.9.9", "enabledFeatures": []}))


class Scripted:
    """A JSON-RPC server that records each request and gives the next scripted raw reply."""

    def __init__(self):
        self.requests = []
        self.replies = queue.Queue()
        self.listener = Listener(self.answer)

    def script(self, *raw_replies):
        while not self.replies.empty():
            self.replies.get()
        self.requests.clear()
        for raw in raw_replies:
            self.replies.put(raw)

    def answer(self, connection):
        with connection:
            head, body = read_request(connection)
            self.requests.append((head, body))
            try:
                raw = self.replies.get_nowait()
            except queue.Empty:
                return
            try:
                connection.sendall(raw)
            except OSError:
                pass

    def close(self):
        self.listener.close()


def mirrors(code: str) -> list:
    origin = f"http://127.0.0.1:{STANDIN_PORT}/mirror/"
    return [origin + host + f"/{code}.bin"
            for host in ("cu-dl.kelopan.com.example", "ct-dl.kelopan.example",
                         "bak-dl.kelopan.example")]


SERVERS = {}


def setUpModule():
    SERVERS["aria2"] = Aria2()
    SERVERS["scripted"] = Scripted()


def tearDownModule():
    for server in SERVERS.values():
        server.stop() if isinstance(server, Aria2) else server.close()


class RpcTest(unittest.TestCase):
    @property
    def aria2(self) -> Aria2:
        return SERVERS["aria2"]

    @property
    def scripted(self) -> Scripted:
        return SERVERS["scripted"]

    def setUp(self):
        if cli.ARGS.wine and not getattr(getattr(self, self._testMethodName), "under_wine",
                                         False):
            self.skipTest("Linux program only")
        cli.clear_requests()

    def folder(self, name: str) -> Path:
        folder = self.aria2.folder / name
        folder.mkdir()
        return folder

    def json_lines(self, out: str) -> list:
        self.assertTrue(out.endswith("\n"), out)
        return [json.loads(line) for line in out.splitlines()]


class Aria2Tests(RpcTest):
    @cli.everywhere
    def test_a_batch_is_added_with_its_mirrors_and_names_and_downloads_whole(self):
        folder = self.folder("batch")
        codes = ["mirrors-1", "mirrors-2", "mirrors-3"]
        status, out, err, _ = run(
            "--rpc", ARIA2_URL, "--json", "--dir", str(folder), "--rpc-option", "split=3",
            "--rpc-option", "min-split-size=1M", "--rpc-option", "max-connection-per-server=3",
            *[f"http://share.kelopan.example/s/{code}" for code in codes], secret=SECRET)
        self.assertEqual((status, err), (0, ""))
        lines = self.json_lines(out)
        self.assertEqual([(line["address"], line["file_name"]) for line in lines],
                         [(f"http://share.kelopan.example/s/{code}", f"镜像_下载 {n}.bin")
                          for n, code in enumerate(codes, 1)])
        for n, (code, line) in enumerate(zip(codes, lines), 1):
            done = self.aria2.wait_complete(line["gid"])
            self.assertEqual(done["status"], "complete", done)
            size = str(replies.MIRROR_FILE_BYTES)
            self.assertEqual((done["totalLength"], done["completedLength"]), (size, size))
            self.assertEqual(done["dir"], str(folder))
            files = done["files"]
            self.assertEqual(len(files), 1)
            self.assertEqual(files[0]["path"], str(folder / f"镜像_下载 {n}.bin"))
            # The share's three addresses are mirrors of the one file.
            # aria2 lists a mirror again for each connection it made to it.
            self.assertEqual({u["uri"] for u in files[0]["uris"]}, set(mirrors(code)))
            self.assertEqual((folder / f"镜像_下载 {n}.bin").read_bytes(), replies.mirror_file())
        self.assertEqual(sorted(p.name for p in folder.iterdir()),
                         [f"镜像_下载 {n}.bin" for n in (1, 2, 3)])
        # The pieces came from all three mirror hosts of each share.
        fetched = {r.split(b"\r\n")[0].split(b" ")[1] for r in cli.requests()
                   if r.startswith(b"GET /mirror/")}
        self.assertEqual(fetched, {u.split(f":{STANDIN_PORT}", 1)[1].encode()
                                   for code in codes for u in mirrors(code)})

    def test_plain_output_and_the_shares_that_were_not_added(self):
        folder = self.folder("mixed")
        status, out, err, _ = run("--rpc", "--rpc=" + ARIA2_URL, "--dir", str(folder),
                                  "--rpc-option", "pause=true", "s/mirrors-4", "expired",
                                  "no-reply", "-", stdin=b"s/mirrors-5\n\xff\n", secret=SECRET)
        self.assertEqual(status, 1, err)
        lines = [line.split("\t") for line in out.splitlines()]
        self.assertEqual([(line[0], line[2]) for line in lines],
                         [("s/mirrors-4", "镜像_下载 4.bin"), ("s/mirrors-5", "镜像_下载 5.bin")])
        for _, gid, name in lines:
            state = self.aria2.call("aria2.tellStatus", gid, ["status", "files"])
            self.assertEqual(state["status"], "paused")
            self.assertEqual(state["files"][0]["path"], str(folder / name))
        self.assertEqual(err, "kelo-cli: expired: 提取码不存在或已过期。\n"
                              "kelo-cli: no-reply: no download address\n"
                              "kelo-cli: \ufffd: not valid UTF-8, not analysed\n")

    def test_the_secret_in_each_of_its_forms(self):
        url_form = f"http://token:{SECRET_IN_URL}@127.0.0.1:{ARIA2_PORT}/jsonrpc"
        with tempfile.TemporaryDirectory() as scratch:
            secret_file = Path(scratch) / "secret"
            secret_file.write_bytes(b"\xef\xbb\xbf" + SECRET.encode() + b"\r\nnot this line\n")
            # The file and the address's token win over the environment.
            for args, secret in [([ARIA2_URL], SECRET),
                                 ([ARIA2_URL, "--rpc-secret-file", str(secret_file)], None),
                                 ([ARIA2_URL, "--rpc-secret-file", str(secret_file)], "wrong"),
                                 ([url_form], "wrong")]:
                status, out, err, _ = run("--rpc", *args, "--check", secret=secret)
                self.assertEqual((status, err), (0, ""), args)
                # The address printed is the one requested: without the secret.
                self.assertRegex(out, r"^aria2 1\.\d+\.\d+ at " + ARIA2_URL + "\n$")
        status, out, err, _ = run("--rpc", url_form, "--rpc-option", "pause=true",
                                  "--json", "s/mirrors-6")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(self.json_lines(out)[0]["file_name"], "镜像_下载 6.bin")


class ErrorTests(RpcTest):
    def assertRefused(self, args, secret, message, within=30.0, program=None):
        status, out, err, took = run(*args, "s/mirrors-1", secret=secret, program=program)
        self.assertEqual((status, out), (3, ""), err)
        self.assertEqual(err, "kelo-cli: " + message + "\n")
        self.assertLess(took, within)
        # aria2 is checked before any share is analysed.
        self.assertEqual(cli.requests(), [])

    @cli.everywhere
    def test_nothing_listening(self):
        url = f"http://127.0.0.1:{free_port()}/jsonrpc"
        self.assertRefused(["--rpc", url], SECRET,
                           f"cannot connect to aria2 at {url} (connection refused or no such "
                           f"host): {MOTRIX_HINT}")

    @cli.everywhere
    def test_a_wrong_secret_or_none(self):
        self.assertRefused(["--rpc", ARIA2_URL], "wrong",
                           f"aria2 at {ARIA2_URL} refused the secret: the secret from "
                           "KELO_ARIA2_SECRET does not match aria2's --rpc-secret")
        self.assertRefused(["--rpc", ARIA2_URL], None,
                           f"aria2 at {ARIA2_URL} wants a secret (it runs with --rpc-secret): "
                           "set KELO_ARIA2_SECRET, or give --rpc-secret-file FILE")

    def test_a_server_that_is_not_aria2(self):
        def not_found(connection):
            with connection:
                read_request(connection)
                connection.sendall(http_reply("404 Not Found", b"<html>no</html>", b"text/html"))
        listener = Listener(not_found)
        try:
            url = listener.url
            self.assertRefused(["--rpc", url], SECRET,
                               f"{url} answered (HTTP 404), but not as aria2's JSON-RPC: is that "
                               "aria2's RPC address, http://HOST:PORT/jsonrpc?")
        finally:
            listener.close()

    @cli.everywhere
    def test_a_server_that_never_answers(self):
        listener = Listener(lambda connection: None)
        try:
            url = listener.url
            # The short bounds: 2 s between bytes, 5 s in all.
            self.assertRefused(["--rpc", url], SECRET,
                               f"no answer from {url} within the request's bounds (2 s to "
                               "connect, 2 s between bytes, 5 s in all): is aria2 hung, or is "
                               "another program listening on that port?",
                               within=15, program=cli.ARGS.short_bounds_program)
            self.assertEqual(listener.connections, 1)
        finally:
            listener.close()


class ScriptedTests(RpcTest):
    """Replies only a broken or hostile server gives, and the requests as they were sent."""

    @property
    def URL(self) -> str:
        return self.scripted.listener.url

    @cli.everywhere
    def test_the_post_as_sent(self):
        self.scripted.script(VERSION_REPLY)
        status, out, err, _ = run("--rpc", self.URL, "--check", secret="s3")
        self.assertEqual((status, out, err), (0, f"aria2 9.9.9 at {self.URL}\n", ""))
        [(head, body)] = self.scripted.requests
        lines = head.split(b"\r\n")
        self.assertEqual(lines[0], b"POST /jsonrpc HTTP/1.1")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(b":")
            headers.setdefault(name.strip().lower(), []).append(value.strip())
        self.assertEqual(headers[b"content-type"], [b"application/json"])
        self.assertEqual(headers[b"content-length"], [str(len(body)).encode()])
        self.assertEqual(headers[b"host"], [f"127.0.0.1:{self.scripted.listener.port}".encode()])
        self.assertNotIn(b"expect", headers)
        self.assertEqual(json.loads(body), {"jsonrpc": "2.0", "id": "kelo-cli",
                                            "method": "aria2.getVersion",
                                            "params": ["token:s3"]})

    @cli.everywhere
    def test_one_multicall_with_each_share_and_its_token(self):
        self.scripted.script(VERSION_REPLY, http_reply("200 OK", rpc_result(
            [["2089b05ecca3d829"], ["00000000000000a1"]])))
        status, out, _, _ = run("--rpc", self.URL, "--dir", "/downloads/中", "--rpc-option",
                                "split=8", "--json", "s/mirrors-1", "s/name-slash",
                                secret=SECRET)
        self.assertEqual(status, 0)
        self.assertEqual([line["gid"] for line in self.json_lines(out)],
                         ["2089b05ecca3d829", "00000000000000a1"])
        self.assertEqual(len(self.scripted.requests), 2)
        call = json.loads(self.scripted.requests[1][1])
        self.assertEqual(call["method"], "system.multicall")
        token = "token:" + SECRET
        self.assertEqual(call["params"], [[
            {"methodName": "aria2.addUri",
             "params": [token, mirrors("mirrors-1"),
                        {"out": "镜像_下载 1.bin", "dir": "/downloads/中", "split": "8"}]},
            {"methodName": "aria2.addUri",
             "params": [token, [f"http://{h}/files/name-slash/a.zip?t=1700000000&s=9f8e"
                                for h in ("cu-dl.kelopan.com.example", "ct-dl.kelopan.example",
                                          "bak-dl.kelopan.example")],
                        {"out": "a_b.zip", "dir": "/downloads/中", "split": "8"}]},
        ]])

    @cli.everywhere
    def test_hostile_replies_to_the_check(self):
        url = self.URL
        target = Listener(lambda connection: connection.close())
        redirect = target.url
        not_rpc = (f"{url} answered (HTTP %d), but not as aria2's JSON-RPC: is that aria2's RPC "
                   "address, http://HOST:PORT/jsonrpc?")
        cases = [
            (http_reply("200 OK", b"not json at all"), not_rpc % 200),
            (http_reply("200 OK", b'{"result": {"enabledFeatures": []}}'), not_rpc % 200),
            (http_reply("200 OK", b"[" * 100000), not_rpc % 200),
            (http_reply("307 Temporary Redirect", b"", extra=f"Location: {redirect}\r\n".encode()),
             not_rpc % 307),
            (http_reply("200 OK", b" " * (9 << 20)),
             f"the reply from {url} is longer than 8 MiB: not aria2's JSON-RPC"),
            (b"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"result\":",
             f"the connection to {url} broke before a whole HTTP reply came: is that aria2's "
             "RPC address?"),
            # WinINet reads a peer that sends no status line as an HTTP/0.9 server's body.
            (b"SSH-2.0-OpenSSH_9.2\r\n",
             not_rpc % 200 if cli.ARGS.wine else
             f"the connection to {url} broke before a whole HTTP reply came: is that aria2's "
             "RPC address?"),
            (http_reply("400 Bad Request", rpc_error("Unauthorized")),
             f"aria2 at {url} refused the secret: the secret from KELO_ARIA2_SECRET does not "
             "match aria2's --rpc-secret"),
            (http_reply("200 OK", rpc_error("no\x1b[2J" + "x" * 1000, 7)),
             f"aria2 at {url} refused aria2.getVersion: aria2: no\ufffd[2J" + "x" * 292 +
             "... (code 7)"),
        ]
        try:
            for raw, message in cases:
                self.scripted.script(raw)
                status, out, err, _ = run("--rpc", url, "--check", secret="s")
                self.assertEqual((status, out, err), (3, "", "kelo-cli: " + message + "\n"),
                                 raw[:60])
            # A redirect is not followed: the secret goes nowhere but the address given.
            self.assertEqual(target.connections, 0)
        finally:
            target.close()
        # A version is printed as text, whatever it holds.
        self.scripted.script(http_reply("200 OK", rpc_result({"version": "1\x1b[2J\n2"})))
        status, out, _, _ = run("--rpc", url, "--check")
        self.assertEqual((status, out), (0, f"aria2 1\ufffd[2J\ufffd2 at {url}\n"))

    @cli.everywhere
    def test_hostile_replies_to_the_shares(self):
        shares = ["s/a", "s/b", "s/c", "s/d"]
        refused = "aria2: bad\ufffduri (code 1)"
        # Each share's answer stands on its own.
        self.scripted.script(VERSION_REPLY, http_reply("200 OK", rpc_result([
            ["2089b05ecca3d829"], {"code": 1, "message": "bad\nuri"}, ["\x1b[2J"],
            ["2089b05ecca3d82a", "extra"]])))
        status, out, _, _ = run("--rpc", self.URL, "--json", *shares)
        self.assertEqual(status, 1)
        not_gid = "aria2's answer for this share is not a download's id"
        self.assertEqual([line.get("gid", line.get("error")) for line in self.json_lines(out)],
                         ["2089b05ecca3d829", refused, not_gid, not_gid])
        # An answer that does not fit the call fails every share of it, and aria2 counts as lost.
        for result in ([["2089b05ecca3d829"]], {"a": 1}):
            self.scripted.script(VERSION_REPLY, http_reply("200 OK", rpc_result(result)))
            status, out, err, _ = run("--rpc", self.URL, "--json", *shares)
            self.assertEqual(status, 3)
            mismatch = f"aria2's answer to {self.URL} does not match the shares sent"
            self.assertEqual([line["error"] for line in self.json_lines(out)], [mismatch] * 4)
            self.assertEqual(err, f"kelo-cli: aria2 stopped answering: {mismatch}\n")


if __name__ == "__main__":
    cli.main()
