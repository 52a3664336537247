#!/usr/bin/env python3
"""Runs a test command with the stand-in service on the port of the build's API host:
starts the service unless one already answers, points it at a fresh record directory whose path
the command gets in KELO_QT_RECORD_DIR, and afterwards stops it if it was started here, or
points it back where it recorded before. With --full-backlog the command also gets, in
KELO_FULL_BACKLOG_PORT, a loopback port whose listener takes no more connections: a connection
to it is never accepted, and only a client's connect wait ends it."""

import argparse
import os
import shutil
import socket
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
STANDIN = ROOT / "tools" / "standin"
# The port of the build's API host, which ctest passes on.
PORT = os.environ.get("KELO_STANDIN_PORT", "47161")


def ping():
    """The record directory of the stand-in that answers on the port, or None when none runs."""
    done = subprocess.run([sys.executable, str(STANDIN / "standin.py"), "--ping", "--port", PORT],
                          capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        return None
    lines = done.stdout.splitlines()
    return lines[1] if len(lines) > 1 else ""


def full_backlog_listener():
    """A listener with a backlog of none, filled: the kernel drops every further SYN, so a
    connect to its port neither succeeds nor is refused. Gives the sockets to keep open."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    sockets = [listener]
    for _ in range(2):
        filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        filler.setblocking(False)
        filler.connect_ex(listener.getsockname())
        sockets.append(filler)
    return sockets


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record-dir", type=Path, required=True)
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--full-backlog", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command

    shutil.rmtree(args.record_dir, ignore_errors=True)
    args.record_dir.mkdir(parents=True)
    earlier = ping()
    subprocess.run([str(STANDIN / "start.sh"), "--port", PORT, "--record-dir", str(args.record_dir)],
                   check=True, stdout=subprocess.DEVNULL, timeout=60)
    try:
        env = dict(os.environ, KELO_QT_RECORD_DIR=str(args.record_dir))
        backlog = full_backlog_listener() if args.full_backlog else []
        if backlog:
            env["KELO_FULL_BACKLOG_PORT"] = str(backlog[0].getsockname()[1])
        try:
            return subprocess.run(command, env=env, timeout=args.timeout).returncode
        except OSError as error:
            print(f"with_standin.py: cannot run {command[0]}: {error}", file=sys.stderr)
            return 1
        except subprocess.TimeoutExpired:
            print(f"with_standin.py: {command[0]} did not end within {args.timeout} s",
                  file=sys.stderr)
            return 1
    finally:
        if earlier is None:
            subprocess.run([str(STANDIN / "stop.sh"), "--port", PORT], timeout=60)
        else:
            subprocess.run([sys.executable, str(STANDIN / "standin.py"), "--record-to", earlier,
                            "--port", PORT], timeout=30)


if __name__ == "__main__":
    sys.exit(main())
