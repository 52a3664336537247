#!/usr/bin/env python3
"""Installs the native tree into a scratch DESTDIR and checks what a desktop gets: the programs
(no path into the build tree left in them; the libcurl module found beside them, and a request
without it failing with a reason), the desktop entry and the AppStream data (both
passing their validators and naming each other and the icon), the icon at every size of the
theme, the manual page and the Debian documentation files. Then starts the installed program
on an Xvfb of its own and waits for its main window to be mapped; with --plugins (the test
driver) and the stand-in service running, it also analyses a demo address in the installed
program.

usage: check_install.py --build DIR --app-id ID --program NAME --title TITLE [--plugins DIR]"""

import argparse
import gzip
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

sys.dont_write_bytecode = True  # no byte-code caches left in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "qt"))
import qt_harness as h  # noqa: E402

THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)
DEMO_ADDRESS = "http://share.kelopan.example/s/demo2026"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def png_size(path):
    """(width, height, colour type) from a PNG's header, or None when it is no PNG."""
    data = path.read_bytes()[:26]
    if len(data) < 26 or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    width, height = struct.unpack(">II", data[16:24])
    return width, height, data[25]


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys = {}
    group = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line.strip()
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key.strip()] = value.strip()
    return keys


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=120, **kwargs)


def dynamic_entries(binary, tag):
    """The values of one tag of a binary's dynamic section, e.g. NEEDED or RUNPATH."""
    values = []
    for line in run(["readelf", "-d", str(binary)]).stdout.splitlines():
        if f"({tag})" in line and "[" in line:
            values.append(line[line.index("[") + 1:line.rindex("]")])
    return values


def check_programs(usr, program):
    """Both programs find the libcurl module beside them, wherever the tree is, and only it: no
    path of the build; neither links libcurl, which a window would pay for at every start."""
    module = None
    for command in (program, "kelo-cli"):
        binary = usr / "bin" / command
        if not check(binary.is_file() and os.access(binary, os.X_OK), f"{binary} is no executable"):
            continue
        check(not dynamic_entries(binary, "RPATH"), f"{binary} has an RPATH")
        runpath = dynamic_entries(binary, "RUNPATH")
        if check(len(runpath) == 1 and runpath[0].startswith("$ORIGIN/") and ":" not in runpath[0],
                 f"{binary}'s library path is {runpath}, not one directory beside it"):
            module = (binary.parent / runpath[0].removeprefix("$ORIGIN/") / "kelo-curl.so").resolve()
            check(module.is_file(), f"no {module} where {binary} looks for it")
        needed = dynamic_entries(binary, "NEEDED")
        check(not any(n.startswith("libcurl") for n in needed), f"{binary} links libcurl: {needed}")
    if module and module.is_file():
        exported = [line.split()[-1] for line in run(["readelf", "--dyn-syms", "-W", str(module)]).stdout.splitlines()
                    if " GLOBAL " in line and " UND " not in line]
        check(exported == ["kelo_curl_transfer"], f"{module} exports {exported}")
    return module


def check_without_module(usr, module):
    """With its module gone, a request fails as one that found no server, and says why."""
    def analyse():
        return subprocess.run([str(usr / "bin" / "kelo-cli"), "--json", DEMO_ADDRESS],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)

    hidden = module.with_name(module.name + ".hidden")
    module.rename(hidden)
    try:
        result = analyse()
    finally:
        hidden.rename(module)
    check(result.returncode == 1 and "no HTTP client" in result.stderr,
          f"kelo-cli without its module: exit {result.returncode}\n{result.stderr}")
    result = analyse()
    check(result.returncode == 0 and '"file_name":"中文.zip"' in result.stdout,
          f"the installed kelo-cli: exit {result.returncode}\n{result.stdout}{result.stderr}")


