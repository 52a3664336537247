#!/usr/bin/env python3
"""How long kelo-cli --rpc takes to add many shares to a real aria2c with a secret, and in how
many RPC calls, beside the same analyses without --rpc. The shares are added paused, so aria2
downloads nothing. Needs the stand-in on the port of the build's API host:

    KELO_STANDIN_PORT=47161 tests/qt/with_standin.py --record-dir /tmp/kelo-bench -- \\
        python3 bench/rpc_add.py --program build/native/frontends/cli/kelo-cli [--count 1000]
"""

import argparse
import os
import socket
import statistics
import subprocess
import tempfile
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "cli"))
sys.dont_write_bytecode = True
from e2e_rpc import wait_for_port  # noqa: E402

SECRET = "bench-secret"


class CountingProxy:
    """Forwards each connection to aria2 and notes it: kelo-cli makes one per call. For each
    call, the bytes sent and how long it took from the connection to aria2's last byte."""

    def __init__(self, port: int, target: int):
        self.server = socket.create_server(("127.0.0.1", port))
        self.target = target
        self.calls = []  # [sent bytes, start, time of the last byte back]
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            call = [0, time.monotonic(), time.monotonic()]
            self.calls.append(call)
            upstream = socket.create_connection(("127.0.0.1", self.target))
            threading.Thread(target=self.pipe, args=(client, upstream, call, 0),
                             daemon=True).start()
            threading.Thread(target=self.pipe, args=(upstream, client, call, 2),
                             daemon=True).start()

    @staticmethod
    def pipe(source, sink, call, slot):
        try:
            while chunk := source.recv(65536):
                sink.sendall(chunk)
                if slot == 0:
                    call[0] += len(chunk)
                else:
                    call[2] = time.monotonic()
        except OSError:
            pass
        finally:
            try:
                sink.shutdown(socket.SHUT_WR)
            except OSError:
                pass


def start_aria2(port: int, folder: str):
    process = subprocess.Popen(
        ["aria2c", "--no-conf", "--enable-rpc", f"--rpc-listen-port={port}",
         f"--rpc-secret={SECRET}", f"--dir={folder}", "--console-log-level=error",
         "--summary-interval=0", "--stop-with-process", str(os.getpid())],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    wait_for_port(port)
    return process


def timed(command, stdin: bytes, env) -> float:
    start = time.monotonic()
    done = subprocess.run(command, input=stdin, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, env=env, check=False)
    took = time.monotonic() - start
    if done.returncode != 0:
        raise SystemExit(f"{command[:3]} ended with {done.returncode}: {done.stderr[-500:]!r}")
    return took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--port", type=int, default=47257, help="aria2's; the proxy's is +1")
    args = parser.parse_args()

    addresses = "".join(f"s/mirrors-{n}\n" for n in range(1, args.count + 1)).encode()
    env = dict(os.environ, KELO_ARIA2_SECRET=SECRET)
    rpc = [str(args.program), "--rpc", f"http://127.0.0.1:{args.port}/jsonrpc",
           "--rpc-option", "pause=true", "--json", "-"]
    analyses, added = [], []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(args.runs):
            analyses.append(timed([str(args.program), "--json", "-"], addresses, env))
            aria2 = start_aria2(args.port, folder)
            try:
                added.append(timed(rpc, addresses, env))
            finally:
                aria2.terminate()
                aria2.wait()
        aria2 = start_aria2(args.port, folder)
        proxy = CountingProxy(args.port + 1, args.port)
        try:
            counted = list(rpc)
            counted[2] = f"http://127.0.0.1:{args.port + 1}/jsonrpc"
            timed(counted, addresses, env)
        finally:
            aria2.terminate()
            aria2.wait()

    print(f"{args.count} shares, median of {args.runs} runs")
    print(f"  kelo-cli --json -            {statistics.median(analyses):.3f} s "
          "(the analyses alone)")
    print(f"  kelo-cli --rpc ... --json -  {statistics.median(added):.3f} s (analyses, then added)")
    print(f"  RPC calls: {len(proxy.calls)} (one aria2.getVersion, then system.multicall)")
    for sent, start, end in proxy.calls:
        print(f"    {sent:8d} bytes sent, answered in {end - start:.3f} s")


if __name__ == "__main__":
    main()
