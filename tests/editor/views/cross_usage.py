#!/usr/bin/python3
"""Byte and bit usage marks of operand lists, computed from the rules of the
cross reference: one JSON list of operand texts per input line, one JSON
object {"bytes": [...], "bits": [...]} per output line, each row written as
its six-character label, "|", its ten marks and "|"."""
import json
import re
import sys

# (bit, byte, word, double word) prefixes, in row order; "SM" is taken first.
AREAS = [("I", "IB", "IW", "ID"), ("Q", "QB", "QW", "QD"), ("M", "MB", "MW", "MD"),
         ("S", "SB", "SW", "SD"), ("L", "LB", "LW", "LD"), ("T",) * 4, ("C",) * 4,
         ("HC",) * 4, ("AIW",) * 4, ("AQW",) * 4, ("SM", "SMB", "SMW", "SMD"),
         ("V", "VB", "VW", "VD"), ("AC",) * 4]
OBJECTS = {5, 6, 7, 8, 9}
BUILD_ORDER = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]


def row(label, marks):
    return "%-6s|%s|" % (label, "".join(marks))


def usage(texts):
    texts = list(texts)
    groups = {a: [] for a in range(len(AREAS))}
    for t in [t for t in texts if t.startswith("SM")]:
        groups[10].append(t)
    texts = [t for t in texts if not t.startswith("SM")]
    for a, prefixes in enumerate(AREAS):
        groups[a] += [t for t in texts if t.startswith(prefixes[0])]
        texts = [t for t in texts if not t.startswith(prefixes[0])]
    byte_rows, bit_rows = [], []
    for a in BUILD_ORDER:
        bit_p, byte_p, word_p, dword_p = AREAS[a]
        marks = {}  # address -> mark
        if a in OBJECTS:
            for t in groups[a]:
                if t.startswith(byte_p) and t[len(byte_p):].isdigit():
                    marks[int(t[len(byte_p):])] = "Y"
            bits = {}
        else:
            rest = []
            sized = []
            for t in groups[a]:
                for p, size, m in ((dword_p, 4, "D"), (word_p, 2, "W"), (byte_p, 1, "B")):
                    if t.startswith(p):
                        sized.append((p, size, m, t))
                        break
                else:
                    rest.append(t)
            # Larger operands first, so smaller ones are written over them.
            for size in (4, 2, 1):
                for p, s, m, t in sized:
                    if s == size and t[len(p):].isdigit():
                        n = int(t[len(p):])
                        for i in range(size):
                            marks[n + i] = m
            bits = {}
            before = {}
            for t in rest:
                mo = re.fullmatch(re.escape(bit_p) + r"(\d+)\.([0-7])", t)
                if not mo:
                    continue
                byte, bit = int(mo.group(1)), int(mo.group(2))
                if marks.get(byte, " ") != "b":
                    before[byte] = marks.get(byte, " ")
                    marks[byte] = "b"
                bits.setdefault(byte, set()).add(bit)
            for byte, used in bits.items():
                bits[byte] = ["b" if b in used else before[byte] for b in range(8)] + [" ", " "]
        keys = sorted({n // 10 for n in marks})
        for k in keys:
            label = "%s%d" % (byte_p, k * 10)
            byte_rows.append(row(label, [marks.get(k * 10 + i, " ") for i in range(10)]))
        for byte in sorted(bits):
            bit_rows.append(row("%s%d.0" % (bit_p, byte), bits[byte]))
    return {"bytes": byte_rows, "bits": bit_rows}


for line in sys.stdin:
    line = line.strip()
    if line:
        print(json.dumps(usage(json.loads(line))))
