#!/usr/bin/env bash
# Builds the MSI with wixl from a folder holding kelo.wxs and the files it names, and makes its
# bytes depend on nothing but those files and SOURCE_DATE_EPOCH.
# usage: make_msi.sh STAGE-DIR OUT.msi       (SOURCE_DATE_EPOCH in the environment)
set -euo pipefail
stage=${1:?stage folder}
out=${2:?output file}
: "${SOURCE_DATE_EPOCH:?}"
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$out")
# The cabinet keeps its files' times.
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
# wixl reads Chinese texts only under a Chinese language setting and ignores the code page the
# source names: the string pool gets it (936, in which wixl wrote the texts) from _ForceCodepage.
printf '\n\n936\t_ForceCodepage\n' > "$stage/_ForceCodepage.idt"
(cd "$stage" &&
 WINDOWS_LANGUAGE=zh_CN wixl -a x64 -o "$name" kelo.wxs 2> >(grep -v "property named 'Platform'" >&2) &&
 WINDOWS_LANGUAGE=zh_CN msibuild "$name" -i _ForceCodepage.idt)
rm -f "$stage/_ForceCodepage.idt"
# The package code and the two times wixl takes from the clock and a random number.
python3 -B "$here/msi_summary.py" "$stage/$name" --epoch "$SOURCE_DATE_EPOCH"
mv "$stage/$name" "$out"
