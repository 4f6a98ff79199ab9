#!/usr/bin/env python3
"""Writes the archives of the unzip engine tests into OUTPUT: stored and deflated members made by
Python's zipfile (an independent writer), copies of them damaged on purpose (stub in front, broken
signatures, truncation, wrong offsets, lying sizes, bad CRC, bad deflate data, hostile names),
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
                        ("needs45.txt", content, zipfile.ZIP_STORED, 0), ("plain.txt", content, zipfile.ZIP_STORED, 0)])
    patch_member(skipped, 0, 8, 6, "<H", 1)
    patch_member(skipped, 1, 10, 8, "<H", 12)
    patch_member(skipped, 2, 6, 4, "<H", 45)
    write(out, "skipped.zip", skipped)
    write(out, "volume.zip", make_zip([("LABEL", b"", zipfile.ZIP_STORED, 0x08), ("FILE.TXT", b"x", zipfile.ZIP_STORED, 0)], host=0))


def names_set(out):
    hostile = ["../evil.txt", "sub/../../evil2.txt", "/absolute.txt", "C:/drive.txt", "c:drive2.txt",
               "..\\evil3.txt", "sub\\..\\..\\evil4.txt", "nul", "con.txt", "sub/aux", "COM1.log", "lpt9",
               "a\x16:b.txt", "dots/.../x.txt", "sub/ ../x.txt", "ok.txt"]
    write(out, "hostile.zip", make_zip([(n, b"hostile " + n.encode(), zipfile.ZIP_STORED, 0) for n in hostile]))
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
    write(out, "retry.zip", make_zip([("retry.txt", b"found with .zip", zipfile.ZIP_STORED, 0)]))
    # A file without a zipfile directory beside the archive of the same name with ".zip".
    write(out, "again", b"not an archive")
    write(out, "again.zip", make_zip([("again.txt", b"found on the second try", zipfile.ZIP_STORED, 0)]))


def descriptor_set(out):
    """zipfile writes data descriptors (flag bit 3) when the output cannot seek."""
    class UNSEEKABLE(io.RawIOBase):
        def __init__(self):
            self.data = bytearray()

        def writable(self):
            return True

        def write(self, b):
            self.data += b
            return len(b)

    sink = UNSEEKABLE()
    with zipfile.ZipFile(sink, "w", zipfile.ZIP_DEFLATED) as z:
        info = zipfile.ZipInfo("streamed.txt", WHEN)
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w") as member:
            member.write(text(50, 13))
    write(out, "descriptor.zip", sink.data)
    write(out, os.path.join("expected", "streamed.txt"), text(50, 13))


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
    link_set(out)


if __name__ == "__main__":
    main()
