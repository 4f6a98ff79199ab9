#!/usr/bin/env python3
"""Checks the layer order of docs/ARCHITECTURE.md.

includes: every #include "..." of a source file names a file of its own layer or of a layer below it,
          or one of the allowed headers; the decoders include no Windows header and nothing outside
          themselves.
links:    no library of a layer uses a symbol that only a layer above it (or beside it) defines.

Usage: checklayers.py SOURCE_ROOT [NM layer=library ...]
"""
import re
import subprocess
import sys
from pathlib import Path

# What each layer may include and link, itself included.
BELOW = {
    "text": {"text"},
    "os": {"text", "os"},
    "unzip": {"text", "os", "unzip", "decoders"},
    "ui": {"text", "os", "ui"},
    "app": {"text", "os", "ui", "app", "lang"},
    "net": {"text", "os", "ui", "app", "net", "lang"},
    "setup": {"text", "os", "ui", "app", "net", "unzip", "decoders", "setup", "lang"},
    "decoders": {"decoders"},
    "lang": {"lang"},
}
# The trace header and the base types sit under every layer, whatever their folder.
ALLOWED = {"framework/app/orlix.h", "framework/app/orlixtypes.h"}
# The trace and assertion report itself belongs to the base.
TRACE = {"framework/app/logit.cpp", "framework/app/assertion.cpp", "framework/app/logstate.h"}
FOLDERS = {"framework/text": "text", "framework/os": "os", "framework/ui": "ui", "framework/app": "app",
           "framework/net": "net", "setup": "setup", "lang": "lang", "unzip": "unzip"}
WINDOWS_HEADERS = re.compile(r'#include\s*<(windows|winsock2?|shlobj|commctrl|shellapi|objbase)\.h>', re.I)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def decoder_files(root):
    text = (root / "unzip/sources.cmake").read_text()
    block = re.search(r"set\(UNZIP_DECODER_SOURCES(.*?)\)", text, re.S).group(1)
    files = set()
    for name in block.split():
        files.add(name)
        files.add(name[:-4] + ".h")
    return files


def layer_of(path, decoders):
    if path in TRACE:
        return "text"
    if path in decoders:
        return "decoders"
    for folder, layer in FOLDERS.items():
        if path.startswith(folder + "/"):
            return layer
    return None


def check_includes(root):
    decoders = decoder_files(root)
    faults = []
    for file in sorted(root.glob("**/*")):
        relative = file.relative_to(root).as_posix()
        if file.suffix not in (".cpp", ".h") or relative.startswith(("build", "tests/", "tools/", "fuzz/", "bench/")):
            continue
        layer = layer_of(relative, decoders)
        if layer is None:
            continue
        source = file.read_text(errors="replace")
        if layer == "decoders" and WINDOWS_HEADERS.search(source):
            faults.append(f"{relative}: a decoder includes a Windows header")
        for included in INCLUDE.findall(source):
            if included in ALLOWED and layer != "decoders":
                continue
            target = layer_of(included, decoders)
            if target is not None and target not in BELOW[layer]:
                faults.append(f"{relative} ({layer}) includes {included} ({target})")
    return faults


def symbols(nm, library):
    defined, used = set(), set()
    output = subprocess.run([nm, "--defined-only", "-g", library], capture_output=True, text=True, check=True)
    for line in output.stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            defined.add(parts[2])
    output = subprocess.run([nm, "-u", library], capture_output=True, text=True, check=True)
    for line in output.stdout.splitlines():
        parts = line.split()
        if parts and parts[0] == "U":
            used.add(parts[-1])
    return defined, used


def check_links(nm, libraries):
    tables = {layer: symbols(nm, library) for layer, library in libraries.items()}
    faults = []
    for layer, (defined, used) in tables.items():
        reachable = set()
        for other in BELOW[layer]:
            if other in tables:
                reachable |= tables[other][0]
        for symbol in sorted(used - defined - reachable):
            owners = [other for other, (d, _) in tables.items() if symbol in d]
            if owners:
                faults.append(f"{layer} uses {symbol}, defined only in {', '.join(owners)}")
    return faults


def main(argv):
    root = Path(argv[1]).resolve()
    faults = check_includes(root)
    if len(argv) > 2:
        libraries = dict(argument.split("=", 1) for argument in argv[3:])
        faults += check_links(argv[2], libraries)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layer faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
