#!/usr/bin/env python3
"""Reads a parameter image written by a compile and checks its head from the
layout alone: 5A AA, the 170-byte record, the XOR of the record, A5, and for a
padded image zeros up to the end, the XOR again and A5. Prints the record's
first word, marker byte and XOR as JSON, or exits 1 with the fault."""
import json
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    padded = len(sys.argv) > 2 and sys.argv[2] == "padded"
    if len(data) < 174:
        sys.exit("short image: %d bytes" % len(data))
    if data[0:2] != b"\x5a\xaa":
        sys.exit("bad head marker")
    record = data[2:172]
    x = 0
    for b in record:
        x ^= b
    if data[172] != x:
        sys.exit("xor %02x, expected %02x" % (data[172], x))
    if data[173] != 0xA5:
        sys.exit("bad end marker")
    if padded:
        if data[-2] != x or data[-1] != 0xA5 or any(data[174:-2]):
            sys.exit("bad padding")
    elif len(data) != 174:
        sys.exit("unexpected length %d" % len(data))
    print(json.dumps({
        "length": len(data),
        "first_word": struct.unpack_from("<I", record, 0)[0],
        "marker": record[99],
        "xor": x,
        "retentive_mark": record[100],
    }))


if __name__ == "__main__":
    main()
