#!/usr/bin/env python3
"""Independent decoder of the project file containers.

Written from the format tables of the project files and the controller source
image. Prints one JSON object describing the file; every check that fails is an
entry of "errors" (the exit status is 1 when there is one).

    project_files.py devx  FILE   22-byte header, sections, and each section's block
    project_files.py dev6  FILE   one ladder block
    project_files.py dev   FILE   22-byte header and the gzip file
    project_files.py image FILE   source image: header, sum, data, trailer, pad

With --plain DIR the plain contents (block payloads, inflated gzip, image data)
are written into DIR as section<N>.bin, block.bin, stream.bin or dev.bin.
"""
import gzip
import json
import os
import struct
import sys
import zlib

BLOCK_HEADER = 38


def cstr(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


def field_is_padded(field):
    text, _, rest = field.partition(b"\0")
    return all(b == 0 for b in rest)


def decode_block(data, errors, where):
    """The 38-byte compressed-block header and its zlib stream."""
    if len(data) < BLOCK_HEADER:
        errors.append(f"{where}: block shorter than its header")
        return {}, b""
    version, sig, packed, packed_crc, plain_len, plain_crc, header_crc = struct.unpack_from(
        "<I14sIIIII", data, 0)
    info = {
        "version": version,
        "signature": cstr(sig),
        "packed": packed,
        "plain": plain_len,
    }
    if not field_is_padded(sig):
        errors.append(f"{where}: signature field not zero-filled")
    if zlib.crc32(data[:34]) != header_crc:
        errors.append(f"{where}: header CRC")
    body = data[BLOCK_HEADER:BLOCK_HEADER + packed]
    if len(body) != packed:
        errors.append(f"{where}: packed bytes missing")
        return info, b""
    if zlib.crc32(body) != packed_crc:
        errors.append(f"{where}: packed CRC")
    try:
        plain = zlib.decompress(body)
    except zlib.error as e:
        errors.append(f"{where}: zlib {e}")
        return info, b""
    if len(plain) != plain_len:
        errors.append(f"{where}: plain length")
    if zlib.crc32(plain) != plain_crc:
        errors.append(f"{where}: plain CRC")
    info["trailing"] = len(data) - BLOCK_HEADER - packed
    return info, plain


def decode_devx(data, errors, plain_out):
    if len(data) < 22:
        errors.append("shorter than the header")
        return {}
    fmt, sig, count = struct.unpack_from("<I14sI", data, 0)
    out = {"format": fmt, "signature": cstr(sig), "count": count, "sections": []}
    if not field_is_padded(sig):
        errors.append("signature field not zero-filled")
    pos = 22
    for i in range(count):
        if pos + 8 > len(data):
            errors.append(f"section {i}: head past the end")
            break
        kind, length = struct.unpack_from("<II", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            errors.append(f"section {i}: data past the end")
            break
        section = {"type": kind, "length": length}
        if kind in (0, 1):
            section["block"], plain = decode_block(body, errors, f"section {i}")
            plain_out[f"section{i}.bin"] = plain
        out["sections"].append(section)
        pos += 8 + length
    out["trailing"] = len(data) - pos
    return out


def decode_dev(data, errors, plain_out):
    if len(data) < 22:
        errors.append("shorter than the header")
        return {}
    version, sig, gz_len = struct.unpack_from("<I14sI", data, 0)
    out = {"version": version, "signature": cstr(sig), "gzip_length": gz_len,
           "gzip_bytes": len(data) - 22}
    if not field_is_padded(sig):
        errors.append("signature field not zero-filled")
    try:
        stream = gzip.decompress(data[22:])
    except (OSError, EOFError, zlib.error) as e:
        errors.append(f"gzip: {e}")
        return out
    out["stream"] = len(stream)
    plain_out["stream.bin"] = stream
    return out


def decode_image(data, errors, plain_out):
    if len(data) < 16:
        errors.append("shorter than the header")
        return {}
    length, m0, m1, total = struct.unpack_from(">HBBH", data, 0)
    out = {"length": length, "size": len(data)}
    if (m0, m1) != (0x55, 0xAA):
        errors.append("header marker")
    if any(data[6:16]):
        errors.append("reserved bytes not zero")
    if length & 0x8000 or length < 18:
        errors.append("length field")
        return out
    n = length - 18
    body = data[16:16 + n]
    if len(body) != n:
        errors.append("data missing")
        return out
    if sum(body) & 0xFFFF != total:
        errors.append("data sum")
    if data[16 + n:18 + n] != b"\x55\xaa":
        errors.append("trailer")
    pad = data[18 + n:]
    out["pad"] = pad.hex()
    if (length % 2 == 1 and pad != b"\x88") or (length % 2 == 0 and pad):
        errors.append("pad")
    plain_out["dev.bin"] = body
    return out


def main(argv):
    args = argv[1:]
    plain_dir = None
    if "--plain" in args:
        i = args.index("--plain")
        plain_dir = args[i + 1]
        del args[i:i + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    kind, path = args
    with open(path, "rb") as f:
        data = f.read()
    errors = []
    plain = {}
    if kind == "devx":
        out = decode_devx(data, errors, plain)
    elif kind == "dev6":
        out, body = decode_block(data, errors, "block")
        plain["block.bin"] = body
    elif kind == "dev":
        out = decode_dev(data, errors, plain)
    elif kind == "image":
        out = decode_image(data, errors, plain)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if plain_dir:
        for name, body in plain.items():
            with open(os.path.join(plain_dir, name), "wb") as f:
                f.write(body)
    out["errors"] = errors
    print(json.dumps(out, sort_keys=True))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
