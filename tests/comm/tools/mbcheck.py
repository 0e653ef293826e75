#!/usr/bin/python3
"""Frames computed by pymodbus, an independent Modbus implementation.

Reads lines of hex (station + PDU) on standard input and prints for each the
RTU frame (with pymodbus's CRC) and the ASCII LRC byte, as hex, one line each.
"""
import struct
import sys

from pymodbus.utilities import computeCRC, computeLRC

for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    data = bytes.fromhex(line)
    rtu = data + struct.pack(">H", computeCRC(data))
    print(rtu.hex().upper(), "%02X" % computeLRC(data))
