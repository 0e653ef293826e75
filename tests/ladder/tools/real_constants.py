#!/usr/bin/env python3
"""Real operand constants: for each decimal text on standard input, prints the
bits of the nearest single-precision number and its operand text ("%g", with
".0" added before the exponent or at the end when the text has no point)."""
import struct
import sys

for line in sys.stdin.read().split():
    (bits,) = struct.unpack("<I", struct.pack("<f", float(line)))
    (value,) = struct.unpack("<f", struct.pack("<I", bits))
    text = "%g" % value
    if "." not in text:
        e = text.find("e")
        text = text + ".0" if e < 0 else text[:e] + ".0" + text[e:]
    print("%s %08X %s" % (line, bits, text))
