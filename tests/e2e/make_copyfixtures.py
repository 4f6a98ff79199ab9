#!/usr/bin/env python3
"""Writes the copy engine's test payloads into OUTPUT, each a folder with "setup.fil" (and
"custom.fil" where a test needs one) and a manifest of what the install must produce:

  full/   folders, a placeholder, a hidden read-only member, members for the protected and ask-overwrite
          rules, names that look like shell strings, the service program (STANDIN), custom.fil
  lock/   three small members, for the locked-file test
  slow/   one large member that takes the engine a while
  empty/  a valid archive without members
  demo/   a small product (a file, a folder with a file), for the install session's tests
  nested/ a product whose files all go again: a folder entry, and folders only named on the way to a file
  qor/    the terminal emulator QOR: its program (STANDIN under the name "qor.exe") and a file

Manifest lines: name, size, local time "YYYY-MM-DD hh:mm:ss", DOS attributes, CRC-32 (hex), separated
by tabs, in archive order; folder entries end in "/" and have size 0.

usage: make_copyfixtures.py OUTPUT STANDIN
"""
import os
import random
import sys
import zipfile
import zlib


def member(name, data, when, attributes=0x20, host=0):
    return (name, data, when, attributes, host)


def write(folder, archive, members):
    os.makedirs(folder, exist_ok=True)
    with zipfile.ZipFile(os.path.join(folder, archive), "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, when, attributes, host in members:
            info = zipfile.ZipInfo(name, when)
            info.create_system = host
            info.external_attr = attributes | (0x10 if name.endswith("/") else 0) | (0o100644 << 16 if host else 0)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    with open(os.path.join(folder, archive + ".manifest"), "w", newline="\n") as m:
        for name, data, when, attributes, host in members:
            stamp = "%04d-%02d-%02d %02d:%02d:%02d" % when
            m.write("%s\t%d\t%s\t%d\t%08x\n" % (name, len(data), stamp, attributes, zlib.crc32(data)))


def main():
    out, standin = sys.argv[1], sys.argv[2]
    rng = random.Random(14)
    binary = bytes(rng.getrandbits(8) for _ in range(150000))
    with open(standin, "rb") as f:
        service = f.read()
    t1, t2, t3 = (2021, 3, 4, 5, 6, 8), (2019, 12, 31, 23, 59, 58), (2024, 7, 1, 12, 0, 0)
    write(os.path.join(out, "full"), "setup.fil", [
        member("readme.txt", b"Demo Notes\r\nRead me first.\r\n" * 40, t1),
        member("bin/", b"", t2, 0),
        member("bin/tool.dll", binary, t2),
        member("bin/hidden.dat", b"hidden, read-only data\r\n", t3, 0x03),
        member("empty/", b"", t1, 0),
        member("empty/dummy.tmp", b"", t1),
        member("config.ini", b"[new]\r\nfrom=archive\r\n", t3),
        member("settings.ini", b"[settings]\r\nfrom=archive\r\n", t3),
        member("~/thesis.doc", b"not the user's thesis\r\n", t1),
        member("%APPDATA%/x.txt", b"not the user's application data\r\n", t1, 0x20, 3),
        member("service.exe", service, t2),
    ])
    write(os.path.join(out, "full"), "custom.fil", [
        member("extras/", b"", t3, 0),
        member("extras/custom.txt", b"customised\r\n", t3),
    ])
    write(os.path.join(out, "lock"), "setup.fil", [
        member("a.txt", b"first\r\n", t1),
        member("b.txt", b"second\r\n", t1),
        member("c.txt", b"third\r\n", t1),
    ])
    write(os.path.join(out, "slow"), "setup.fil", [
        member("big.bin", bytes(400 * 1024 * 1024), t1),
        member("after.txt", b"after the large member\r\n", t1),
    ])
    write(os.path.join(out, "empty"), "setup.fil", [])
    write(os.path.join(out, "demo"), "setup.fil", [
        member("readme.txt", b"Demo Notes keeps your notes at hand.\r\n", t1),
        member("docs/", b"", t1, 0),
        member("docs/guide.txt", b"Start Demo Notes from the Start menu.\r\n", t1),
    ])
    write(os.path.join(out, "nested"), "setup.fil", [
        member("readme.txt", b"Demo Notes keeps your notes at hand.\r\n", t1),
        member("docs/", b"", t1, 0),
        member("docs/guide.txt", b"Start Demo Notes from the Start menu.\r\n", t1),
        member("lib/plugins/spell.dll", b"spelling\r\n", t2),
    ])
    write(os.path.join(out, "qor"), "setup.fil", [
        member("qor.exe", service, t2),
        member("readme.txt", b"QOR, the terminal emulator.\r\n", t1),
    ])


if __name__ == "__main__":
    main()
