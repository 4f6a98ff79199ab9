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


# (name, text size, seed, level, strategy, what it covers)
STREAMS = [
    ("DEFLATE_TEXT_L9", 6000, 1, 9, zlib.Z_DEFAULT_STRATEGY, "dynamic block, best compression"),
    ("DEFLATE_TEXT_L1", 6000, 2, 1, zlib.Z_DEFAULT_STRATEGY, "dynamic block, fastest compression"),
    ("DEFLATE_TEXT_HUFFMAN", 3000, 3, 6, zlib.Z_HUFFMAN_ONLY, "dynamic block of literals only: no distance codes"),
    ("DEFLATE_TEXT_RLE", 3000, 4, 6, zlib.Z_RLE, "dynamic block whose matches all have distance 1"),
]


def main():
    print("// Raw deflate streams made by zlib from TestText(); written by gen_fixtures.py, do not edit.")
    print("#pragma once\n\n#include <stddef.h>\n#include <stdint.h>\n\n#include <vector>\n")
    print("struct DEFLATE_FIXTURE {\n    const char *name;\n    size_t textSize;\n    uint32_t seed;"
          "\n    std::vector<uint8_t> stream;\n};\n")
    print("static const DEFLATE_FIXTURE DEFLATE_FIXTURES[] = {")
    for name, size, seed, level, strategy, note in STREAMS:
        stream = raw_deflate(test_text(size, seed), level, strategy)
        print("    // %s" % note)
        print('    {"%s", %d, %d, {' % (name, size, seed))
        for i in range(0, len(stream), 16):
            print("        " + ", ".join("0x%02x" % b for b in stream[i:i + 16]) + ",")
        print("    }},")
    print("};")


if __name__ == "__main__":
    main()
