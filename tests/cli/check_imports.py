#!/usr/bin/env python3
"""Checks that a Windows program is a console program importing only DLLs that Windows ships, so
that it runs from a bare copy (no libstdc++, libgcc or winpthread DLL beside it).
usage: check_imports.py OBJDUMP PROGRAM.exe"""

import re
import subprocess
import sys

SHIPPED = {"kernel32.dll", "msvcrt.dll", "wininet.dll", "user32.dll", "advapi32.dll",
           "ws2_32.dll", "shell32.dll", "ole32.dll"}


def main() -> int:
    objdump, program = sys.argv[1:3]
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True,
                             check=True).stdout
    imports = re.findall(r"DLL Name: (\S+)", headers)
    subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)", headers, re.MULTILINE)
    print(f"{program}: subsystem {subsystem.group(1) if subsystem else '?'}, imports {imports}")
    foreign = [name for name in imports if name.lower() not in SHIPPED]
    ok = bool(imports) and not foreign and subsystem is not None \
        and subsystem.group(1) == "Windows CUI"
    if foreign:
        print("not shipped with Windows:", foreign)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
