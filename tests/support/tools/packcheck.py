#!/usr/bin/python3
"""Independent reader and writer of the package container and the compressed block,
written from their layout tables with zlib, struct and binascii only.

  packcheck.py crc32 FILE SIZE...            CRC-32 of consecutive slices, one hex per line
  packcheck.py block-decode FILE PLAIN_OUT   check a compressed block, write its plain bytes
  packcheck.py block-build VERSION SIGNATURE PLAIN_IN BLOCK_OUT
  packcheck.py datz-decode FILE PLAIN_OUT    check a container, write its payload
  packcheck.py datz-build VERSION PLAIN_IN CONTAINER_OUT [DESCRIPTION_IN]
  packcheck.py zlib-decompress IN OUT        inflate a bare zlib stream

The decoders print what they found as key=value lines and exit with 1 (and the reason
as error=...) when a check fails.
"""
import struct
import sys
import zlib


def crc(b):
    return zlib.crc32(b) & 0xFFFFFFFF


# Container: version -> (description area end, header CRC offset or None, stream start)
DATZ_LAYOUT = {
    1: (28, None, 28),
    2: (1232, None, 1232),
    3: (388, 388, 392),
    4: (1228, 1228, 1232),
}
DATZ_MAGIC = b"Dolmar\0"


def show(info):
    for k, v in info.items():
        print("%s=%s" % (k, v))


def fail(info, why):
    info["error"] = why
    show(info)
    sys.exit(1)


def block_decode(path, out):
    b = open(path, "rb").read()
    info = {"size": len(b)}
    if len(b) < 38:
        fail(info, "short")
    version, sig, plen, pcrc, ulen, ucrc, hcrc = struct.unpack_from("<I14sIIIII", b, 0)
    info.update(version=version, signature=sig.split(b"\0")[0].decode("latin-1"),
                signature_tail_zero=all(x == 0 for x in sig[sig.index(b"\0"):]) if b"\0" in sig else False,
                packed_length=plen, plain_length=ulen)
    if 38 + plen > len(b):
        fail(info, "packed length past the end")
    if crc(b[0:34]) != hcrc:
        fail(info, "header crc")
    packed = b[38:38 + plen]
    if crc(packed) != pcrc:
        fail(info, "packed crc")
    plain = zlib.decompress(packed)
    if len(plain) != ulen:
        fail(info, "plain length")
    info["plain_crc_ok"] = crc(plain) == ucrc
    # A stream at the default level starts 78 9C.
    info["zlib_header"] = packed[:2].hex()
    open(out, "wb").write(plain)
    show(info)


def block_build(version, signature, plain_in, out):
    plain = open(plain_in, "rb").read()
    packed = zlib.compress(plain)
    sig = signature.encode("latin-1")[:13]
    head = struct.pack("<I14sIIII", int(version), sig, len(packed), crc(packed), len(plain), crc(plain))
    head += struct.pack("<I", crc(head))
    open(out, "wb").write(head + packed)


def datz_decode(path, out):
    b = open(path, "rb").read()
    info = {"size": len(b)}
    if len(b) < 28:
        fail(info, "short")
    version, pcrc, plen = struct.unpack_from("<III", b, 0)
    ucrc, ulen = struct.unpack_from("<II", b, 20)
    info.update(version=version, packed_length=plen, plain_length=ulen, byte19=b[19])
    if version not in DATZ_LAYOUT:
        fail(info, "version")
    desc_end, hcrc_at, start = DATZ_LAYOUT[version]
    if len(b) != start + plen:
        fail(info, "size")
    if b[12:19] != DATZ_MAGIC:
        fail(info, "magic")
    if hcrc_at is not None:
        (hcrc,) = struct.unpack_from("<I", b, hcrc_at)
        if crc(b[0:hcrc_at]) != hcrc:
            fail(info, "header crc")
    stream = b[start:]
    if crc(stream) != pcrc:
        fail(info, "packed crc")
    plain = zlib.decompress(stream)
    if crc(plain) != ucrc:
        fail(info, "plain crc")
    area = b[28:desc_end]
    info["plain_length_ok"] = len(plain) == ulen
    info["description"] = area.split(b"\0")[0].decode("latin-1")
    info["description_area"] = len(area)
    info["description_hex"] = area.hex()
    info["zlib_header"] = stream[:2].hex()
    open(out, "wb").write(plain)
    show(info)


def datz_build(version, plain_in, out, desc_in=None):
    version = int(version)
    plain = open(plain_in, "rb").read()
    desc = open(desc_in, "rb").read() if desc_in else b""
    desc_end, hcrc_at, start = DATZ_LAYOUT[version]
    stream = zlib.compress(plain)
    head = bytearray(start)
    struct.pack_into("<III", head, 0, version, crc(stream), len(stream))
    head[12:19] = DATZ_MAGIC
    struct.pack_into("<II", head, 20, crc(plain), len(plain))
    area = desc_end - 28
    head[28:28 + min(len(desc), area)] = desc[:area]
    if hcrc_at is not None:
        struct.pack_into("<I", head, hcrc_at, crc(bytes(head[0:hcrc_at])))
    open(out, "wb").write(bytes(head) + stream)


def crc_slices(path, sizes):
    b = open(path, "rb").read()
    pos = 0
    for s in sizes:
        print("%08x" % crc(b[pos:pos + s]))
        pos += s


def main(argv):
    cmd = argv[1]
    if cmd == "crc32":
        crc_slices(argv[2], [int(x) for x in argv[3:]])
    elif cmd == "block-decode":
        block_decode(argv[2], argv[3])
    elif cmd == "block-build":
        block_build(argv[2], argv[3], argv[4], argv[5])
    elif cmd == "datz-decode":
        datz_decode(argv[2], argv[3])
    elif cmd == "datz-build":
        datz_build(argv[2], argv[3], argv[4], argv[5] if len(argv) > 5 else None)
    elif cmd == "zlib-decompress":
        open(argv[3], "wb").write(zlib.decompress(open(argv[2], "rb").read()))
    else:
        sys.exit("unknown command " + cmd)


if __name__ == "__main__":
    main(sys.argv)
