#!/usr/bin/python3
"""Independent reader and writer of firmware images (.image) and ROM packages (.romx),
written from their layout tables with zlib, struct and json only. Both are version-4
package containers (see packcheck.py) whose description is the package summary.

  fwcheck.py image-decode FILE     check an image, print what it holds
  fwcheck.py romx-decode FILE      check a ROM package, print what it holds
  fwcheck.py image-build SPEC OUT  build an image from a JSON spec
  fwcheck.py romx-build SPEC OUT   build a ROM package from a JSON spec
  fwcheck.py summary-decode FILE   check a summary buffer (text up to its NUL)

A spec holds "type", "name", "sections" (objects with "kind", "address", "hex" and
"desc"), optionally "srcs", "product", "dt", "flags", "carried" (ROM packages) and the
overrides "summary" (raw summary text), "count" and "complement" for damaged files.
The decoders print key=value lines (texts as UTF-8) and exit with 1 and error=... when a
check fails.
"""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import packcheck  # noqa: E402

SUMMARY_SIZE = 1020
IMAGE_HEAD = 132
ROMX_HEAD = 144
ROMX_MARKER = 0xAA5555AA
# The carried block constants of this program's ROM packages.
CARRIED_MARKER = bytes([0xA5, ord("K"), ord("v"), ord("C"), ord("b"), 0x5A])
CARRIED_SHIFT = 0xFF
SUMMARY_KEYS = ["product", "type", "name", "dt", "DataCnt", "Datas", "srccnt", "srcs"]

MAIN = {0: "image_Rom", 8: "imageS19_Exe", 16: "image_Exe", 24: "image_Iap", 32: "image_App",
        40: "image_Plc", 48: "image_Rtu"}
DATA_SUB = {0: "prg", 1: "src", 2: "param"}
MEM_SUB = {0: "code", 1: "e2rom"}


def kind_text(kind):
    main = kind & 0xF8
    sub = kind & 7
    if main in (40, 48):
        subname = DATA_SUB.get(sub, "Data_Unkonw")
    else:
        subname = MEM_SUB.get(sub, "Mem_Unkonw")
    return "%s,%s" % (MAIN.get(main, "image_Unkonw"), subname)


def out(key, value):
    sys.stdout.buffer.write(("%s=%s\n" % (key, value)).encode("utf-8"))


def fail(why):
    out("error", why)
    sys.exit(1)


def read_container(path):
    b = open(path, "rb").read()
    if len(b) < 1232:
        fail("short")
    version, pcrc, plen = struct.unpack_from("<III", b, 0)
    ucrc, ulen = struct.unpack_from("<II", b, 20)
    if version != 4:
        fail("version")
    if len(b) != 1232 + plen:
        fail("size")
    if b[12:19] != b"Dolmar\0":
        fail("magic")
    if struct.unpack_from("<I", b, 1228)[0] != packcheck.crc(b[0:1228]):
        fail("header crc")
    if packcheck.crc(b[1232:]) != pcrc:
        fail("packed crc")
    plain = zlib.decompress(b[1232:])
    if packcheck.crc(plain) != ucrc or len(plain) != ulen:
        fail("plain")
    area = b[28:1228]
    if any(area[SUMMARY_SIZE:]):
        fail("description past 1020 bytes")
    return plain, area[:SUMMARY_SIZE]


def summary_of(desc):
    text = desc.split(b"\0")[0]
    out("summary_bytes", len(text))
    s = text.decode("cp936")
    keys = []

    def pairs(items):
        keys.extend(k for k, _ in items)
        return dict(items)

    obj = json.loads(s, object_pairs_hook=pairs)
    out("summary_keys", ",".join(keys))
    for k in ("product", "type", "name", "dt", "DataCnt", "srccnt"):
        if k in obj:
            out("summary." + k, obj[k])
    out("summary.Datas", "|".join(obj.get("Datas", [])))
    if "srcs" in obj:
        out("summary.srcs", "|".join(obj["srcs"]))
    return text, obj


def image_decode(path):
    plain, desc = read_container(path)
    _, obj = summary_of(desc)
    if len(plain) < IMAGE_HEAD:
        fail("payload short")
    count = plain[0]
    out("payload_size", len(plain))
    out("count", count)
    if count > 8 or any(plain[1:4]):
        fail("count")
    total = 0
    for i in range(8):
        e = plain[4 + 16 * i:20 + 16 * i]
        if i >= count:
            if any(e):
                fail("entry %d past the count not zero" % i)
            continue
        kind = e[0]
        address, offset, size = struct.unpack_from("<III", e, 4)
        if any(e[1:4]):
            fail("entry %d reserved bytes" % i)
        if offset != total:
            fail("entry %d offset" % i)
        data = plain[IMAGE_HEAD + offset:IMAGE_HEAD + offset + size]
        if len(data) != size:
            fail("entry %d past the payload" % i)
        out("section%d" % i, "%d,%d,%d,%d,%s,%s" % (kind, address, offset, size, kind_text(kind),
                                                   data.hex()))
        total += size
    if len(plain) != IMAGE_HEAD + total:
        fail("payload size")
    if obj.get("DataCnt") != count or len(obj.get("Datas", [])) != count:
        fail("summary count")


