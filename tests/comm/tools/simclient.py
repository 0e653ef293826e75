#!/usr/bin/python3
"""Reads and writes the controller simulator's registers with pymodbus's client,
an independent Modbus implementation (Debian's python3-pymodbus; run with /usr/bin/python3).

    simclient.py rtu|ascii DEVICE

Prints key=value lines: the values read, then the values read back after writing.
"""
import sys
from pymodbus.client import ModbusSerialClient
from pymodbus.transaction import ModbusRtuFramer, ModbusAsciiFramer


def bits(values, n):
    return "".join("1" if v else "0" for v in values[:n])


def main():
    kind, device = sys.argv[1], sys.argv[2]
    framer = ModbusRtuFramer if kind == "rtu" else ModbusAsciiFramer
    c = ModbusSerialClient(port=device, framer=framer, baudrate=115200, timeout=1)
    if not c.connect():
        print("error=connect")
        return 1
    out = {}
    out["holding10"] = ",".join(str(v) for v in c.read_holding_registers(10, 5, slave=1).registers)
    out["input0"] = ",".join(str(v) for v in c.read_input_registers(0, 3, slave=1).registers)
    out["coils0"] = bits(c.read_coils(0, 10, slave=1).bits, 10)
    out["discrete0"] = bits(c.read_discrete_inputs(0, 8, slave=1).bits, 8)
    c.write_register(100, 0x1234, slave=1)
    c.write_registers(200, [1, 2, 3], slave=1)
    c.write_coils(20, [True, False] * 5, slave=1)
    c.write_coil(1, True, slave=1)
    out["holding100"] = ",".join(str(v) for v in c.read_holding_registers(100, 1, slave=1).registers)
    out["holding200"] = ",".join(str(v) for v in c.read_holding_registers(200, 3, slave=1).registers)
    out["coils20"] = bits(c.read_coils(20, 10, slave=1).bits, 10)
    out["coil1"] = bits(c.read_coils(1, 1, slave=1).bits, 1)
    c.close()
    for k, v in out.items():
        print("%s=%s" % (k, v))
    return 0


if __name__ == "__main__":
    sys.exit(main())
