#!/usr/bin/python3
"""Checks a generated plccore.c against the program image and the API
references it was generated for.

  plccore_check.py PLCCORE.C IMAGE.BIN REFS.TXT PER_VARIANT

REFS.TXT holds one reference per line: the instruction name and the 32-bit
reference word (bits 0..15 the offset of the API-number byte, bit 30 MCS,
bit 31 SCRT). The C file's names must be readable (PLC_<name>, with _MCS or
_SCRT for the variants when PER_VARIANT is 1).

Checks: the bytes of plc_rom equal the image; for every reference, the image
byte at its offset is the index in RHApiTable of the routine of its
instruction and variant. Prints "ok" or the first difference.
"""
import re
import sys


def array_body(text, head):
    start = text.index(head) + len(head)
    return text[start:text.index("};", start)]


def main(cfile, image_file, refs_file, per_variant):
    with open(cfile, "rb") as f:
        text = f.read().decode("cp936")
    with open(image_file, "rb") as f:
        image = f.read()
    rom = bytes(int(h, 16) for h in re.findall(r"0x([0-9A-F]{2})U,", array_body(text, "const U8 plc_rom[] ={\r\n")))
    if rom != image:
        print("plc_rom differs from the image: %d and %d bytes" % (len(rom), len(image)))
        return 1
    table = re.findall(r"^  (\w+),\r$", array_body(text, "const plcfun RHApiTable[] ={\r\n"), re.M)
    suffix = {0: "", 1: "_MCS", 2: "_SCRT"}
    checked = 0
    with open(refs_file) as f:
        for line in f:
            name, word = line.split()
            word = int(word, 0)
            variant = word >> 30 if per_variant else 0
            routine = "PLC_" + name + suffix[variant]
            if routine not in table:
                print("%s is not in RHApiTable" % routine)
                return 1
            offset = word & 0xFFFF
            if image[offset] != table.index(routine):
                print("byte %d is %d, %s is entry %d" % (offset, image[offset], routine, table.index(routine)))
                return 1
            checked += 1
    print("ok %d references, %d entries" % (checked, len(table)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"))
