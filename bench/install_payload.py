#!/usr/bin/env python3
"""Writes a product-like install payload, OUTPUT/setup.fil: FILES files in FOLDERS folders of about
MEGABYTES MB in all, deflated as a maker's tool would. Sizes spread from 100 bytes to a few hundred
KB; text, structured binary and incompressible data mixed.

usage: install_payload.py OUTPUT [FILES FOLDERS MEGABYTES]
"""
import os
import random
import sys
import zipfile

WORDS = b"install setup product folder member archive library module resource string value".split()


def content(rng, size):
    kind = rng.random()
    if kind < 0.5:
        text = b" ".join(rng.choice(WORDS) for _ in range(size // 6 + 1))
        return text[:size]
    if kind < 0.8:
        row = rng.randbytes(64)
        return (row + bytes(64)) * (size // 128) + row[: size % 128]
    return rng.randbytes(size)


def main():
    out = sys.argv[1]
    files, folders, megabytes = (int(a) for a in sys.argv[2:5]) if len(sys.argv) > 4 else (2000, 100, 60)
    rng = random.Random(14)
    weights = [rng.lognormvariate(0, 1.2) for _ in range(files)]
    scale = megabytes * 1000000 / sum(weights)
    os.makedirs(out, exist_ok=True)
    with zipfile.ZipFile(os.path.join(out, "setup.fil"), "w", zipfile.ZIP_DEFLATED) as z:
        for f in range(folders):
            z.writestr(zipfile.ZipInfo("product/part%03d/" % f, (2024, 5, 17, 10, 30, 0)), b"")
        for i in range(files):
            name = "product/part%03d/file%04d.dat" % (i % folders, i)
            data = content(rng, max(100, int(weights[i] * scale)))
            z.writestr(zipfile.ZipInfo(name, (2024, 5, 17, 10, 30, 0)), data, zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main()
