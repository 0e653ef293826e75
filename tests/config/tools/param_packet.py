#!/usr/bin/python3
# Reads a device parameter packet (a file, or stdin with "-"): the 8-byte head
# (u16 total, u16 0xAA55, u16 byte sum of the payload, u16 "PM") and its "KV"
# hash image. Prints "magic=ok", "tag=ok", "sum=ok", "kv=ok" or the problem, then
# one "key <name> <value length>" line per node in storage order, and exits 1 on
# the first problem. Written from the layouts alone.
import struct
import sys


def fail(what):
    print("error=" + what)
    sys.exit(1)


def main():
    name = sys.argv[1]
    data = sys.stdin.buffer.read() if name == "-" else open(name, "rb").read()
    if len(data) < 16:
        fail("short")
    total, magic, checksum, tag = struct.unpack_from("<HHHH", data, 0)
    if magic != 0xAA55:
        fail("magic")
    print("magic=ok")
    if tag != 0x4D50:
        fail("tag")
    print("tag=ok")
    if total != len(data):
        fail("total %d of %d bytes" % (total, len(data)))
    payload = data[8:]
    if sum(payload) & 0xFFFF != checksum:
        fail("sum")
    print("sum=ok")
    length, kv, buckets = struct.unpack_from("<IHH", payload, 0)
    if kv != 0x564B or length != total - 8:
        fail("kv")
    print("kv=ok")
    at = 8 + 2 * buckets
    for _ in range(buckets):
        end = payload.index(b"\0", at + 2)
        key = payload[at + 2:end]
        p = at + 2 + len(key) + 1
        p += p & 1
        (n,) = struct.unpack_from("<H", payload, p)
        p += 2 + n
        if p > length:
            fail("node past the image")
        print("key %s %d" % (key.decode("utf-8"), n))
        at = p + (p & 1)
    if at != length:
        fail("nodes end at %d of %d" % (at, length))


main()
