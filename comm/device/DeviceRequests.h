// The device command layer's request primitives: the standard Modbus master
// executor, the device block request (0x48 with an operation byte) and its reply
// callback, the named reads and commands of the live blocks, the controller clock
// (0x09), the FIFO (0x18) with its event records, and the I/O module debug request.
#pragma once

#include "comm/codes/FunctionCodes.h"
#include "comm/device/DevParamConfig.h"
#include "comm/modbus/ModbusTypes.h"

#include <cstdint>
#include <memory>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class CRS232;

// One standard Modbus request of the generic executor.
struct MbmRequestDesc {
    uint8_t station = 1;
    uint8_t function = 0;
    uint16_t start = 0;
    uint16_t quantity = 0;
};

// The Modbus limits of the quantities.
constexpr int kMaxReadBits = 2000;
constexpr int kMaxReadRegisters = 125;
constexpr int kMaxWriteCoils = 1968;
constexpr int kMaxWriteRegisters = 123;

// Codes 1-6, 15, 16 and 22 in their standard forms (0xFF00 for a coil on, a byte
// count after the quantity); reads land in `words`, writes take their values from
// it (bits as bytes from bit 0 on). False without sending when the link is not on
// line, the code is unknown or the quantity is out of Modbus's range.
bool comApp_MasterRequest(const MbmRequestDesc& desc, uint16_t* words, CRS232& link);
// comApp_MasterRequest on the one link.
bool comApp_RecordRead(const MbmRequestDesc& desc, uint16_t* words);

// The header of a device block request: block id, operation, piece byte, data.
constexpr int kDevBlockMaxData = MB_MAX_PDU - 7;
struct DevBlockHeader {
    uint32_t id = 0;
    uint8_t operation = 0;
    uint8_t piece = 0;
    uint8_t data[kDevBlockMaxData] = {};
};

// Fills a request: 0x48, then `length` bytes of the header (id, operation, piece,
// data); request length length + 1, expected reply length expected + 1.
void DevBlockReq_Init(StrModbusReq& req, uint32_t expected, uint32_t length, const DevBlockHeader& header);
std::unique_ptr<StrModbusReq> DevBlockReq_New(uint32_t expected, uint32_t length, const DevBlockHeader& header);
// Lets the configuration fill the header's data for its operation from the
// target image; true when building FAILED.
bool DevBlockReq_Build(DevBlockHeader& header, uint32_t& length, uint32_t& expected, uint8_t* target);
bool DevBlockReq_BuildById(uint32_t id, StrModbusReq& req, bool read);
bool DevBlockReq_BuildByIdTo(uint32_t id, StrModbusReq& req, bool read, uint8_t* target);
// One transaction (3 retries) with the reply handed to eMMBFunc_devPm_CB.
bool comApp_DevBlockAsk(StrModbusReq& req);
// Interprets a block reply (the bytes behind its function code); 0 success.
uint8_t eMMBFunc_devPm_CB(const StrModbusReq& req, const uint8_t* data, int length, uint8_t* target);

bool comApp_DevReadBlock(uint8_t* destination, uint32_t id);
bool comApp_DevRead10F01(uint8_t* destination);
bool comApp_DevRead10F02(uint8_t* destination);
bool comApp_DevRead10F03(uint8_t* destination);
bool comApp_DevRead30F10(uint8_t* destination);
bool comApp_DevWriteBlock(uint32_t id);
bool comApp_DevCmd10F04_Ask();
bool comApp_DevCmd10F03_Ask();
int comApp_DevCmd10F04();

// Sets the controller clock from the wall clock (support/time/Clock.h).
bool comApp_SetDevTime(uint8_t mode);

// The reply of a full FIFO page: function, byte count, record count, 20 records.
constexpr uint16_t kFifoReplyMax = 5 + 20 * 12;
// Reads a FIFO: the byte count and the FIFO count (16 bits each, big-endian) and
// the records, at most kFifoReplyMax - 1 bytes, into destination; `copied` gets
// the byte count.
bool comApp_FifoRead(uint8_t* destination, uint16_t address, size_t* copied = nullptr);
// Appends the text of each event record of FIFO data of `length` bytes; the number of records.
int comApp_ParseEventRecords(wxArrayString& lines, const uint8_t* data, size_t length);
wxString comApp_EventRecordText(const uint8_t record[12]);

// The I/O module debug request record.
struct _damComReq;
using DamCallback = void (*)(_damComReq* record, const uint8_t* replyData);
struct _damComReq {
    uint16_t read = 1;     // 1 read, 0 write
    uint16_t area = 0;
    uint16_t address = 0;
    uint16_t count = 0;
    uint8_t* data = nullptr;  // the values (count 1: `value` instead)
    uint32_t value = 0;
    DamCallback callback = nullptr;
};
// Area, address and count (little-endian) and, for a write, the values into buffer.
int damComReq_Pack(const _damComReq& record, uint32_t& expected, uint32_t& length, uint8_t* buffer);
bool comApp_DamReqBuild(const _damComReq& record, StrModbusReq& req);
bool comApp_DevRecordAsk(_damComReq& record);

// Block ids read and written by name.
constexpr uint32_t kDevBlockLive1 = 0x10F01, kDevBlockLive2 = 0x10F02, kDevBlockClock = 0x10F03,
                   kDevBlockNtp = 0x10F04, kDevBlockHardware = 0x30F10, kDevBlockIoDebug = 0x90F00,
                   kDevBlockProduct = 0x100, kDevBlockWholeDevice = 0x200;
