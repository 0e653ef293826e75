#!/usr/bin/python3
# Reads one hex run a line and prints "crc<N>=<value>": crcmod's CRC-32 with the
# polynomial 0x04C11DB7, initial value 0, no reflection and no final XOR.
import sys

import crcmod

crc = crcmod.mkCrcFun(0x104C11DB7, initCrc=0, rev=False, xorOut=0)
for n, line in enumerate(sys.stdin):
    print("crc%d=%d" % (n, crc(bytes.fromhex(line.strip()))))