def romx_decode(path):
    plain, desc = read_container(path)
    text, obj = summary_of(desc)
    block = desc[len(text) + 1:]
    if block[:6] == CARRIED_MARKER:
        stored = block[6:].split(b"\0")[0]
        carried = bytes((c + CARRIED_SHIFT) & 0xFF for c in stored)
        out("carried_block", len(stored) + 7)
        out("carried", carried.decode("cp936"))
    else:
        out("carried_block", 0)
    if len(plain) < ROMX_HEAD:
        fail("payload short")
    count, comp, flags, zero = plain[0:4]
    out("payload_size", len(plain))
    out("count", count)
    out("flags", flags)
    if count > 8 or comp != (~count & 0xFF) or zero:
        fail("count")
    for i in range(8):
        if plain[4 + i] != (0xFF if i < count else 0):
            fail("doState %d" % i)
    if struct.unpack_from("<I", plain, 140)[0] != ROMX_MARKER:
        fail("marker")
    pos = ROMX_HEAD
    for i in range(8):
        e = plain[12 + 16 * i:28 + 16 * i]
        if i >= count:
            if any(e):
                fail("entry %d past the count not zero" % i)
            continue
        flag, kind = e[0], e[1]
        address, offset, size = struct.unpack_from("<III", e, 4)
        if flag != (0 if kind & 0xF8 == 32 else 1) or any(e[2:4]):
            fail("entry %d flag" % i)
        if offset != pos:
            fail("entry %d offset" % i)
        data = plain[offset:offset + size]
        nof, nsz = struct.unpack_from("<II", plain, offset + size)
        if nof != (~offset & 0xFFFFFFFF) or nsz != (~size & 0xFFFFFFFF):
            fail("entry %d complement words" % i)
        out("section%d" % i, "%d,%d,%d,%d,%s,%s" % (kind, address, offset, size, kind_text(kind),
                                                   data.hex()))
        out("complements%d" % i, "%08x,%08x" % (nof, nsz))
        pos = offset + size + 8
    if len(plain) != pos:
        fail("payload size")


def summary_text(spec, datas):
    if "summary" in spec:
        return spec["summary"]
    obj = [("product", spec.get("product", "Dolmar")), ("type", spec["type"]),
           ("name", spec["name"]), ("dt", spec.get("dt", "2024-01-02 03:04:05")),
           ("DataCnt", len(datas)), ("Datas", datas)]
    if spec.get("srcs"):
        obj += [("srccnt", len(spec["srcs"])), ("srcs", spec["srcs"])]
    return "{" + ",".join(json.dumps(k) + ":" + json.dumps(v, ensure_ascii=False) for k, v in obj) + "}"


def write_package(out_path, payload, desc):
    if len(desc) > SUMMARY_SIZE:
        sys.exit("description too long")
    desc = desc + bytes(SUMMARY_SIZE - len(desc))
    stream = zlib.compress(payload)
    head = bytearray(1232)
    struct.pack_into("<III", head, 0, 4, packcheck.crc(stream), len(stream))
    head[12:19] = b"Dolmar\0"
    struct.pack_into("<II", head, 20, packcheck.crc(payload), len(payload))
    head[28:28 + len(desc)] = desc
    struct.pack_into("<I", head, 1228, packcheck.crc(bytes(head[0:1228])))
    open(out_path, "wb").write(bytes(head) + stream)


def image_build(spec, out_path):
    secs = spec["sections"]
    payload = bytearray(IMAGE_HEAD)
    payload[0] = spec.get("count", len(secs))
    data = b""
    for i, s in enumerate(secs):
        d = bytes.fromhex(s["hex"])
        struct.pack_into("<BxxxIII", payload, 4 + 16 * i, s["kind"], s.get("address", 0),
                         s.get("offset", len(data)), s.get("size", len(d)))
        data += d
    desc = summary_text(spec, [s["desc"] for s in secs]).encode("cp936") + b"\0"
    write_package(out_path, bytes(payload) + data, desc)


def romx_build(spec, out_path):
    secs = spec["sections"]
    count = spec.get("count", len(secs))
    payload = bytearray(ROMX_HEAD)
    payload[0] = count
    payload[1] = spec.get("complement", ~count & 0xFF)
    payload[2] = spec.get("flags", 0)
    data = b""
    for i, s in enumerate(secs):
        payload[4 + i] = 0xFF
        d = bytes.fromhex(s["hex"])
        offset = ROMX_HEAD + len(data)
        struct.pack_into("<BBxxIII", payload, 12 + 16 * i, 0 if s["kind"] & 0xF8 == 32 else 1,
                         s["kind"], s.get("address", 0), s.get("offset", offset),
                         s.get("size", len(d)))
        data += d + struct.pack("<II", ~offset & 0xFFFFFFFF, ~len(d) & 0xFFFFFFFF)
    struct.pack_into("<I", payload, 140, ROMX_MARKER)
    desc = summary_text(spec, [s["desc"] for s in secs]).encode("cp936") + b"\0"
    if spec.get("carried") is not None:
        carried = spec["carried"].encode("cp936")
        desc += CARRIED_MARKER + bytes((c - CARRIED_SHIFT) & 0xFF for c in carried) + b"\0"
    write_package(out_path, bytes(payload) + data, desc)


def main(argv):
    cmd = argv[1]
    if cmd == "image-decode":
        image_decode(argv[2])
    elif cmd == "romx-decode":
        romx_decode(argv[2])
    elif cmd == "summary-decode":
        summary_of(open(argv[2], "rb").read())
    elif cmd == "image-build":
        image_build(json.load(open(argv[2], encoding="utf-8")), argv[3])
    elif cmd == "romx-build":
        romx_build(json.load(open(argv[2], encoding="utf-8")), argv[3])
    else:
        sys.exit("unknown command " + cmd)


if __name__ == "__main__":
    main(sys.argv)
