#!/usr/bin/env bash
# Checks the shipped folder given as $1: setup.exe is a 32-bit GUI program that imports only system
# libraries, and each language module is resources alone.
set -euo pipefail
dist="$1"
objdump=i686-w64-mingw32-objdump
SYSTEM="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
shell32.dll user32.dll winspool.drv ws2_32.dll"
fail() { echo "checkdist: $*" >&2; exit 1; }

headers=$($objdump -f -p "$dist/setup.exe")
grep -q "file format pei-i386" <<<"$headers" || fail "setup.exe is not a 32-bit Intel program"
grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" || fail "setup.exe is not a GUI program"
for dll in $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z'); do
  grep -qw -- "$dll" <<<"$SYSTEM" || fail "setup.exe imports $dll"
done
for module in setupenglish setupgerman; do
  headers=$($objdump -h -p "$dist/$module.dll")
  grep -q "DLL Name:" <<<"$headers" && fail "$module.dll imports code"
  grep -q " \.rsrc " <<<"$headers" || fail "$module.dll holds no resources"
done
echo "checkdist: $dist/setup.exe is a 32-bit GUI program importing only system libraries; the language modules hold resources only"
