#!/usr/bin/env python3
"""Writes the extraction benchmark's payload archives into OUTPUT, deflated as a maker's tool
would: spread.zip, FILES small files in FOLDERS folders of a product tree, and flat.zip, FLAT
small files in one folder. Sizes from 100 bytes to 32 KB, mostly small; text and binary mixed.

usage: make_payload.py OUTPUT [FILES FOLDERS FLAT]
"""
import os
import random
import sys
import zipfile

WORDS = b"install setup product folder member archive library module resource string value".split()


def content(rng):
    size = min(32768, int(rng.lognormvariate(7.3, 1.0)) + 100)
    if rng.random() < 0.7:
        text = b" ".join(rng.choice(WORDS) for _ in range(size // 6 + 1))
        return text[:size]
    return bytes(rng.getrandbits(8) if rng.random() < 0.3 else 0 for _ in range(size))


def write(path, names, seed):
    rng = random.Random(seed)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            z.writestr(zipfile.ZipInfo(name, (2024, 5, 17, 10, 30, 0)), content(rng), zipfile.ZIP_DEFLATED)


def main():
    out = sys.argv[1]
    files, folders, flat = (int(a) for a in sys.argv[2:5]) if len(sys.argv) > 4 else (5000, 50, 10000)
    os.makedirs(out, exist_ok=True)
    spread = ["product/%s%02d/file%04d.dat" % ("lib" if f % 3 else "res", f, i)
              for f in range(folders) for i in range(files // folders)]
    write(os.path.join(out, "spread.zip"), spread, 1)
    write(os.path.join(out, "flat.zip"), ["flat/file%05d.dat" % i for i in range(flat)], 2)


if __name__ == "__main__":
    main()
