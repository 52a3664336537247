#!/usr/bin/env python3
"""What a real screen reader says while a user walks the Linux program with the keyboard: Orca on
an X display, on a session bus of its own, the program driven by real keys through xdotool, and
what Orca says read from its debug log. Every box's announcement on taking the focus
must end with the box's whole text: by Tab and Shift+Tab (the text selected) and with nothing
selected, for the empty-input message, a typed address, long download addresses and a Chinese
file name.

Run by hand where Orca, speech-dispatcher and xdotool are installed (Debian: orca,
speech-dispatcher, xdotool), one at a time: Orca will not start beside another Orca of the same
user. It takes one to two minutes:

    tests/qt/orca_walk.py --program build/native/frontends/qt/kelo --plugins build/native/qt-driver

Prints a table of what Orca said at each stop; the exit status is 0 when every box was read whole.
--log keeps Orca's debug log."""

import argparse
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty
from pathlib import Path

sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import qt_harness as h  # noqa: E402

SESSION_MARK = "KELO_ORCA_SESSION"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
MESSAGE = "请正确输入Kelo网盘地址!!!"
TYPED = "http://kelo.invalid/s/abc123"
LONG = ["http://{}/files/abc123/{}/%E4%B8%AD%E6%96%87%E8%B5%84%E6%96%99.zip"
        "?t=1700000000&s=9f8e0d1c2b3a4958".format(host, "0123456789abcdef" * 6)
        for host in ("cu-dl.kelopan.com.example", "ct-dl.kelopan.example", "bak-dl.kelopan.example")]
CHINESE_NAME = "中文资料合集（第二版）.zip"
CHINESE_ADDRESS = "http://share.kelopan.example/s/提取码"
BOXES = {"地址": h.EDIT1, "联通": h.EDIT2, "电信": h.EDIT3, "备份": h.EDIT4, "文件名": h.EDIT6}
# The Tab stops after 地址, in order, and what each is.
STOPS = ["分析", "复制地址（联通）", "联通", "复制地址（电信）", "电信", "复制地址（备份）", "备份",
         "文件名", "关于", "地址"]


class Orca:
    """Orca with preferences of its own, speaking into its debug log. The log goes to a terminal
    of our own: written to a file, Orca's debug output waits in a buffer of its own."""

    def __init__(self, folder: Path):
        self.log = folder / "orca-debug.log"
        self._output = bytearray()
        self._lock = threading.Lock()
        controller, terminal = pty.openpty()
        tty.setraw(terminal)
        self.process = subprocess.Popen(
            ["orca", "-u", str(folder / "prefs"), "--debug-file", "/dev/stdout"],
            stdin=subprocess.DEVNULL, stdout=terminal, stderr=terminal)
        os.close(terminal)
        self._reader = threading.Thread(target=self._read, args=(controller,), daemon=True)
        self._reader.start()
        try:
            self.wait_for("Screen reader on.", 60)
        except AssertionError:
            self.close()
            raise

    def _read(self, controller):
        with open(self.log, "wb") as log:
            while True:
                try:
                    chunk = os.read(controller, 65536)
                except OSError:  # Orca has ended
                    break
                if not chunk:
                    break
                log.write(chunk)
                with self._lock:
                    self._output += chunk
        os.close(controller)

    def said(self) -> list:
        with self._lock:
            text = self._output.decode("utf-8", "replace")
        return SPOKEN.findall(text)

    def wait_for(self, words: str, seconds: float):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(words in s for s in self.said()):
                return
            time.sleep(0.2)
        raise AssertionError(f"Orca did not say {words!r} within {seconds} s")

    def after(self, action, expect=None, quiet=1.0, seconds=20.0) -> list:
        """Runs `action` and gives what Orca said from then until it has said something (holding
        `expect`, when given) and then been quiet a while."""
        before = len(self.said())
        action()
        deadline = time.monotonic() + seconds
        count, last_change = before, time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            said = self.said()
            if len(said) != count:
                count, last_change = len(said), time.monotonic()
                continue
            heard = said[before:]
            if heard and (expect is None or any(expect in w for w in heard)) and \
                    time.monotonic() - last_change >= quiet:
                break
        return self.said()[before:]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._reader.join(10)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def announcement(words: list) -> str:
    """What the user hears last: Orca's key echo ('tab') is left out."""
    spoken = [w for w in words if w.strip().lower() not in ("tab", "shift tab", "left shift")]
    return " | ".join(spoken)


