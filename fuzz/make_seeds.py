#!/usr/bin/env python3
"""Writes seed corpora for the fuzz targets into OUTPUT/<target>/: deflate streams made with
zlib, the shrunk, reduced and imploded members of the shared test archives (read where
they are, never copied into the project), each prefixed with the parameter bytes its target
expects, and whole archives for the archive reader.

usage: make_seeds.py OUTPUT
"""
import io
import os
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "unzip"))
import make_zipfixtures  # noqa: E402  the test archives' own Zip64 writer


def shared_dir():
    return os.environ.get("ORLIX_SHARED_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "shared")


def members(path):
    """(method, flags, size, compressed data) of each member, from the central directory."""
    data = open(path, "rb").read()
    end = data.rfind(b"PK\x05\x06")
    count, _, at = struct.unpack("<HII", data[end + 10:end + 20])
    for _ in range(count):
        flags, method = struct.unpack("<HH", data[at + 8:at + 12])
        packed, size, name_len, extra_len, comment_len = struct.unpack("<IIHHH", data[at + 20:at + 34])
        local = struct.unpack("<I", data[at + 42:at + 46])[0]
        local_name, local_extra = struct.unpack("<HH", data[local + 26:local + 30])
        start = local + 30 + local_name + local_extra
        yield method, flags, size, data[start:start + packed]
        at += 46 + name_len + extra_len + comment_len


def write(folder, name, content):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content)


def archive_seeds(out, text):
    """Whole archives for the archive reader: made by zipfile here, with a stub in front, and
    the shared archives as they are."""
    folder = os.path.join(out, "zipdirectory")
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w") as z:
        z.writestr("folder/", b"")
        z.writestr(zipfile.ZipInfo("folder/text.txt"), text[:3000], zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("../name with blank;1"), text[:100], zipfile.ZIP_STORED)
        z.comment = b"seed archive"
    write(folder, "python", packed.getvalue())
    write(folder, "stub", b"MZ" + bytes(200) + packed.getvalue())
    forced = io.BytesIO()
    with zipfile.ZipFile(forced, "w") as z:
        with z.open("forced.txt", "w", force_zip64=True) as member:
            member.write(text[:500])
    write(folder, "force64", forced.getvalue())
    raw = [("raw/stored.txt", text[:300], 0, None, None, None),
           ("raw/deflated.txt", text[:900], 8, make_zipfixtures.deflated(text[:900]), None, None)]
    write(folder, "zip64", make_zipfixtures.zip64_raw(raw))
    write(folder, "zip64offset", make_zipfixtures.zip64_raw(raw, marks=("offset",)))
    write(folder, "zip64stub", make_zipfixtures.zip64_raw(raw, stub=b"MZ" + bytes(100)))
    # The extra-field reader: a byte of marks (1 size, 2 compressed size, 4 offset, 8 disk)
    # and then the extra field.
    extra = os.path.join(out, "zip64extra")
    write(extra, "all", b"\x0f" + struct.pack("<HHQQQI", 1, 28, 5, 6, 7, 8))
    write(extra, "after", b"\x05" + struct.pack("<HH4sHHQQ", 0x5455, 4, b"time", 1, 16, 1, 2))
    zipdata = os.path.join(shared_dir(), "zipdata")
    for root, _, files in os.walk(zipdata):
        for name in sorted(files):
            if name.endswith(".zip"):
                with open(os.path.join(root, name), "rb") as f:
                    write(folder, "shared-" + name, f.read())


def main():
    out = sys.argv[1]
    text = b"".join(b"line %d of the seed text, with some words repeated\n" % i for i in range(400))
    for level in (0, 1, 6, 9):
        for name, strategy in (("default", zlib.Z_DEFAULT_STRATEGY), ("fixed", zlib.Z_FIXED),
                               ("huffman", zlib.Z_HUFFMAN_ONLY), ("rle", zlib.Z_RLE)):
            packer = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
            write(os.path.join(out, "inflate"), "%s-%d" % (name, level), packer.compress(text) + packer.flush())
    archive_seeds(out, text)
    zipdata = os.path.join(shared_dir(), "zipdata")
    if not os.path.isdir(zipdata):
        print("make_seeds: no shared test archives at %s; only deflate seeds" % zipdata)
        return
    n = 0
    for root, _, files in os.walk(zipdata):
        for name in sorted(files):
            if not name.endswith(".zip"):
                continue
            for method, flags, size, packed in members(os.path.join(root, name)):
                kilobytes = min(255, (size + 1023) // 1024 - 1)
                n += 1
                if method == 1:
                    write(os.path.join(out, "unshrink"), "seed%d" % n, packed)
                elif 2 <= method <= 5:
                    write(os.path.join(out, "unreduce"), "seed%d" % n, bytes([method - 1, kilobytes]) + packed)
                elif method == 6:
                    write(os.path.join(out, "explode"), "seed%d" % n, bytes([flags & 6, kilobytes]) + packed)


if __name__ == "__main__":
    main()
