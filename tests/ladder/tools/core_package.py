#!/usr/bin/python3
"""Writes a code-template package of a chip family from its template files,
from the layout of the package payload, with struct and zlib only (the
container comes from model_package.py).

  core_package.py [options] OUT.datz NAME=FILE...

Payload (all u32 little-endian): version 1, "Dolmar." NUL at 4, "c_plc." NUL
and a zero byte at 12, a 32-byte description at 20, the file count at 52,
32 names of 32 bytes at 56, 32 sizes at 1080, 32 offsets (from 1340) at 1208,
the data length at 1336, then each file's bytes and a NUL.

Options that spoil a package on purpose:
  --kind TEXT         the kind text instead of "c_plc."
  --count N           the count field instead of the number of files
  --size I=N          the size field of slot I
  --offset I=N        the offset field of slot I
  --total N           the data length field
  --drop-nul I        file I without its NUL (the data of later files moves up)
  --name-fill I       slot I's name filled to all 32 bytes, no NUL
  --length N          the payload cut (or padded with zeros) to N bytes
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_package import container  # noqa: E402


def payload(files, opts):
    names = b""
    sizes, offsets, data = [], [], b""
    for i, (name, text) in enumerate(files):
        if opts.get("name-fill") == i:
            name = (name * 32)[:32]
        names += name.ljust(32, b"\0")[:32]
        offsets.append(len(data))
        sizes.append(len(text))
        data += text
        if opts.get("drop-nul") != i:
            data += b"\0"
    names = names.ljust(32 * 32, b"\0")
    for i, v in opts.get("size", {}).items():
        sizes[i] = v
    for i, v in opts.get("offset", {}).items():
        offsets[i] = v
    sizes += [0] * (32 - len(sizes))
    offsets += [0] * (32 - len(offsets))
    kind = opts.get("kind", b"c_plc.")
    head = struct.pack("<I8s", 1, b"Dolmar.\0") + (kind + b"\0").ljust(8, b"\0")[:8]
    head += b"KavelStudio test package".ljust(32, b"\0")
    head += struct.pack("<I", opts.get("count", len(files))) + names
    head += struct.pack("<32I", *sizes) + struct.pack("<32I", *offsets)
    head += struct.pack("<I", opts.get("total", len(data)))
    assert len(head) == 1340
    out = head + data
    if "length" in opts:
        out = out[:opts["length"]].ljust(opts["length"], b"\0")
    return out


def pair(text):
    i, v = text.split("=", 1)
    return int(i), int(v, 0)


def main(argv):
    opts = {}
    while argv and argv[0].startswith("--"):
        key, value = argv[0][2:], argv[1]
        argv = argv[2:]
        if key == "kind":
            opts[key] = value.encode("ascii")
        elif key in ("size", "offset"):
            i, v = pair(value)
            opts.setdefault(key, {})[i] = v
        else:
            opts[key] = int(value, 0)
    out, specs = argv[0], argv[1:]
    files = []
    for spec in specs:
        name, path = spec.split("=", 1)
        with open(path, "rb") as f:
            files.append((name.encode("ascii"), f.read()))
    with open(out, "wb") as f:
        f.write(container(payload(files, opts), 1))


if __name__ == "__main__":
    main(sys.argv[1:])
