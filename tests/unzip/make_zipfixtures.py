#!/usr/bin/env python3
"""Writes the archives of the unzip engine tests into OUTPUT: stored and deflated members made by
Python's zipfile (an independent writer), copies of them damaged on purpose (stub in front, broken
signatures, truncation, wrong offsets, lying sizes, bad CRC, bad deflate data, hostile names),
Zip64 archives (written by zipfile and field by field here, sound and broken),
the original files under OUTPUT/expected/, and a folder holding a symbolic link out of it.

usage: make_zipfixtures.py OUTPUT
"""
import io
import os
import random
import shutil
import struct
import sys
import zipfile
import zlib

WHEN = (2021, 6, 15, 13, 45, 30)


def text(lines, seed):
    rng = random.Random(seed)
    words = ["archive", "member", "folder", "deflate", "stored", "setup", "product", "install"]
    return "".join(" ".join(rng.choice(words) for _ in range(9)) + "\n" for _ in range(lines)).encode()


def noise(size, seed):
    rng = random.Random(seed)
    return bytes(rng.getrandbits(8) for _ in range(size))


# (stored name, content, method, external attributes); names with ":" are written as "_".
BASIC = [
    ("readme.txt", text(200, 1), zipfile.ZIP_DEFLATED, 0),
    ("data/binary.bin", noise(5000, 2), zipfile.ZIP_STORED, 0),
    ("docs/", b"", zipfile.ZIP_STORED, 0x10),
    ("docs/a.txt", text(3, 3), zipfile.ZIP_DEFLATED, 0),
    ("with blank.txt", text(2, 4), zipfile.ZIP_STORED, 0),
    ("colon:name.txt", text(2, 5), zipfile.ZIP_DEFLATED, 0),
    ("empty.txt", b"", zipfile.ZIP_STORED, 0),
    ("big.bin", text(9000, 6) + noise(70000, 7), zipfile.ZIP_DEFLATED, 0),
    ("hidden.txt", text(1, 8), zipfile.ZIP_DEFLATED, 0x02 | 0x01),
]


