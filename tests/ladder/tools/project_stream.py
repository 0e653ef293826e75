#!/usr/bin/env python3
"""Independent decoder and encoder of the ladder project stream.

Written from the record tables of the stream format: the version-6 stream with
its 132-byte section directory, the version-5 stream, the project header, the
controller parameter record, program blocks, network lists, rungs (format 4 and
the legacy format 1), rows, elements, symbols and user symbol tables. The
operand count of an element type comes from the independent transcription of
the instruction tables (ladder_tables.py).

    project_stream.py check  KIND FILE          decode, re-encode, compare bytes
    project_stream.py decode KIND FILE          print the decoded records as JSON
    project_stream.py encode KIND JSON OUTFILE  write records given as JSON

KIND is one of v6, v5, blocks, netlist, rung, row, element, symtables, symbol.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ladder_tables  # noqa: E402

DESCRIPTORS = ladder_tables.parse_descriptor_lines(ladder_tables.DESCRIPTORS)
ELEMENT_TYPES = 203
HEADER_SIZE = 1496
DIRECTORY_SIZE = 132
DIRECTORY_ENTRIES = 16
PARAM_SIZES = {2: 170, 1: 188, 0: 108}
LEGACY_RUNG_GAP = 1026
CODEPAGE = "gbk"

# Header text fields: name, offset, size.
HEADER_TEXTS = [
    ("version_text", 16, 64),
    ("company", 80, 64),
    ("author", 144, 64),
    ("comment", 208, 1024),
    ("io_config", 1232, 227),
]


class DecodeError(Exception):
    pass


def operand_count(element_type):
    if element_type < 20:
        return 0
    return len(DESCRIPTORS[element_type][2])


class Reader:
    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def left(self):
        return len(self.data) - self.pos

    def take(self, n, what):
        if n < 0 or n > self.left():
            raise DecodeError("%s: %d bytes needed at %d, %d left" % (what, n, self.pos, self.left()))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self, what):
        return self.take(1, what)[0]

    def u16(self, what):
        return struct.unpack("<H", self.take(2, what))[0]

    def u32(self, what):
        return struct.unpack("<I", self.take(4, what))[0]

    def i32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def text(self, what):
        n = self.u32(what + " length")
        raw = self.take(n, what)
        try:
            return raw.decode(CODEPAGE)
        except UnicodeDecodeError as e:
            raise DecodeError("%s: not CP936 text: %s" % (what, e))


class Writer:
    def __init__(self):
        self.out = bytearray()

    def u8(self, v):
        self.out += struct.pack("<B", v)

    def u16(self, v):
        self.out += struct.pack("<H", v)

    def u32(self, v):
        self.out += struct.pack("<I", v & 0xFFFFFFFF)

    def raw(self, b):
        self.out += b

    def text(self, s):
        b = s.encode(CODEPAGE)
        self.u32(len(b))
        self.out += b


# ---------------------------------------------------------------- elements, rows, rungs

def read_element(r):
    head = r.take(5, "element head")
    t = (head[0] << 8) | head[1]
    if t >= ELEMENT_TYPES:
        raise DecodeError("element type %d at %d" % (t, r.pos - 5))
    e = {"type": t, "flags": head[2], "extra": (head[3] << 8) | head[4]}
    e["operands"] = [r.text("operand %d of type %d" % (i, t)) for i in range(operand_count(t))]
    return e


def write_element(w, e):
    if len(e["operands"]) != operand_count(e["type"]):
        raise DecodeError("type %d takes %d operands" % (e["type"], operand_count(e["type"])))
    w.raw(bytes([e["type"] >> 8, e["type"] & 0xFF, e["flags"], e["extra"] >> 8, e["extra"] & 0xFF]))
    for text in e["operands"]:
        w.text(text)


def read_row(r):
    n = r.u32("row element count")
    return [read_element(r) for _ in range(n)]


def write_row(w, row):
    w.u32(len(row))
    for e in row:
        write_element(w, e)


def read_rung(r):
    rung = {}
    fmt = r.u16("rung format")
    if fmt == 0:
        raise DecodeError("rung format 0 at %d" % (r.pos - 2))
    rung["format"] = fmt
    if fmt == 1:
        rung["gap"] = r.take(LEGACY_RUNG_GAP, "format-1 gap").hex()
        columns = r.u32("column count")
        rows = r.u32("row count")
    else:
        columns = r.u32("column count")
        rows = r.u32("row count")
        rung["word"] = r.u32("rung word")
    rung["columns"] = columns
    records = r.take(8 * columns, "column records")
    if any(records):
        rung["column_records"] = records.hex()
    rung["rows"] = [read_row(r) for _ in range(rows)]
    rung["head"] = read_element(r)
    rung["comment"] = r.text("rung comment")
    return rung


def write_rung(w, rung):
    w.u16(rung["format"])
    if rung["format"] == 1:
        w.raw(bytes.fromhex(rung["gap"]))
        w.u32(rung["columns"])
        w.u32(len(rung["rows"]))
    else:
        w.u32(rung["columns"])
        w.u32(len(rung["rows"]))
        w.u32(rung.get("word", 0))
    w.raw(bytes.fromhex(rung["column_records"]) if "column_records" in rung else bytes(8 * rung["columns"]))
    for row in rung["rows"]:
        write_row(w, row)
    write_element(w, rung["head"])
    w.text(rung["comment"])


def read_symbol(r):
    return [r.text("symbol name"), r.text("symbol address"), r.text("symbol comment")]


def write_symbol(w, s):
    for text in s:
        w.text(text)


def read_netlist(r):
    n = r.u32("rung count")
    rungs = [read_rung(r) for _ in range(n)]
    m = r.u32("local symbol count")
    return {"rungs": rungs, "symbols": [read_symbol(r) for _ in range(m)]}


def write_netlist(w, nl):
    w.u32(len(nl["rungs"]))
    for rung in nl["rungs"]:
        write_rung(w, rung)
    w.u32(len(nl["symbols"]))
    for s in nl["symbols"]:
        write_symbol(w, s)


# ---------------------------------------------------------------- blocks and tables

BLOCK_LISTS = [("subroutines", 2), ("interrupts", 3), ("main", 1)]


def read_block(r, kind):
    word = r.u32("block kind and number")
    b = {"word": word, "number": word & 0xFF, "kind": kind,
         "spare": r.u32("spare word"), "time": r.u32("save time"),
         "user": r.text("user name"), "text1": r.text("text 1"), "text2": r.text("text 2")}
    b["networks"] = read_netlist(r)
    return b


def write_block(w, b):
    w.u32(b["word"])
    w.u32(b["spare"])
    w.u32(b["time"])
    w.text(b["user"])
    w.text(b["text1"])
    w.text(b["text2"])
    write_netlist(w, b["networks"])


def read_blocks(r):
    out = {}
    for name, kind in BLOCK_LISTS:
        n = r.u32(name + " count")
        out[name] = [read_block(r, kind) for _ in range(n)]
    return out


def write_blocks(w, blocks):
    for name, _ in BLOCK_LISTS:
        w.u32(len(blocks[name]))
        for b in blocks[name]:
            write_block(w, b)


def read_symtables(r):
    reserved = r.u8("symbol section byte")
    n = r.u32("table count")
    tables = []
    for _ in range(n):
        name = r.text("table name")
        m = r.u32("symbol count")
        tables.append({"name": name, "symbols": [read_symbol(r) for _ in range(m)]})
    return {"reserved": reserved, "tables": tables}


def write_symtables(w, st):
    w.u8(st["reserved"])
    w.u32(len(st["tables"]))
    for t in st["tables"]:
        w.text(t["name"])
        w.u32(len(t["symbols"]))
        for s in t["symbols"]:
            write_symbol(w, s)


# ---------------------------------------------------------------- header and parameter record

def read_field_text(raw):
    end = raw.find(b"\0")
    if end < 0 or any(raw[end:]):
        return None
    try:
        return raw[:end].decode(CODEPAGE)
    except UnicodeDecodeError:
        return None


def read_header(r):
    raw = r.take(HEADER_SIZE, "project header")
    h = {}
    h["version"], h["saved"], h["created"], h["type"] = struct.unpack_from("<IIIH", raw, 0)
    h["zero"], h["target"] = raw[14], raw[15]
    for name, off, size in HEADER_TEXTS:
        text = read_field_text(raw[off:off + size])
        if text is None:
            h[name + "_raw"] = raw[off:off + size].hex()
        else:
            h[name] = text
    h["password"] = raw[1459:1491].hex()
    h["password_form"] = raw[1491]
    h["format"] = struct.unpack_from("<I", raw, 1492)[0]
    return h


def write_header(w, h):
    raw = bytearray(HEADER_SIZE)
    struct.pack_into("<IIIH", raw, 0, h["version"], h["saved"], h["created"], h["type"])
    raw[14], raw[15] = h["zero"], h["target"]
    for name, off, size in HEADER_TEXTS:
        if name + "_raw" in h:
            field = bytes.fromhex(h[name + "_raw"])
        else:
            b = h[name].encode(CODEPAGE)
            if len(b) >= size:
                raise DecodeError("%s longer than its field" % name)
            field = b + bytes(size - len(b))
        raw[off:off + size] = field
    raw[1459:1491] = bytes.fromhex(h["password"])
    raw[1491] = h["password_form"]
    struct.pack_into("<I", raw, 1492, h["format"])
    w.raw(bytes(raw))


def read_param(r):
    version = struct.unpack("<i", r.data[r.pos:r.pos + 4])[0] if r.left() >= 4 else None
    if version is None:
        raise DecodeError("parameter record version")
    size = PARAM_SIZES[2] if version >= 2 else PARAM_SIZES[version if version == 1 else 0]
    raw = r.take(size, "parameter record")
    if size != 170:
        return {"version": version, "raw": raw.hex()}
    p = {"version": version, "settings": raw[4:20].hex()}
    p["retentive"] = [list(struct.unpack_from("<BHH", raw, 20 + 5 * i)) for i in range(6)]
    p["input_filter"] = raw[50:58].hex()
    p["output_freeze"] = raw[58:75].hex()
    p["password_block"] = raw[75:85].hex()
    p["mcu"] = raw[85:91].hex()
    p["reserved"] = raw[91:99].hex()
    p["fill_mark"] = raw[99]
    p["retentive_more"] = raw[100:170].hex()
    return p


def write_param(w, p):
    if "raw" in p:
        w.raw(bytes.fromhex(p["raw"]))
        return
    raw = bytearray(170)
    struct.pack_into("<i", raw, 0, p["version"])
    raw[4:20] = bytes.fromhex(p["settings"])
    for i, (b, a, n) in enumerate(p["retentive"]):
        struct.pack_into("<BHH", raw, 20 + 5 * i, b, a, n)
    raw[50:58] = bytes.fromhex(p["input_filter"])
    raw[58:75] = bytes.fromhex(p["output_freeze"])
    raw[75:85] = bytes.fromhex(p["password_block"])
    raw[85:91] = bytes.fromhex(p["mcu"])
    raw[91:99] = bytes.fromhex(p["reserved"])
    raw[99] = p["fill_mark"]
    raw[100:170] = bytes.fromhex(p["retentive_more"])
    w.raw(bytes(raw))


def read_areas(r):
    out = {}
    for name in ("mb", "vb"):
        n = r.u32(name + " byte count")
        out[name] = r.take(n, name + " bytes").hex()
    return out


def write_areas(w, a):
    for name in ("mb", "vb"):
        b = bytes.fromhex(a[name])
        w.u32(len(b))
        w.raw(b)


# ---------------------------------------------------------------- streams

SECTION_READERS = {1: ("header", read_header), 2: ("blocks", read_blocks), 3: ("param", read_param),
                   4: ("symtables", read_symtables), 5: ("areas", read_areas)}
SECTION_WRITERS = {1: write_header, 2: write_blocks, 3: write_param, 4: write_symtables, 5: write_areas}


def read_v6(r):
    if r.left() < DIRECTORY_SIZE:
        raise DecodeError("stream shorter than its directory")
    count = r.u32("directory count")
    if count > DIRECTORY_ENTRIES:
        raise DecodeError("directory count %d" % count)
    entries = []
    for i in range(DIRECTORY_ENTRIES):
        t, z1, z2, off = struct.unpack("<BBHI", r.take(8, "directory entry"))
        if i >= count:
            if t or z1 or z2 or off:
                raise DecodeError("directory entry %d past the count is not zero" % i)
            continue
        if z1 or z2:
            raise DecodeError("directory entry %d has non-zero filler" % i)
        entries.append((t, off))
    sections = []
    for t, off in entries:
        if off < DIRECTORY_SIZE or off > len(r.data):
            raise DecodeError("section offset %d" % off)
        r.pos = off
        s = {"type": t, "offset": off}
        if t in SECTION_READERS and t != 6:
            name, fn = SECTION_READERS[t]
            s[name] = fn(r)
        s["end"] = r.pos
        sections.append(s)
    return {"sections": sections}


def write_v6(w, stream):
    sections = stream["sections"]
    base = len(w.out)
    w.u32(len(sections))
    w.raw(bytes(8 * DIRECTORY_ENTRIES))
    for i, s in enumerate(sections):
        struct.pack_into("<BBHI", w.out, base + 4 + 8 * i, s["type"], 0, 0, len(w.out) - base)
        if s["type"] in SECTION_WRITERS:
            SECTION_WRITERS[s["type"]](w, s[SECTION_READERS[s["type"]][0]])


def read_v5(r):
    return {"header": read_header(r), "blocks": read_blocks(r), "param": read_param(r),
            "symtables": read_symtables(r)}


def write_v5(w, s):
    write_header(w, s["header"])
    write_blocks(w, s["blocks"])
    write_param(w, s["param"])
    write_symtables(w, s["symtables"])


KINDS = {
    "v6": (read_v6, write_v6), "v5": (read_v5, write_v5), "blocks": (read_blocks, write_blocks),
    "netlist": (read_netlist, write_netlist), "rung": (read_rung, write_rung), "row": (read_row, write_row),
    "element": (read_element, write_element), "symtables": (read_symtables, write_symtables),
    "symbol": (read_symbol, write_symbol),
}


def decode(kind, data):
    r = Reader(data)
    value = KINDS[kind][0](r)
    end = max([r.pos] + [s["end"] for s in value["sections"]]) if kind == "v6" else r.pos
    if end != len(data):
        raise DecodeError("%d bytes left after the records" % (len(data) - end))
    return value


def encode(kind, value):
    w = Writer()
    KINDS[kind][1](w, value)
    return bytes(w.out)


def count_records(value, counts):
    if isinstance(value, dict):
        if "rungs" in value and "symbols" in value:
            counts["rungs"] += len(value["rungs"])
            counts["symbols"] += len(value["symbols"])
        if "networks" in value:
            counts["blocks"] += 1
        if "tables" in value:
            counts["tables"] += len(value["tables"])
            counts["symbols"] += sum(len(t["symbols"]) for t in value["tables"])
        if "operands" in value:
            counts["elements"] += 1
        for v in value.values():
            count_records(v, counts)
    elif isinstance(value, list):
        for v in value:
            count_records(v, counts)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("check", "decode", "encode") or argv[2] not in KINDS:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, kind = argv[1], argv[2]
    try:
        if cmd == "encode":
            with open(argv[3], encoding="utf-8") as f:
                value = json.load(f)
            with open(argv[4], "wb") as f:
                f.write(encode(kind, value))
            return 0
        with open(argv[3], "rb") as f:
            data = f.read()
        value = decode(kind, data)
        if cmd == "decode":
            json.dump(value, sys.stdout, ensure_ascii=False, indent=1)
            print()
            return 0
        again = encode(kind, value)
        if again != data:
            at = next((i for i in range(min(len(again), len(data))) if again[i] != data[i]),
                      min(len(again), len(data)))
            print("re-encoded bytes differ at %d (%d against %d bytes)" % (at, len(again), len(data)))
            return 1
        counts = {"blocks": 0, "rungs": 0, "elements": 0, "symbols": 0, "tables": 0}
        count_records(value, counts)
        print("ok %d bytes " % len(data) + " ".join("%s=%d" % kv for kv in counts.items()))
        return 0
    except (DecodeError, KeyError, ValueError, struct.error) as e:
        print("error: %s" % e)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
