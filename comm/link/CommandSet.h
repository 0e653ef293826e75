// The controller family's command set on top of Modbus: the builders that fill
// one StrModbusReq for each request form, and the one-shot operations that read
// the controller's blocks, switch it between run and stop, erase its areas, reset
// it, send the online password, force and write values, and read or write one
// device parameter by its block id. Every ask goes through the one link.
#pragma once

#include "comm/codes/FunctionCodes.h"
#include "comm/codes/MemoryAreas.h"
#include "comm/modbus/ModbusTypes.h"

#include <cstdint>

// Kinds of ModbusReq_Ctrl (each sends its control sub-code).
enum : int {
    CTRL_HANDSHAKE = 1,
    CTRL_STATUS = 2,
    CTRL_RUN = 3,
    CTRL_STOP = 4,
    CTRL_DEVICE_INFO = 5,
    CTRL_ERASE = 7,
    CTRL_POWER_ON_RESET = 8,
    CTRL_SOURCE_HEAD = 9,
    CTRL_INFO_BLOCK = 10,
};

// Erase area codes.
enum : int {
    ERASE_PARAM1 = 0,
    ERASE_PROGRAM_AREA = 1,
    ERASE_SOURCE_AREA = 2,
    ERASE_PARAM2 = 3,
    ERASE_FOR_FORCED_DOWNLOAD = 4,
};

// Bit operations of ModbusReq_BitOp.
enum : int {
    BITOP_INVERT = 0,
    BITOP_FORCE_ON = 3,
    BITOP_FORCE_OFF = 4,
};

// Single read and write of a device parameter by block id (0x48):
//   request  0x48, id (4 bytes, low first), operation ('2' read, '3' write), n, word (2 bytes, low first)
//            [, n data bytes for a write]
//   reply    0x48, id (4 bytes), operation echo, count, data (reads)
// A count byte of 0x80 or more is the device's refusal.
enum : int {
    SINGLE_OP_READ = '2',
    SINGLE_OP_WRITE = '3',
    SINGLE_REPLY_COUNT = 6,   // offset of the count byte
    SINGLE_REPLY_DATA = 7,    // offset of the data
    SINGLE_MAX_LENGTH = 127,  // counts stay below the refusal bit
};

// Builders: false (request untouched) when the form cannot be built.
bool ModbusReq_BlockRead(StrModbusReq& req, uint16_t address, uint8_t count, uint8_t area);
bool ModbusReq_RamRead(StrModbusReq& req, uint16_t address, uint8_t count);
bool ModbusReq_BlockWrite(StrModbusReq& req, uint16_t address, uint8_t count, const uint8_t* data, uint8_t area);
// Every data byte complemented.
bool ModbusReq_BlockWriteInv(StrModbusReq& req, uint16_t address, uint8_t count, const uint8_t* data, uint8_t area);
// Each of the n bytes followed by a random capital letter; the address is that of the first source byte.
bool ModbusReq_BlockWritePad(StrModbusReq& req, uint16_t address, uint8_t n, const uint8_t* data, uint8_t area);
// The 17-byte header of an area of totalLength bytes (areas 0, 4, 5, 6, 11).
bool ModbusReq_AreaHead(StrModbusReq& req, uint16_t totalLength, uint8_t area);
// The four-letter tag of an area header; null for an area without one.
const char* ModbusReq_AreaTag(uint8_t area);
bool ModbusReq_TagHead(StrModbusReq& req, uint16_t value, const char tag[4]);
bool ModbusReq_TagData(StrModbusReq& req, const uint8_t* data, uint16_t length, const char tag[4]);
// n (1..4) low bytes of the value, least significant first.
bool ModbusReq_RamWrite(StrModbusReq& req, uint16_t address, uint32_t value, int n);
// BITOP_FORCE_ON, BITOP_FORCE_OFF or BITOP_INVERT of bit `bit` (mod 8) of a byte.
bool ModbusReq_BitOp(StrModbusReq& req, uint16_t byteAddress, int bit, int op);
// A control request of a kind (CTRL_...); `value` is the erase area code.
bool ModbusReq_Ctrl(StrModbusReq& req, int kind, uint8_t value = 0);

// One-shot operations (true on success).
bool comm_Handshake();
bool comm_PlcStatusRead();
bool comm_PlcDevInfoRead();
// Opens the link, asks the device information once: the connected model, -1
// without device information, 10000 without a link.
int comm_PlcExtStatusRead();
bool comm_PlcSrcHeadRead();
bool comm_PlcInfoRead();
bool comm_PowerOnReset();
// The nine bytes of a password block (CVirtualPlc::MakeOnlinePasswordBlock); wiped afterwards.
bool comm_SendOnlinePassword(uint8_t block[9]);
bool comm_EraseArea(int code);
bool comm_EraseParam1();
bool comm_ErasePrgArea();
bool comm_EraseSrcArea();
bool comm_EraseParam2();
bool comm_EraseProgram();
// 1 run, 0 stop.
bool comm_SwitchPlcMode(int mode);
bool comm_PlcRun();
bool comm_PlcStop();
bool comm_BitSet(uint16_t byteAddress, int bit, int value);
bool comm_BitInvert(uint16_t byteAddress, int bit);
bool comm_BitPulse(uint16_t byteAddress, int bit);
bool comm_ValueWrite(uint16_t address, uint32_t value, int n);
// -1 the ask failed, 0 the device refused, else the bytes copied into buffer (at most n).
int comApp_DevSingleRead(uint32_t id, uint8_t n, uint16_t word, uint8_t* buffer);
// -1 the ask failed, 0 the device refused, else the reply's count byte.
int comApp_DevSingleWrite(uint32_t id, uint8_t n, uint16_t word, const uint8_t* data);

// Response time-out of an erase, and the pause of a bit pulse.
constexpr uint32_t kEraseTimeoutMs = 2500;
constexpr int kBitPulseMs = 25;
