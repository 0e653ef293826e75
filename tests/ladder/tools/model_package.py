#!/usr/bin/python3
"""Writes a controller model package from its member files, from the layout of the
package container and of the model package, with zlib and struct only.

  model_package.py [--container 1|4] OUT.datz NAME=FILE...

Container (all u32 little-endian): version, CRC-32 of the zlib stream, stream length,
"Dolmar" NUL at 12, a zero byte at 19, CRC-32 and length of the payload at 20 and 24;
version 1: the stream at 28; version 4: a description area 28..1227, CRC-32 of bytes
0..1227 at 1228, the stream at 1232.

Payload: version 1, "Dolmar." NUL, member count, 8 names of 32 bytes, 8 sizes,
8 offsets (from 340), total data length, then each member's bytes and a NUL.
"""
import struct
import sys
import zlib


def crc(b):
    return zlib.crc32(b) & 0xFFFFFFFF


def payload(members):
    assert len(members) <= 8
    names = b"".join(n.ljust(32, b"\0") for n, _ in members).ljust(8 * 32, b"\0")
    sizes, offsets, data = [], [], b""
    for _, d in members:
        offsets.append(len(data))
        sizes.append(len(d))
        data += d + b"\0"
    sizes += [0] * (8 - len(sizes))
    offsets += [0] * (8 - len(offsets))
    head = struct.pack("<I8sI", 1, b"Dolmar.\0", len(members)) + names
    head += struct.pack("<8I", *sizes) + struct.pack("<8I", *offsets) + struct.pack("<I", len(data))
    assert len(head) == 340
    return head + data


def container(plain, version):
    stream = zlib.compress(plain)
    fixed = struct.pack("<III7sBII", version, crc(stream), len(stream), b"Dolmar\0", 0,
                        crc(plain), len(plain))
    if version == 1:
        return fixed + stream
    head = fixed + b"\0" * (1228 - len(fixed))
    return head + struct.pack("<I", crc(head)) + stream


def main(argv):
    version = 4
    if argv[:1] == ["--container"]:
        version = int(argv[1])
        argv = argv[2:]
    out, specs = argv[0], argv[1:]
    members = []
    for spec in specs:
        name, path = spec.split("=", 1)
        with open(path, "rb") as f:
            members.append((name.encode("ascii"), f.read()))
    with open(out, "wb") as f:
        f.write(container(payload(members), version))


if __name__ == "__main__":
    main(sys.argv[1:])
