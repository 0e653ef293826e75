#!/usr/bin/env python3
"""Reads a saved project's ladder stream and the RAM-resource block of its header.

    ram_res_block.py block  PROJECT OUTFILE   the block: the header comment's bytes
                                              from "RamRes={\\n" up to its first NUL
    ram_res_block.py stream PROJECT OUTFILE   the whole unpacked ladder stream

PROJECT is a .devx file (its ladder section) or a .dev6 file (a packed ladder
block). Exit status 1 when the comment holds no block.
"""
import struct
import sys
import zlib

HEADER_SIZE = 1496
COMMENT_OFFSET, COMMENT_SIZE = 208, 1024
DEVX_SIGNATURE = b"KavelDevx0"
DEVX_LADDER_SECTION = 1
BLOCK_HEAD_SIZE = 38
STREAM_HEADER_SECTION = 1


def ladder_block(data):
    if data[4:4 + len(DEVX_SIGNATURE)] != DEVX_SIGNATURE:
        return data
    (count,) = struct.unpack_from("<I", data, 18)
    pos = 22
    for _ in range(count):
        kind, length = struct.unpack_from("<II", data, pos)
        pos += 8
        if kind == DEVX_LADDER_SECTION:
            return data[pos:pos + length]
        pos += length
    raise SystemExit("no ladder section")


def unpacked(block):
    # version, signature[14], packed length, packed CRC, plain length, plain CRC, header CRC
    packed_length, _, plain_length = struct.unpack_from("<III", block, 18)
    stream = zlib.decompress(block[BLOCK_HEAD_SIZE:BLOCK_HEAD_SIZE + packed_length])
    if len(stream) != plain_length:
        raise SystemExit("plain length %d, stored %d" % (len(stream), plain_length))
    return stream


def header(stream):
    (count,) = struct.unpack_from("<I", stream, 0)
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<BBHI", stream, 4 + 8 * i)
        if kind == STREAM_HEADER_SECTION:
            return stream[offset:offset + HEADER_SIZE]
    raise SystemExit("no header section")


def main(argv):
    what, project, out = argv[1:4]
    with open(project, "rb") as f:
        stream = unpacked(ladder_block(f.read()))
    if what == "stream":
        result = stream
    else:
        comment = header(stream)[COMMENT_OFFSET:COMMENT_OFFSET + COMMENT_SIZE].split(b"\0", 1)[0]
        at = comment.find(b"RamRes={\n")
        if at < 0:
            return 1
        result = comment[at:]
    with open(out, "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
