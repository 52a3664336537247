#!/usr/bin/env python3
"""kelo.exe starts on every Windows it is made for: it imports only DLLs that Windows 7 ships,
and none of the calls of newer Windows (the DPI calls are looked up at run time instead, so a
missing one cannot keep the program from loading).

usage: check_imports.py <objdump> <kelo.exe>"""

import re
import subprocess
import sys

# ole32, oleacc and oleaut32 serve the controls' accessible objects.
ALLOWED_DLLS = {"comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                "oleacc.dll", "oleaut32.dll", "shell32.dll", "user32.dll", "wininet.dll"}
# Calls that Windows 7 does not have; the program may only look them up by name.
NEWER = re.compile(r"\b(\w*ForDpi\w*|GetDpiFor\w+|\w*DpiAwareness\w*|EnableNonClientDpiScaling)\b")


def main():
    objdump, exe = sys.argv[1:3]
    dump = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
    dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", dump)}
    problems = [f"imports {d}" for d in sorted(dlls - ALLOWED_DLLS)]
    # The import tables list each imported call after its hint number.
    table = dump.split("The Import Tables", 1)[-1].split("The Export Tables", 1)[0]
    problems += [f"imports {m}" for m in sorted(set(NEWER.findall(table)))]
    if not dlls:
        problems.append("no import table found")
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
