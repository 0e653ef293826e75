#!/usr/bin/python3
# Builds key/value hash images from a JSON list of fixtures on stdin:
#   [{"magic": "kv" or "KV", "entries": [[key hex, value hex], ...]}, ...]
# and prints "image<N>=<hex>" for each, or "image<N>=error<code>" (-1 over 16,384
# bytes, -2 a chain of more than 8 nodes). Written from the layout alone.
import json
import struct
import sys

LIMIT = 16384


def oaat(key):
    h = 0
    for b in key:
        if b in (0, 0x2C):
            break
        h = (h + b) & 0xFFFFFFFF
        h = (h + (h << 10)) & 0xFFFFFFFF
        h ^= h >> 6
    h = (h + (h << 3)) & 0xFFFFFFFF
    h ^= h >> 11
    h = (h + (h << 15)) & 0xFFFFFFFF
    return h


def even(n):
    return n + (n & 1)


def node_size(magic, key, value):
    if magic == "KV":
        return 2 + even(even(len(key) + 1) + 2 + len(value))
    return 2 + even(len(key) + 1 + len(value) + 1)


def build(magic, entries):
    n = len(entries)
    total = 8 + 2 * n + sum(node_size(magic, k, v) for k, v in entries)
    if total > LIMIT:
        return -1
    img = bytearray(total)
    struct.pack_into("<IHH", img, 0, total, 0x564B if magic == "KV" else 0x766B, n)
    at = 8 + 2 * n
    for key, value in entries:
        b = 8 + 2 * (oaat(key) % n)
        w = struct.unpack_from("<H", img, b)[0]
        if w & 0x1FFF == 0:
            w = (at // 2) & 0x1FFF
        else:
            if (w >> 13) == 7:
                return -2
            last = 2 * (w & 0x1FFF)
            while struct.unpack_from("<H", img, last)[0]:
                last = struct.unpack_from("<H", img, last)[0]
            struct.pack_into("<H", img, last, at)
            w += 0x2000
        struct.pack_into("<H", img, b, w)
        p = at + 2
        img[p:p + len(key)] = key
        p += len(key) + 1
        if magic == "KV":
            p = at + 2 + even(len(key) + 1)
            struct.pack_into("<H", img, p, len(value))
            p += 2
            img[p:p + len(value)] = value
        else:
            img[p:p + len(value)] = value
        at += node_size(magic, key, value)
    return bytes(img)


for i, fx in enumerate(json.load(sys.stdin)):
    entries = [(bytes.fromhex(k), bytes.fromhex(v)) for k, v in fx["entries"]]
    r = build(fx["magic"], entries)
    print("image%d=%s" % (i, ("error%d" % r) if isinstance(r, int) else r.hex()))
