#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  cmake make python3
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686 libz-mingw-w64-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb
  # A TrueType font, whose glyph names the test printer's PostScript carries
  fonts-dejavu-core
  googletest
  # The tests' mail server, run by Debian's own /usr/bin/python3
  python3-aiosmtpd
  clang libclang-rt-14-dev zlib1g-dev libdeflate-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "bootstrap: installing ${missing[*]}"
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
