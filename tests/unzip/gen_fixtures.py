#!/usr/bin/env python3
"""Writes deflate_fixtures.h: raw deflate streams made by zlib from the test text that
TestText() in testdecode.h makes too, so the tests cover zlib's dynamic blocks without
needing zlib. Run from this folder: python3 gen_fixtures.py > deflate_fixtures.h
"""
import zlib

WORDS = ["deflate", "window", "literal", "length", "distance", "block", "huffman", "code",
         "stored", "fixed", "dynamic", "table", "bits", "byte", "match", "tree"]


def test_text(size, seed):
    out = bytearray()
    n = 1
    while len(out) < size:
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        out += WORDS[(seed >> 16) & 15].encode()
        out += b"\n" if n % 12 == 0 else b" "
        n += 1
    return bytes(out[:size])


def raw_deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    packer = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return packer.compress(data) + packer.flush()


def switching_deflate(data, level, strategy):
    """Quarters of data coded dynamic, fixed, dynamic, fixed: each quarter is a stream of its own,
    ended by a sync flush (an empty stored block, not the last) except the final one."""
    out = b""
    quarter = (len(data) + 3) // 4
    for i in range(4):
        packer = zlib.compressobj(level, zlib.DEFLATED, -15, 9, zlib.Z_FIXED if i % 2 else strategy)
        out += packer.compress(data[i * quarter:(i + 1) * quarter])
        out += packer.flush(zlib.Z_FINISH if i == 3 else zlib.Z_SYNC_FLUSH)
    return out


# (name, text size, seed, level, strategy, what it covers)
STREAMS = [
    ("DEFLATE_TEXT_L9", 6000, 1, 9, zlib.Z_DEFAULT_STRATEGY, "dynamic block, best compression"),
    ("DEFLATE_TEXT_L1", 6000, 2, 1, zlib.Z_DEFAULT_STRATEGY, "dynamic block, fastest compression"),
    ("DEFLATE_TEXT_HUFFMAN", 3000, 3, 6, zlib.Z_HUFFMAN_ONLY, "dynamic block of literals only: no distance codes"),
    ("DEFLATE_TEXT_RLE", 3000, 4, 6, zlib.Z_RLE, "dynamic block whose matches all have distance 1"),
    ("DEFLATE_TEXT_SWITCHING", 8000, 5, 9, None, "dynamic, fixed, dynamic and fixed blocks in turn"),
]


def main():
    print("// Raw deflate streams made by zlib from TestText(); written by gen_fixtures.py, do not edit.")
    print("#pragma once\n\n#include <stddef.h>\n#include <stdint.h>\n\n#include <vector>\n")
    print("struct DEFLATE_FIXTURE {\n    const char *name;\n    size_t textSize;\n    uint32_t seed;"
          "\n    std::vector<uint8_t> stream;\n};\n")
    print("static const DEFLATE_FIXTURE DEFLATE_FIXTURES[] = {")
    for name, size, seed, level, strategy, note in STREAMS:
        text = test_text(size, seed)
        if strategy is None:
            stream = switching_deflate(text, level, zlib.Z_DEFAULT_STRATEGY)
        else:
            stream = raw_deflate(text, level, strategy)
        print("    // %s" % note)
        print('    {"%s", %d, %d, {' % (name, size, seed))
        for i in range(0, len(stream), 16):
            print("        " + ", ".join("0x%02x" % b for b in stream[i:i + 16]) + ",")
        print("    }},")
    print("};")


if __name__ == "__main__":
    main()