def make_zip(members, host=3, comment=b""):
    """members: (name, content, method, external attributes). Returns the archive's bytes."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, content, method, attributes in members:
            info = zipfile.ZipInfo(name, WHEN)
            info.compress_type = method
            info.create_system = host
            info.external_attr = attributes
            z.writestr(info, content)
        z.comment = comment
    return bytearray(out.getvalue())


def end_record(data):
    return data.rfind(b"PK\x05\x06")


def central_entries(data):
    """Offsets of the central headers."""
    end = end_record(data)
    count, _, at = struct.unpack("<HII", data[end + 10:end + 20])
    offsets = []
    for _ in range(count):
        offsets.append(at)
        name, extra, comment = struct.unpack("<HHH", data[at + 28:at + 34])
        at += 46 + name + extra + comment
    return offsets


def local_of(data, central):
    return struct.unpack("<I", data[central + 42:central + 46])[0]


def patch(data, at, fmt, value):
    data[at:at + struct.calcsize(fmt)] = struct.pack(fmt, value)


def patch_member(data, index, central_field, local_field, fmt, value):
    """Sets a field in both headers of member index (field offsets within each header)."""
    central = central_entries(data)[index]
    patch(data, central + central_field, fmt, value)
    if local_field is not None:
        patch(data, local_of(data, central) + local_field, fmt, value)


def write(folder, name, content):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def basic_set(out):
    basic = make_zip(BASIC, comment=b"the basic test archive")
    write(out, "basic.zip", basic)
    for name, content, _, _ in BASIC:
        if not name.endswith("/"):
            write(out, os.path.join("expected", name.replace(":", "_")), content)
    return basic


def damaged_set(out, basic):
    write(out, "stub.zip", b"MZ" + noise(998, 9) + basic)
    nulloffset = b"MZ" + noise(98, 10) + basic
    nulloffset = bytearray(nulloffset)
    patch(nulloffset, end_record(nulloffset) + 16, "<I", 0)
    write(out, "nulloffset.zip", nulloffset)
    bad = bytearray(basic)
    bad[central_entries(bad)[0]] = ord("X")
    write(out, "badcentral.zip", bad)
    write(out, "truncated.zip", basic[:len(basic) // 2])
    entries = central_entries(basic)
    short = bytearray(basic[:entries[2]] + basic[end_record(basic):])
    patch(short, end_record(short) + 12, "<I", entries[2] - entries[0])
    write(out, "truncdir.zip", short)
    wrong = bytearray(basic)
    patch(wrong, entries[1] + 42, "<I", local_of(wrong, entries[1]) + 7)
    write(out, "wrongoffset.zip", wrong)
    # The first member's bytes are gone: its offset now lies before the archive's start.
    write(out, "cutstart.zip", basic[local_of(basic, entries[1]):])
    multi = bytearray(basic)
    patch(multi, end_record(multi) + 4, "<H", 2)
    patch(multi, end_record(multi) + 6, "<H", 2)
    write(out, "multidisk.zip", multi)
    write(out, "notazip.zip", b"MZ" + noise(3000, 11))


def member_faults(out):
    content = text(400, 12)
    # Central size field at 24, local at 22; CRC at 16 and 14; flags at 8 and 6; method 10 and 8;
    # version needed 6 and 4.
    lying = make_zip([("lying.txt", content, zipfile.ZIP_DEFLATED, 0)])
    patch_member(lying, 0, 24, 22, "<I", 100)
    write(out, "lyingsize.zip", lying)
    stored = make_zip([("lying.bin", content, zipfile.ZIP_STORED, 0)])
    patch_member(stored, 0, 24, 22, "<I", 100)
    write(out, "lyingstored.zip", stored)
    badcrc = make_zip([("badcrc.txt", content, zipfile.ZIP_DEFLATED, 0)])
    patch_member(badcrc, 0, 16, 14, "<I", 0x12345678)
    write(out, "badcrc.zip", badcrc)
    baddeflate = make_zip([("baddeflate.txt", content, zipfile.ZIP_DEFLATED, 0)])
    data = local_of(baddeflate, central_entries(baddeflate)[0]) + 30 + len("baddeflate.txt")
    for i in range(40, 60):
        baddeflate[data + i] = 0xFF  # a run of ones: lengths and distances no stream can hold
    write(out, "baddeflate.zip", baddeflate)
    # Compressed size at 20 in the central header, 18 in the local one: the stream is cut in half.
    cut = make_zip([("cut.txt", content, zipfile.ZIP_DEFLATED, 0)])
    compressed = struct.unpack("<I", cut[central_entries(cut)[0] + 20:central_entries(cut)[0] + 24])[0]
    patch_member(cut, 0, 20, 18, "<I", compressed // 2)
    write(out, "cutdeflate.zip", cut)
    skipped = make_zip([("encrypted.txt", content, zipfile.ZIP_STORED, 0), ("method12.txt", content, zipfile.ZIP_STORED, 0),
                        ("needs63.txt", content, zipfile.ZIP_STORED, 0), ("plain.txt", content, zipfile.ZIP_STORED, 0)])
    patch_member(skipped, 0, 8, 6, "<H", 1)
    patch_member(skipped, 1, 10, 8, "<H", 12)
    patch_member(skipped, 2, 6, 4, "<H", 63)
    write(out, "skipped.zip", skipped)
    # A zero byte in the name (at 46 in the central header, 30 in the local one, after the "x").
    zero = make_zip([("x_y.txt", b"zero in the name", zipfile.ZIP_STORED, 0)])
    zero[central_entries(zero)[0] + 47] = 0
    zero[local_of(zero, central_entries(zero)[0]) + 31] = 0
    write(out, "zeroname.zip", zero)
    write(out, "volume.zip", make_zip([("LABEL", b"", zipfile.ZIP_STORED, 0x08), ("FILE.TXT", b"x", zipfile.ZIP_STORED, 0)], host=0))


def names_set(out):
    hostile = ["../evil.txt", "sub/../../evil2.txt", "/absolute.txt", "C:/drive.txt", "c:drive2.txt",
               "..\\evil3.txt", "sub\\..\\..\\evil4.txt", "nul", "con.txt", "sub/aux", "COM1.log", "lpt9",
               "a\x16:b.txt", "dots/.../x.txt", "sub/ ../x.txt", "ok.txt"]
    write(out, "hostile.zip", make_zip([(n, b"hostile " + n.encode(), zipfile.ZIP_STORED, 0) for n in hostile]))
    write(out, "dotslash.zip", make_zip([(n, b"dots " + n.encode(), zipfile.ZIP_STORED, 0)
                                         for n in ["./x.txt", "./a/./b.txt", ".", "a/./../../x"]]))
    write(out, "host0.zip", make_zip([("README.TXT", b"host 0", zipfile.ZIP_STORED, 0),
                                      ("SUB/FILE.TXT", b"host 0 sub", zipfile.ZIP_STORED, 0)], host=0))
    write(out, "host3.zip", make_zip([("README.TXT", b"host 3", zipfile.ZIP_STORED, 0),
                                      ("readme2.txt", b"host 3 lower", zipfile.ZIP_STORED, 0)], host=3))
    write(out, "special.zip", make_zip([("file[1].txt", b"brackets", zipfile.ZIP_STORED, 0),
                                        ("file1.txt", b"no brackets", zipfile.ZIP_STORED, 0),
                                        ("versioned.txt;12", b"version", zipfile.ZIP_STORED, 0),
                                        ("ctrl\x01char.txt", b"control", zipfile.ZIP_STORED, 0),
                                        ("settings.ini", b"new settings", zipfile.ZIP_STORED, 0),
                                        ("sub/other.ini", b"new other", zipfile.ZIP_STORED, 0),
                                        ("ask.txt", b"asked", zipfile.ZIP_STORED, 0)]))
    deep = "long/" + "/".join(["folder%02d" % i for i in range(12)]) + "/"  # 5 + 12 * 9 characters
    write(out, "longnames.zip", make_zip([(deep + "fits.txt", b"fits", zipfile.ZIP_STORED, 0),
                                          ("x" * 300 + ".txt", b"too long", zipfile.ZIP_STORED, 0)]))
    write(out, "many.zip", make_zip([("m%03d.txt" % i, b"%d" % i * (i % 7 + 1), zipfile.ZIP_DEFLATED, 0)
                                     for i in range(300)]))
    write(out, "link.zip", make_zip([("escape/evil.txt", b"through a link", zipfile.ZIP_STORED, 0),
                                     ("escape", b"replaces a link", zipfile.ZIP_STORED, 0)]))
    for n in (1, 2):
        write(out, os.path.join("multi", "part%d.zip" % n), make_zip([("p%d.txt" % n, b"part", zipfile.ZIP_STORED, 0)]))
    os.makedirs(os.path.join(out, "folder.zip"), exist_ok=True)
    write(out, "driveroot.zip", make_zip([("orlix-driveroot-test.txt", b"at the root", zipfile.ZIP_STORED, 0)]))
    write(out, "retry.zip", make_zip([("retry.txt", b"found with .zip", zipfile.ZIP_STORED, 0)]))
    # A file without a zipfile directory beside the archive of the same name with ".zip".
    write(out, "again", b"not an archive")
    write(out, "again.zip", make_zip([("again.txt", b"found on the second try", zipfile.ZIP_STORED, 0)]))


class UNSEEKABLE(io.RawIOBase):
    """An output zipfile cannot seek back in: it writes data descriptors (flag bit 3)."""
    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def descriptor_set(out):
    """zipfile writes data descriptors (flag bit 3) when the output cannot seek."""
    sink = UNSEEKABLE()
    with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
        info = zipfile.ZipInfo("streamed.txt", WHEN)
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w") as member:
            member.write(text(50, 13))
    write(out, "descriptor.zip", sink.data)
    write(out, os.path.join("expected", "streamed.txt"), text(50, 13))


DOS_TIME, DOS_DATE = 13 << 11 | 45 << 5 | 15, (2021 - 1980) << 9 | 6 << 5 | 15


def deflated(content):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(content) + packer.flush()


def zip64_raw(members, marks=("size", "packed", "offset"), stub=b"", entries=None):
    """A Zip64 archive written field by field: members are (name, content, method, packed data or
    None, crc or None, size or None); the header fields named in marks hold 0xFFFFFFFF and their
    values go into Zip64 extra fields, in both headers. entries overrides the Zip64 record's count."""
    body, central = bytearray(), bytearray()
    for name, content, method, packed, crc, size in members:
        packed = content if packed is None else packed
        crc = zlib.crc32(content) if crc is None else crc
        size = len(content) if size is None else size
        n = name.encode()
        offset = len(body)
        values = {"size": size, "packed": len(packed), "offset": offset}
        field = lambda key: 0xFFFFFFFF if key in marks else values[key]
        local = [values[k] for k in ("size", "packed") if k in marks]
        local_extra = struct.pack("<HH%dQ" % len(local), 1, 8 * len(local), *local) if local else b""
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, method, DOS_TIME, DOS_DATE, crc, field("packed"),
                            field("size"), len(n), len(local_extra)) + n + local_extra + packed
        wide = [values[k] for k in ("size", "packed", "offset") if k in marks]
        extra = struct.pack("<HH%dQ" % len(wide), 1, 8 * len(wide), *wide) if wide else b""
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 3 << 8 | 45, 45, 0, method, DOS_TIME, DOS_DATE, crc,
                               field("packed"), field("size"), len(n), len(extra), 0, 0, 0, 0, field("offset")) + n + extra
    count = len(members) if entries is None else entries
    record = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(central), len(body))
    locator = struct.pack("<IIQI", 0x07064B50, 0, len(body) + len(central), 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return bytearray(stub + body + central + record + locator + end)


def zeros_deflated(matches):
    """A deflate stream of 1 + 258 * matches zero bytes in one dynamic block: literal 0, then
    matches of length 258 at distance 1, two bits each, then the end of the block."""
    bits = []

    def put(value, count):  # header fields: least significant bit first
        bits.extend((value >> i) & 1 for i in range(count))

    def code(text):  # Huffman codes: most significant bit first
        bits.extend(int(c) for c in text)

    put(1, 1), put(2, 2), put(29, 5), put(0, 5), put(14, 4)  # final, dynamic, 286 literals, 1 distance
    order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1]
    precode = {18: 1, 2: 2, 1: 2}  # codes: 18 "0", 1 "10", 2 "11"
    for symbol in order:
        put(precode.get(symbol, 0), 3)
    # Lengths: literal 0 and end-of-block two bits, length 258 (symbol 285) and distance 1 one bit.
    code("11"), code("0"), put(138 - 11, 7), code("0"), put(117 - 11, 7), code("11"), code("0"), put(28 - 11, 7)
    code("10"), code("10")
    code("10")  # literal 0
    while len(bits) % 8 and matches:
        code("00")
        matches -= 1
    whole = matches // 4  # four matches of two zero bits fill a byte, once the bits are aligned
    tail = [0] * (2 * (matches - 4 * whole)) + [1, 1]  # then the end of the block
    if len(bits) % 8:
        bits, tail = bits + tail, []
    pack = lambda b: bytes(sum(v << i for i, v in enumerate(b[j:j + 8])) for j in range(0, len(b), 8))
    return pack(bits) + bytes(whole) + pack(tail)


