#!/usr/bin/python3
"""Two Modbus stations on one pymodbus TCP slave (Debian's python3-pymodbus; run with /usr/bin/python3):
an analogue output module and the reference input device that measures its four outputs.

    pymbaostations.py PORT [MODULE_UNIT [REFERENCE_UNIT [SECONDS]]]      (defaults 1, 2, 30)

Module holding registers: 100..103 outputs (400 counts per volt) 400, 4000, 1234, 0; 560..563 offsets
0, -2, 3, 0; 570..577 scales 1.0, 1.1, 0.5, 2.0 (IEEE single, low word first); others 0.
Reference holding registers: 0..3 the module's outputs in millivolts (output * 10 // 4), read at the
moment of the request; 4 and 5 fixed 12000 and -5.
One line per request it serves: "req UNIT FC ADDRESS QUANTITY[ VALUE...]" (written values in decimal).
Exits after SECONDS.
"""
import sys, threading, os, struct, logging
from pymodbus.datastore import ModbusSequentialDataBlock, ModbusSlaveContext, ModbusServerContext
from pymodbus.server import StartTcpServer
from pymodbus.transaction import ModbusSocketFramer

N = 1000
logging.basicConfig(level=getattr(logging, os.environ.get("PYMB_LOG", "ERROR")))


def words(value):
    """An IEEE single as two registers, the low 16 bits first."""
    raw = struct.unpack('<I', struct.pack('<f', value))[0]
    return [raw & 0xFFFF, raw >> 16]


class Station(ModbusSlaveContext):
    def __init__(self, unit, holding):
        regs = [0] * N
        for at, values in holding.items():
            regs[at:at + len(values)] = [v & 0xFFFF for v in values]
        # pymodbus blocks count from 1: start at 1 so that protocol address 0 is index 0
        super().__init__(di=ModbusSequentialDataBlock(1, [0] * N), co=ModbusSequentialDataBlock(1, [0] * N),
                         hr=ModbusSequentialDataBlock(1, regs), ir=ModbusSequentialDataBlock(1, [0] * N))
        self.unit = unit
        self.measures = None

    def log(self, fc, address, count, values=()):
        print('req', self.unit, fc, address, count, *values, flush=True)

    def getValues(self, fc_as_hex, address, count=1):
        self.log(fc_as_hex, address, count)
        if self.measures is not None:
            outputs = self.measures.store['h'].getValues(101, 4)
            self.store['h'].setValues(1, [(v * 10 // 4) & 0xFFFF for v in outputs])
        return super().getValues(fc_as_hex, address, count)

    def setValues(self, fc_as_hex, address, values):
        self.log(fc_as_hex, address, len(values), values)
        super().setValues(fc_as_hex, address, values)


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__); sys.exit(2)
    port = int(args[0])
    module_unit = int(args[1]) if len(args) > 1 else 1
    reference_unit = int(args[2]) if len(args) > 2 else 2
    seconds = int(args[3]) if len(args) > 3 else 30
    module = Station(module_unit, {100: [400, 4000, 1234, 0], 560: [0, -2, 3, 0],
                                   570: words(1.0) + words(1.1) + words(0.5) + words(2.0)})
    reference = Station(reference_unit, {4: [12000, -5]})
    reference.measures = module
    threading.Timer(seconds, lambda: os._exit(0)).start()
    print('serving tcp', port, flush=True)
    StartTcpServer(context=ModbusServerContext(slaves={module_unit: module, reference_unit: reference}, single=False),
                   address=('127.0.0.1', port), framer=ModbusSocketFramer)


if __name__ == '__main__':
    main()
