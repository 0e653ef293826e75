#!/usr/bin/python3
# Configuration files written and read from their layout alone.
#   defaults <out> <host> <account> <sender> <footer>   the factory-default image
#   versioned <out> <version> <type>                    a .cfg file of an older version whose
#                                                       regions hold the bytes 0x11, 0x22, ...
#   header <path>                                       key=value lines of the header
import struct
import sys

IMAGE = 48704


def defaults(out, host, account, sender, footer):
    img = bytearray(IMAGE)
    img[0:6] = bytes([0x05, 0xC8, 0x0C, 0, 0, 0])
    img[6:16] = bytes([0x00, 0x9C, 0x00, 0x64, 0x00, 0x03, 0x14, 0x00, 0x0C, 0x00])
    for i in range(256):
        img[0x19E + 6 * i:0x19E + 6 * i + 6] = bytes([0xFF, 0, 0, 0, 0, 0])
    for i in range(16):
        img[0x79E + 4 * i:0x79E + 4 * i + 4] = bytes([0xFF, 0, 0, 0])
    img[0x27DE] = 1
    img[0x27DE + 22:0x27DE + 27] = b"Kavel"
    img[0x27DE + 38:0x27DE + 44] = b"Dolmar"
    for i in range(8):
        img[0x2814 + 6 * i:0x2814 + 6 * i + 6] = bytes([0x02, 0x43, 0x01, 0, 0, 0])
    for i in range(64):
        img[0x2844 + 10 * i:0x2844 + 10 * i + 10] = bytes([0x06, 0, 0x03, 0, 0xF6, 0x01, 0, 0, 0, 0])
    mail = 0x2AC4
    img[mail:mail + len(host)] = host.encode()
    struct.pack_into("<H", img, mail + 32, 25)
    img[mail + 34:mail + 34 + len(account)] = account.encode()
    img[mail + 82:mail + 82 + len(sender)] = sender.encode()
    foot = footer.encode().decode("unicode_escape").encode()
    img[0x2B36:0x2B36 + len(foot)] = foot
    for at, v in ((12, 1), (16, 31), (24, 50000), (92, 1000)):
        struct.pack_into("<I", img, 0x3370 + at, v)
    open(out, "wb").write(bytes(img))


def regions(v):
    v2 = v >= 2
    table = [(0x0000, 142 if v2 else 0), (0x008E, 272 if v2 else 0),
             (0x019E, 1536 if v >= 8 else (216 if v2 else 0)),
             (0x079E, 8256 if v >= 3 else (1088 if v == 2 else 0)),
             (0x27DE, 54 if v2 else 0), (0x2814, 48 if v2 else 0),
             (0x2844, 640 if v >= 7 else (320 if v == 6 else 160)),
             (0x2AC4, 556 if v2 else 0), (0x2CF0, 1664 if v2 else 0), (0x3370, 156 if v2 else 0),
             (0x340C, 2612 if v >= 5 else 0), (0x3E40, 32768 if v >= 9 else 0)]
    return [r for r in table if r[1]]


def header(version, typ):
    h = bytearray(88)
    struct.pack_into("<ii", h, 0, 2, version)
    h[8:37] = b"Kave300 config file version 2"
    t = typ.encode()[:40]
    h[48:48 + len(t)] = t
    return bytes(h)


def versioned(out, version, typ):
    body = b""
    for n, (_, size) in enumerate(regions(version)):
        body += bytes([(0x11 * (n + 1)) & 0xFF]) * size
    open(out, "wb").write(header(version, typ) + body)


def show(path):
    data = open(path, "rb").read()
    fmt, ver = struct.unpack_from("<ii", data, 0)
    sig = data[8:38]
    print("size=%d" % len(data))
    print("format=%d" % fmt)
    print("version=%d" % ver)
    print("signature=%s" % sig[:29].decode())
    print("signature_end=%d" % sig[29])
    print("type=%s" % data[48:88].split(b"\0")[0].decode())


cmd = sys.argv[1]
if cmd == "defaults":
    defaults(*sys.argv[2:7])
elif cmd == "versioned":
    versioned(sys.argv[2], int(sys.argv[3]), sys.argv[4])
elif cmd == "header":
    show(sys.argv[2])