def zeros_crc(size):
    """CRC-32 of size zero bytes without making them: one zero byte is a linear map of the CRC
    register, applied size times by squaring."""
    def apply(matrix, vector):
        result, i = 0, 0
        while vector:
            if vector & 1:
                result ^= matrix[i]
            vector, i = vector >> 1, i + 1
        return result

    def zero_byte(register):
        for _ in range(8):
            register = register >> 1 ^ (0xEDB88320 if register & 1 else 0)
        return register

    step = [zero_byte(1 << i) for i in range(32)]
    register = 0xFFFFFFFF
    while size:
        if size & 1:
            register = apply(step, register)
        step = [apply(step, column) for column in step]
        size >>= 1
    return register ^ 0xFFFFFFFF


def zip64_set(out):
    many = io.BytesIO()
    with zipfile.ZipFile(many, "w") as z:
        for i in range(65600):
            z.writestr(zipfile.ZipInfo("m%05d.txt" % i, WHEN), b"member %d" % i)
    write(out, "many64.zip", many.getvalue())
    # Writers without Zip64 kept only the low 16 bits of the count: 65,600 entries counted as 64.
    data = many.getvalue()
    record = data.rfind(b"PK\x06\x06")
    size, offset = struct.unpack("<QQ", data[record + 40:record + 56])
    write(out, "wrapped.zip", data[:record] + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 64, 64, size, offset, 0))

    # zipfile puts Zip64 extra fields in the local header when asked to, and 64-bit sizes in the
    # data descriptor when it cannot seek back.
    seekable = io.BytesIO()
    with zipfile.ZipFile(seekable, "w") as z:
        with z.open(zipfile.ZipInfo("forced.txt", WHEN), "w", force_zip64=True) as member:
            member.write(text(20, 14))
    write(out, "force64.zip", seekable.getvalue())
    write(out, os.path.join("expected", "forced.txt"), text(20, 14))
    sink = UNSEEKABLE()
    with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
        with z.open(zipfile.ZipInfo("streamed64.txt", WHEN), "w", force_zip64=True) as member:
            member.write(text(60, 15))
    write(out, "descriptor64.zip", sink.data)
    write(out, os.path.join("expected", "streamed64.txt"), text(60, 15))

    # Sizes that differ per field show a reader that takes the fields in the wrong order.
    stored, packed = text(30, 16), text(90, 17)
    raw = [("raw64/stored.txt", stored, 0, None, None, None),
           ("raw64/deflated.txt", packed, 8, deflated(packed), None, None)]
    write(out, os.path.join("expected", "raw64", "stored.txt"), stored)
    write(out, os.path.join("expected", "raw64", "deflated.txt"), packed)
    write(out, "raw64.zip", zip64_raw(raw))
    write(out, "raw64offset.zip", zip64_raw(raw, marks=("offset",)))
    write(out, "raw64stub.zip", zip64_raw(raw, stub=b"MZ" + noise(510, 18)))
    matches = 16650000  # 1 + 258 * matches bytes: just over 4 GiB
    write(out, "huge64.zip", zip64_raw([("huge.bin", b"", 8, zeros_deflated(matches), zeros_crc(1 + 258 * matches),
                                         1 + 258 * matches)], marks=("size",)))

    # Zip64 records and fields that contradict the archive; offsets of the record: 24 entries
    # here, 32 entries in all, 40 directory size, 48 directory offset.
    good = zip64_raw(raw)
    record = good.rfind(b"PK\x06\x06")
    for name, at, value in [("z64beyond.zip", 48, 1 << 40), ("z64size.zip", 40, (1 << 64) - 1),
                            ("z64count.zip", 32, 1 << 40)]:
        broken = bytearray(good)
        patch(broken, record + at, "<Q", value)
        write(out, name, broken)
    lost = bytearray(good)
    lost[record:record + 4] = b"PK\x00\x00"
    write(out, "z64lost.zip", lost)
    # The first entry's Zip64 field holds one value where three are marked.
    short = bytearray(good)
    entry = short.find(b"PK\x01\x02")
    extra = entry + 46 + len("raw64/stored.txt")
    patch(short, extra + 2, "<H", 8)
    write(out, "z64short.zip", short)
    huge = bytearray(good)
    patch(huge, extra + 4 + 16, "<Q", 1 << 63)
    write(out, "z64offset.zip", huge)