def shortened(said: str) -> str:
    """Each long utterance by its start and its end, which is what the table is about."""
    return " / ".join(w if len(w) <= 48 else w[:24] + "…" + w[-20:] for w in said.split(" | "))


def reads_whole(words: list, text: str) -> bool:
    """The last thing Orca says on the box ends with its whole text (then perhaps 'selected')."""
    spoken = [w for w in words if w.strip().lower() not in ("tab", "shift tab", "left shift")]
    if not spoken:
        return False
    last = re.sub(r"\s*selected$", "", spoken[-1].rstrip(" ."))
    return last.rstrip(" .").endswith(text.rstrip(" ."))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--plugins", type=Path, required=True)
    parser.add_argument("--log", type=Path, help="keep Orca's debug log here")
    args = parser.parse_args()
    if not os.environ.get(SESSION_MARK):
        for tool in ("orca", "xdotool", "dbus-run-session"):
            if not shutil.which(tool):
                sys.exit(f"{tool} is not installed")
        # Orca refuses to start beside another Orca of the same user, whatever its session.
        if subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True).returncode == 0:
            sys.exit("another Orca runs for this user: end it first")
        h.rerun_in_own_session(SESSION_MARK)

    folder = Path(tempfile.mkdtemp(prefix="kelo-orca-"))
    rows = []  # (walk, stop, what Orca said, box text or None, read whole)
    orca = Orca(folder)
    program = None
    try:
        program = h.Program(args.program, args.plugins, folder / "program.log")
        orca.after(lambda: program("activate MainWindow"), quiet=1.5)
        texts = {name: "" for name in BOXES}

        def stop(walk, name, action):
            words = orca.after(action, expect=name)
            text = texts.get(name)
            rows.append((walk, name, announcement(words), text,
                         None if text is None else reads_whole(words, text)))

        # 分析 on the empty address: the message in the three address boxes; then the address
        # typed, read when the walk comes round to it.
        walk = "message, Tab"
        stop(walk, "分析", lambda: xdotool("key", "Tab"))
        orca.after(lambda: xdotool("key", "space"))
        texts.update({"联通": MESSAGE, "电信": MESSAGE, "备份": MESSAGE})
        for name in STOPS[1:-1]:
            stop(walk, name, lambda: xdotool("key", "Tab"))
        orca.after(lambda: xdotool("key", "Tab"))
        orca.after(lambda: xdotool("type", "--delay", "30", TYPED), quiet=1.5)
        texts["地址"] = TYPED
        orca.after(lambda: xdotool("key", "shift+Tab"))
        stop("typed address, Tab", "地址", lambda: xdotool("key", "Tab"))

        # Long download addresses and Chinese texts, forwards and backwards.
        for name, text in zip(("联通", "电信", "备份"), LONG):
            program(f"settext {BOXES[name]} {h.hex_text(text)}")
            texts[name] = text
        program(f"settext {BOXES['文件名']} {h.hex_text(CHINESE_NAME)}")
        program(f"settext {BOXES['地址']} {h.hex_text(CHINESE_ADDRESS)}")
        texts.update({"文件名": CHINESE_NAME, "地址": CHINESE_ADDRESS})
        for name in STOPS:
            stop("long and Chinese, Tab", name, lambda: xdotool("key", "Tab"))
        for name in reversed(STOPS[:-1]):
            stop("long and Chinese, Shift+Tab", name, lambda: xdotool("key", "shift+Tab"))

        # The focus given as a click gives it, with nothing selected. (A real click is no good
        # here: Orca takes the press for the focus before the box's focus event arrives, and
        # then says only the text, or nothing, as the timing falls.)
        for name in ("联通", "文件名", "地址", "电信", "备份"):
            stop("focus, nothing selected", name, lambda: program(f"select {BOXES[name]} 0 0"))
    finally:
        if program is not None:
            program.close()
        orca.close()
        if args.log:
            shutil.copy(orca.log, args.log)
        shutil.rmtree(folder, ignore_errors=True)

    print("| walk | stop | Orca says | box read whole |")
    print("|---|---|---|---|")
    for walk, name, said, text, whole in rows:
        verdict = "" if text is None else ("yes" if whole else "**no**")
        print(f"| {walk} | {name} | {shortened(said)} | {verdict} |")
    failed = [r for r in rows if r[4] is False]
    print(f"\n{len(rows)} stops, {len(failed)} boxes not read whole")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
