#!/usr/bin/python3
"""Header check of SD data-log files, written from the format's tables alone, as
an independent answer for the tests. Prints "<code> <records> <record size>" per
file given, in order.

Tests in order, the first failing one gives its code: 1 fewer than 4 bytes; 2 no
"Dolma." magic; 3 version without a row (0, 1, 2); 4 more columns than the
version holds (50, 50, 16); 5 descriptor size not 6; 6 shorter than the header
(317, 317, 113 bytes); 7 XOR of the used descriptors differs from the check
byte; 9 a used memory type above 7, value type above 6 or stamp kind above 2;
10 record size 0; 11 more whole records than 2^31 - 1; 8 a partial last record.
Bytes a short file does not have read as zero.
"""
import os
import struct
import sys

MAX_COLS = {0: 50, 1: 50, 2: 16}
VALUE_SIZE = [1, 1, 2, 2, 4, 4, 4]
STAMP_SIZE = [0, 6, 8]


def check(path):
    length = os.path.getsize(path)
    with open(path, "rb") as f:
        start = f.read(17)
    if len(start) < 4:
        return 1, 0, 0
    h = start.ljust(17, b"\0")
    if h[:6] != b"Dolma.":
        return 2, 0, 0
    version, desc_size, cols, xor, stamp = h[10], h[11], h[12], h[13], h[14]
    if version not in MAX_COLS:
        return 3, 0, 0
    if cols > MAX_COLS[version]:
        return 4, 0, 0
    if desc_size != 6:
        return 5, 0, 0
    head_size = 17 + 6 * MAX_COLS[version]
    with open(path, "rb") as f:
        head = f.read(head_size)
    if len(head) < head_size:
        return 6, 0, 0
    x = 0
    for b in head[17:17 + 6 * cols]:
        x ^= b
    if x != xor:
        return 7, 0, 0
    if stamp > 2:
        return 9, 0, 0
    size = STAMP_SIZE[stamp]
    for c in range(cols):
        d = head[17 + 6 * c:23 + 6 * c]
        if d[0] > 7 or d[1] > 6:
            return 9, 0, 0
        size += (d[4] | d[5] << 8) * VALUE_SIZE[d[1]]
    if size == 0:
        return 10, 0, 0
    records, rest = divmod(length - head_size, size)
    if records > 2 ** 31 - 1:
        return 11, 0, 0
    return (8 if rest else 0), records, size


VALUE_FORMAT = ["<B", "<b", "<H", "<h", "<I", "<i", "<f"]


def bcd(b):
    return (b >> 4) * 10 + (b & 15)


def dump(path):
    """Prints every whole record: "R <index> <stamp> <value>..." (stamp escaped)."""
    code, records, size = check(path)
    with open(path, "rb") as f:
        data = f.read()
    version, cols, stamp = data[10], data[12], data[14]
    head_size = 17 + 6 * MAX_COLS[version]
    descs = [data[17 + 6 * c:23 + 6 * c] for c in range(cols)]
    for i in range(records):
        rec = data[head_size + i * size:head_size + (i + 1) * size]
        if stamp == 0:
            text = "\\n"
        else:
            f = [bcd(b) for b in rec[:6]]
            text = "20%02d-%02d-%02d %02d:%02d:%02d" % tuple(f)
            if stamp == 2:
                w = rec[6] | rec[7] << 8
                ms = (w >> 12 & 15) * 1000 + (w >> 8 & 15) * 100 + (w >> 4 & 15) * 10 + (w & 15)
                text += " %04d ms" % ms
            text += "\\n"
        at = STAMP_SIZE[stamp]
        values = []
        for d in descs:
            fmt = VALUE_FORMAT[d[1]]
            for _ in range(d[4] | d[5] << 8):
                v = struct.unpack_from(fmt, rec, at)[0]
                at += VALUE_SIZE[d[1]]
                values.append(repr(float(v)))
        print("R %d %s %s" % (i, text.replace(" ", "_"), " ".join(values)))


if len(sys.argv) > 2 and sys.argv[1] == "--dump":
    dump(sys.argv[2])
else:
    for p in sys.argv[1:]:
        print("%d %d %d" % check(p))