def written_by_zipfile_set(out):
    """Archives as zipfile writes them with options the basic set does not use."""
    # The comment holds a whole end record of an empty archive, as a comment may.
    fake = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0, 0, 0, 0, 0)
    write(out, "endincomment.zip", make_zip([("inside.txt", b"behind a misleading comment", zipfile.ZIP_STORED, 0)],
                                            comment=b"see " + fake + b" and more"))
    # Names outside ASCII are stored as UTF-8 with the flag that says so; "日本" has no place in
    # code page 1252, and "lpt¹" is a device there.
    write(out, "utf8names.zip", make_zip([(n, n.encode(), zipfile.ZIP_STORED, 0)
                                          for n in ["\u00e4.txt", "\u20acuro/m\u00e4rz.txt", "\u65e5\u672c.txt",
                                                    "lpt\u00b9.txt", "plain.txt"]]))


def link_set(out):
    """A root whose folder "escape" is a symbolic link to a folder beside the root."""
    root = os.path.join(out, "linkroot")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    os.makedirs(os.path.join(out, "linktarget"), exist_ok=True)
    os.symlink(os.path.join("..", "linktarget"), os.path.join(root, "escape"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    basic = basic_set(out)
    damaged_set(out, basic)
    member_faults(out)
    names_set(out)
    descriptor_set(out)
    zip64_set(out)
    written_by_zipfile_set(out)
    link_set(out)


if __name__ == "__main__":
    main()
