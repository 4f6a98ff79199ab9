#!/usr/bin/env bash
# Checks the shipped folder given as $1: setup.exe is a 32-bit GUI program for Windows 7 and later that
# imports only system libraries, and each language module is resources alone.
set -euo pipefail
dist="$1"
objdump=i686-w64-mingw32-objdump
cc=i686-w64-mingw32-gcc
SYSTEM="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
shell32.dll user32.dll winspool.drv ws2_32.dll"
# The headers that declare what the system libraries above export.
HEADERS="winsock2.h ws2tcpip.h windows.h commctrl.h commdlg.h shellapi.h shlobj.h winspool.h ole2.h oleauto.h sddl.h
ntsecapi.h"
# Newer than Windows 7 (or only with an update there) although the headers declare them for it.
NEWER="GetSystemTimePreciseAsFileTime SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory WaitOnAddress
WakeByAddressSingle WakeByAddressAll InitializeSynchronizationBarrier EnterSynchronizationBarrier"
fail() { echo "checkdist: $*" >&2; exit 1; }

headers=$($objdump -f -p "$dist/setup.exe")
grep -q "file format pei-i386" <<<"$headers" || fail "setup.exe is not a 32-bit Intel program"
grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" || fail "setup.exe is not a GUI program"
for dll in $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z'); do
  grep -qw -- "$dll" <<<"$SYSTEM" || fail "setup.exe imports $dll"
done

# Windows 7 is the oldest system: the header says so, so that older ones refuse the program plainly, and
# the manifest claims no older one.
for field in MajorSubsystemVersion MajorOSystemVersion; do
  grep -Eq "^$field[[:space:]]+6$" <<<"$headers" || fail "setup.exe's $field is not 6 (Windows 7)"
done
for field in MinorSubsystemVersion MinorOSystemVersion; do
  grep -Eq "^$field[[:space:]]+1$" <<<"$headers" || fail "setup.exe's $field is not 1 (Windows 7)"
done
grep -aqi "e2011457-1546-43c5-a5fe-008deee3d3f0" "$dist/setup.exe" && fail "the manifest still names Windows Vista"

# Every imported function must be one the system headers declare for Windows 7; a newer one would keep
# the program from starting there. The C library's imports are not the system's.
imports=$(awk '/DLL Name:/ { dll = tolower($3); next }
               dll != "" && dll != "msvcrt.dll" && $1 ~ /^[0-9a-f]+$/ && $3 ~ /^[A-Za-z_][A-Za-z0-9_]*$/ { print $3 }' \
          <<<"$headers" | sort -u)
for name in $imports; do
  grep -qw -- "$name" <<<"$NEWER" && fail "setup.exe imports $name, which Windows 7 lacks"
done
probe=$(mktemp --suffix=.c)
trap 'rm -f "$probe"' EXIT
{
  for header in $HEADERS; do echo "#include <$header>"; done
  echo "void *const imports[] = {"
  for name in $imports; do echo "  (void *)&$name,"; done
  echo "};"
} >"$probe"
if ! errors=$(LC_ALL=C $cc -fsyntax-only -Werror -DWINVER=0x0601 -D_WIN32_WINNT=0x0601 -DNTDDI_VERSION=0x06010000 \
              "$probe" 2>&1); then
  grep -o "'[A-Za-z_0-9]*' undeclared" <<<"$errors" | sort -u >&2 || echo "$errors" >&2
  fail "setup.exe imports functions that Windows 7 lacks (or whose header is missing from the list above)"
fi

for module in setupenglish setupgerman; do
  headers=$($objdump -h -p "$dist/$module.dll")
  grep -q "DLL Name:" <<<"$headers" && fail "$module.dll imports code"
  grep -q " \.rsrc " <<<"$headers" || fail "$module.dll holds no resources"
done
echo "checkdist: $dist/setup.exe is a 32-bit GUI program for Windows 7 and later importing only system libraries;" \
  "the language modules hold resources only"
