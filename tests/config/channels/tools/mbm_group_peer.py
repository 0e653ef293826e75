#!/usr/bin/python3
"""Runs the commands of a Modbus master command group against a standard slave.

Reads the group bytes from a file (owner, count, 16-bit length, then 14-byte
records: slave, function, address, four words, scan word; little-endian),
sends each command with pymodbus to the slave on 127.0.0.1:PORT and prints one
line per command: the function, the address and what the slave answered.
Usage: mbm_group_peer.py GROUP_FILE PORT
"""
import struct
import sys

from pymodbus.client import ModbusTcpClient


def main():
    data = open(sys.argv[1], 'rb').read()
    owner, count, length = struct.unpack_from('<BBH', data, 0)
    print('group owner %d count %d length %d' % (owner, count, length))
    client = ModbusTcpClient('127.0.0.1', port=int(sys.argv[2]), timeout=3)
    if not client.connect():
        print('no connection')
        return 1
    for i in range(min(count, length // 14)):
        slave, fn, address, w0, w1, w2, w3, scan = struct.unpack_from('<BBHHHHHH', data, 4 + 14 * i)
        if fn == 1:
            r = client.read_coils(address, w0, slave=slave)
            values = [int(b) for b in r.bits[:w0]]
        elif fn == 2:
            r = client.read_discrete_inputs(address, w0, slave=slave)
            values = [int(b) for b in r.bits[:w0]]
        elif fn == 3:
            r = client.read_holding_registers(address, w0, slave=slave)
            values = r.registers
        elif fn == 4:
            r = client.read_input_registers(address, w0, slave=slave)
            values = r.registers
        elif fn == 6 and w0 == 8:  # a constant
            client.write_register(address, w1, slave=slave)
            values = client.read_holding_registers(address, 1, slave=slave).registers
        else:
            print('%02d %d skipped' % (fn, address))
            continue
        print('%02d %d scan %d: %s' % (fn, address, scan, ' '.join(str(v) for v in values)))
    client.close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
