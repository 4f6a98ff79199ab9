#!/usr/bin/env python3
"""Writes the inflate benchmark corpus: files found on this machine, deflated like the members
of a product archive. Mix by uncompressed size: executables and libraries, text, and media
that is already compressed. Output: records of (uncompressed size, compressed size, CRC-32,
all u32 little-endian) followed by the raw deflate data.

usage: make_corpus.py OUTPUT [MEGABYTES]
"""
import os
import struct
import sys
import zlib

MIX = [  # (share of the corpus, folders, file name test)
    (0.60, ["/usr/bin", "/usr/lib", "/usr/libexec"], lambda n: n.endswith(".so") or ".so." in n or "." not in n),
    (0.25, ["/usr/include", "/usr/share/doc", "/usr/share/perl", "/usr/lib/python3"],
     lambda n: n.endswith((".h", ".txt", ".py", ".pm", ".html", ".md", ".pl"))),
    (0.15, ["/usr/share"], lambda n: n.endswith((".png", ".jpg", ".gz", ".xz", ".bz2", ".zip", ".jar", ".woff2"))),
]
MAX_FILE = 8 << 20


def candidates(folders, wanted):
    for top in folders:
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                if wanted(name) and os.path.isfile(path) and not os.path.islink(path):
                    yield path


def main():
    output = sys.argv[1]
    total = int(sys.argv[2]) << 20 if len(sys.argv) > 2 else 100 << 20
    with open(output, "wb") as out:
        for share, folders, wanted in MIX:
            budget = int(total * share)
            for path in candidates(folders, wanted):
                if budget <= 0:
                    break
                try:
                    with open(path, "rb") as f:
                        data = f.read(min(MAX_FILE, budget))
                except OSError:
                    continue
                if not data:
                    continue
                packer = zlib.compressobj(6, zlib.DEFLATED, -15)
                packed = packer.compress(data) + packer.flush()
                out.write(struct.pack("<III", len(data), len(packed), zlib.crc32(data)))
                out.write(packed)
                budget -= len(data)


if __name__ == "__main__":
    main()