def check_tree(usr, app_id, program):
    for size in THEME_SIZES:
        icon = usr / f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png"
        if check(icon.is_file(), f"no {icon}"):
            check(png_size(icon) == (size, size, 6), f"{icon} is {png_size(icon)}, not {size}x{size} RGBA")
    svg = usr / f"share/icons/hicolor/scalable/apps/{app_id}.svg"
    if check(svg.is_file(), f"no {svg}"):
        root = ET.parse(svg).getroot()
        check(root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox"),
              f"{svg} is no SVG document with a view box")

    desktop = usr / f"share/applications/{app_id}.desktop"
    if check(desktop.is_file(), f"no {desktop}"):
        result = run(["desktop-file-validate", str(desktop)])
        check(result.returncode == 0 and not result.stdout.strip(),
              f"desktop-file-validate {desktop}:\n{result.stdout}")
        keys = desktop_entry(desktop)
        check(keys.get("Exec", "").split(" ")[0] == program, f"Exec={keys.get('Exec')}")
        check(keys.get("Icon") == app_id, f"Icon={keys.get('Icon')}, not the program's id")
        check(keys.get("Name") == "Kelo网盘下载助手", f"Name={keys.get('Name')}")

    metainfo = usr / f"share/metainfo/{app_id}.metainfo.xml"
    if check(metainfo.is_file(), f"no {metainfo}"):
        result = run(["appstreamcli", "validate", "--no-net", str(metainfo)])
        check(result.returncode == 0, f"appstreamcli validate --no-net {metainfo}:\n{result.stdout}")
        root = ET.parse(metainfo).getroot()
        check(root.findtext("id") == app_id, f"metainfo id {root.findtext('id')}")
        check(root.findtext("launchable") == f"{app_id}.desktop",
              f"metainfo launchable {root.findtext('launchable')}")
        check(root.findtext("provides/binary") == program, "metainfo provides no binary")
        release = root.find("releases/release")
        check(release is not None and release.get("version") and release.get("date"),
              "metainfo has no release with version and date")
        image = root.findtext("screenshots/screenshot/image") or ""
        check(image.startswith(("http://", "https://")), f"screenshot image '{image}'")

    for command in (program, "kelo-cli"):
        manual = usr / f"share/man/man1/{command}.1.gz"
        if check(manual.is_file(), f"no {manual}"):
            check(gzip.decompress(manual.read_bytes()).startswith(b".TH "),
                  f"{manual} is no manual page")
    for name in ("copyright", "changelog.gz"):
        doc = usr / "share/doc" / program / name
        check(doc.is_file() and doc.stat().st_size > 0, f"no {doc}")


def start_xvfb():
    """An Xvfb on a free display: (process, display name)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, f":{number}"


def mapped_window(display, title):
    """The id of a viewable top-level window with the title, or None."""
    tree = run(["xwininfo", "-display", display, "-root", "-children"]).stdout
    for line in tree.splitlines():
        if f'"{title}"' in line:
            window = line.split()[0]
            state = run(["xwininfo", "-display", display, "-id", window]).stdout
            if "IsViewable" in state:
                return window
    return None


def check_analysis(usr, program, plugins, env, work):
    """One analysis of the stand-in's demo share in the installed program."""
    log = work / "analysis.log"
    driven = h.Program(usr / "bin" / program, plugins, log, env=env)
    try:
        driven(f"settext {h.EDIT1} {h.hex_text(DEMO_ADDRESS)}")
        driven(f"click {h.BUTTON1}")
        driven("sync")
        unicom, name = driven.text(h.EDIT2), driven.text(h.EDIT6)
        check(unicom.startswith("http://cu-dl.") and name == "中文.zip",
              f"the installed program's analysis gave '{unicom}' and '{name}':\n"
              f"{log.read_text(errors='replace')}")
        driven(f"key MainWindow {h.KEY_ESCAPE} 0")
        check(driven.exit_code() == 0, "the installed program did not end with code 0")
    finally:
        driven.close()


def check_program_starts(usr, program, title, plugins, work):
    xvfb, display = start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        with tempfile.TemporaryFile() as log:
            # Started from the DESTDIR as from an installed system: in a foreign directory.
            process = subprocess.Popen([str(usr / "bin" / program)], env=env, cwd="/",
                                       stdout=log, stderr=subprocess.STDOUT)
            try:
                deadline = time.monotonic() + 60
                window = None
                while window is None and process.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.1)
                    window = mapped_window(display, title)
                if check(window is not None, f"the installed program showed no window '{title}' "
                                             f"(exit code {process.poll()})"):
                    print(f"installed program: window {window} mapped on {display}")
            finally:
                if process.poll() is None:
                    process.send_signal(signal.SIGTERM)
                    try:
                        process.wait(timeout=10)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        process.wait()
                log.seek(0)
                output = log.read().decode(errors="replace").strip()
                if failures and output:
                    print(output)
        if plugins:
            check_analysis(usr, program, plugins, env, work)
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--title", required=True)
    parser.add_argument("--plugins", type=Path, help="folder holding generic/ with the test driver")
    args = parser.parse_args()

    work = Path(tempfile.mkdtemp(prefix="kelo-install-"))
    try:
        destdir = work / "root"
        result = run(["cmake", "--install", str(args.build), "--prefix", "/usr"],
                     env=dict(os.environ, DESTDIR=str(destdir)))
        if result.returncode != 0:
            sys.exit(f"cmake --install failed:\n{result.stdout}")
        outside = [p for p in destdir.iterdir() if p.name != "usr"]
        check(not outside, f"installed outside /usr: {outside}")
        usr = destdir / "usr"
        check_tree(usr, args.app_id, args.program)
        module = check_programs(usr, args.program)
        check_program_starts(usr, args.program, args.title, args.plugins, work)
        if args.plugins and module and module.is_file():
            check_without_module(usr, module)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
