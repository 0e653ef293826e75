#!/usr/bin/python3
"""Writes SD data-log files for the tests, from the format's tables alone.

Layout: 17 fixed header bytes (magic, version, descriptor size, column count,
check byte, stamp kind, period), the version's descriptor slots (50 for versions
0 and 1, 16 for version 2), then fixed-size records: the stamp (0, 6 or 8 bytes
of packed BCD) followed by every column's values, little-endian.

Records given with --record are written first (hex bytes, whole records); the
rest are generated: stamps count seconds up from --base-stamp, and value v of
record i (v counted across the record) is (i * 31 + v * 7) wrapped to the type,
a float being i + v / 4.
"""
import argparse
import datetime
import struct
import sys

MEM = {"IB": 0, "QB": 1, "MB": 2, "VB": 3, "AIW": 4, "AQW": 5, "TIM": 6, "CNT": 7}
TYPES = {"uint_8": (0, "<B", 1), "int_8": (1, "<b", 1), "uint_16": (2, "<H", 2),
         "int_16": (3, "<h", 2), "uint_32": (4, "<I", 4), "int_32": (5, "<i", 4),
         "float": (6, "<f", 4)}
TYPE_BY_CODE = {v[0]: (k,) + v for k, v in TYPES.items()}
SLOTS = {0: 50, 1: 50, 2: 16}
STAMP_SIZE = {0: 0, 1: 6, 2: 8}


def parse_col(spec):
    mem, typ, start, count = spec.split(":")
    m = MEM[mem] if mem in MEM else int(mem, 0)
    t = TYPES[typ][0] if typ in TYPES else int(typ, 0)
    return m, t, int(start, 0), int(count, 0)


def bcd(n):
    return ((n // 10) << 4) | (n % 10)


def stamp_bytes(kind, when, ms):
    if kind == 0:
        return b""
    b = bytes([bcd(when.year % 100), bcd(when.month), bcd(when.day),
               bcd(when.hour), bcd(when.minute), bcd(when.second)])
    if kind == 2:
        word = (ms // 1000 % 10) << 12 | (ms // 100 % 10) << 8 | (ms // 10 % 10) << 4 | ms % 10
        b += struct.pack("<H", word)
    return b


def value_bytes(typ, i, v):
    name, c, fmt, size = TYPE_BY_CODE[typ]
    if typ == 6:
        return struct.pack(fmt, i + v / 4.0)
    raw = (i * 31 + v * 7) % (1 << (8 * size))
    if fmt[1].islower() and raw >= 1 << (8 * size - 1):
        raw -= 1 << (8 * size)
    return struct.pack(fmt, raw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--version", type=int, default=2)
    ap.add_argument("--magic", default="Dolma.Dlog")
    ap.add_argument("--desc-size", type=int, default=6)
    ap.add_argument("--col", action="append", default=[], help="MEM:TYPE:START:COUNT")
    ap.add_argument("--col-count", type=int, help="column count byte (default: the columns given)")
    ap.add_argument("--stamp", type=int, default=1)
    ap.add_argument("--period", type=int, default=1000)
    ap.add_argument("--records", type=int, default=0)
    ap.add_argument("--record", action="append", default=[], help="hex bytes of one record")
    ap.add_argument("--extra", type=int, default=0, help="bytes of a trailing partial record")
    ap.add_argument("--xor-flip", type=lambda s: int(s, 0), default=0, help="XORed into the check byte")
    ap.add_argument("--free-fill", type=lambda s: int(s, 0), default=0, help="byte of the free slots")
    ap.add_argument("--truncate", type=int, help="keep only this many bytes")
    ap.add_argument("--base-stamp", default="2023-12-31 23:59:58")
    a = ap.parse_args()

    cols = [parse_col(c) for c in a.col]
    slots = SLOTS.get(a.version, 50)
    col_count = len(cols) if a.col_count is None else a.col_count

    desc = bytearray(bytes([a.free_fill]) * (6 * slots))
    for k, (m, t, start, count) in enumerate(cols[:slots]):
        desc[6 * k:6 * k + 6] = struct.pack("<BBHH", m, t, start, count)
    used = bytes(desc[:6 * min(col_count, slots)])
    if col_count > slots:
        # The check byte covers what the count names, even past the slots.
        used = bytes(desc) + bytes(6 * (col_count - slots))
    check = 0
    for b in used:
        check ^= b
    check ^= a.xor_flip

    magic = a.magic.encode("latin-1")[:10].ljust(10, b"\0")
    head = magic + struct.pack("<BBBBBH", a.version, a.desc_size, col_count & 0xFF, check,
                               a.stamp, a.period) + bytes(desc)

    stamp_size = STAMP_SIZE.get(a.stamp, 0)
    rec_size = stamp_size + sum(count * TYPE_BY_CODE[t][3] for _, t, _, count in cols
                                if t in TYPE_BY_CODE)
    body = bytearray()
    given = [bytes.fromhex(r) for r in a.record]
    for r in given:
        if len(r) != rec_size:
            sys.exit("record of %d bytes, the layout needs %d" % (len(r), rec_size))
        body += r
    base = datetime.datetime.strptime(a.base_stamp, "%Y-%m-%d %H:%M:%S")
    for i in range(len(given), a.records):
        when = base + datetime.timedelta(seconds=i)
        rec = bytearray(stamp_bytes(a.stamp, when, i % 1000))
        v = 0
        for _, t, _, count in cols:
            if t not in TYPE_BY_CODE:
                continue  # no size to write
            for _ in range(count):
                rec += value_bytes(t, i, v)
                v += 1
        body += rec
    if a.extra:
        body += bytes(range(1, a.extra + 1))

    data = head + bytes(body)
    if a.truncate is not None:
        data = data[:a.truncate]
    with open(a.out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
