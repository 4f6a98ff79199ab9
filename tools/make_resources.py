#!/usr/bin/env python3
"""Draws the program's own icons and its header bitmap (16 colours) into setup/res/."""
import struct
import sys
from pathlib import Path

# The standard 16-colour palette, as (blue, green, red, reserved).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
           (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
           (255, 0, 255), (255, 255, 0), (255, 255, 255)]
RED, WHITE, BLACK, NAVY, YELLOW, GREEN = 9, 15, 0, 4, 11, 10


def palette_bytes():
    return b"".join(bytes((r, g, b, 0)) for (r, g, b) in ((p[2], p[1], p[0]) for p in PALETTE))


def pack4(rows, width):
    """Packs rows of 4-bit indexes bottom-up, each row padded to 4 bytes."""
    out = b""
    stride = ((width + 7) // 8) * 4
    for row in reversed(rows):
        data = bytearray()
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            data.append((hi << 4) | lo)
        out += bytes(data) + b"\0" * (stride - len(data))
    return out


def dib_header(width, height):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, 0, 2835, 2835, 16, 16)


def bitmap(width, height, pixel):
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    bits = pack4(rows, width)
    info = dib_header(width, height) + palette_bytes()
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(bits), 0, 0, 14 + len(info)) + info + bits


def icon(size, pixel):
    rows = [[pixel(x, y) for x in range(size)] for y in range(size)]
    xor = pack4(rows, size)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    image = dib_header(size, size * 2) + palette_bytes() + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


def setup_icon(x, y):
    """A box with a downward arrow: the setup program."""
    if x in (0, 31) or y in (0, 31):
        return BLACK
    if 6 <= y <= 25 and 13 <= x <= 18 and y <= 18:
        return GREEN
    if 19 <= y <= 25 and abs(x - 15.5) <= (25 - y) + 0.5:
        return GREEN
    return NAVY if y > 26 else WHITE


def product_icon(x, y):
    """A yellow disc on navy: the sample product."""
    return YELLOW if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 121 else NAVY


def header_bitmap(x, y):
    """Red background with a white frame and a white diagonal band."""
    if x < 2 or y < 2 or x > 127 or y > 107:
        return WHITE
    return WHITE if abs((x - 10) - (y * 110 // 110)) < 3 else RED


def main(target):
    out = Path(target)
    out.mkdir(parents=True, exist_ok=True)
    (out / "setup.ico").write_bytes(icon(32, setup_icon))
    (out / "product.ico").write_bytes(icon(32, product_icon))
    (out / "header.bmp").write_bytes(bitmap(130, 110, header_bitmap))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "setup" / "res"))
