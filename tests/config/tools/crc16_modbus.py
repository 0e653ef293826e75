#!/usr/bin/python3
# Reads one hex run a line and prints "crc<N>=<value>" for each, computed by
# crcmod's predefined 'modbus' CRC.
import sys

import crcmod.predefined

crc = crcmod.predefined.mkCrcFun('modbus')
for n, line in enumerate(sys.stdin):
    print("crc%d=%d" % (n, crc(bytes.fromhex(line.strip()))))
