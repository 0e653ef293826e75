// The check run on every reply whose station and function code match the request:
// is the reply acceptable for what was asked, and for the family's own function
// codes, where does what it carries go.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <cstdint>

// Store statuses of IReplyStore's stores.
enum : int {
    REPLY_STORE_OK = 0,
    REPLY_STORE_NO_IMAGE = 1,  // no memory image for RAM data
    REPLY_STORE_BUSY = 10,
    // any other value: the store failed
};

// Where accepted replies are stored: the controller memory image and the online
// controller object. Calls run on the thread that runs the exchange (the
// link's worker, or on TCP the asking thread).
class IReplyStore
{
public:
    virtual ~IReplyStore() = default;
    // Data of a block read; a store status.
    virtual int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area) = 0;
    // The 16-byte source image header; a store status.
    virtual int StoreSrcHead(const uint8_t* head) = 0;
    virtual void SetPlcRunStatus(const uint8_t* block24) = 0;
    virtual void SetPlcDevInfo(const uint8_t* block24) = 0;
    // Device information only when its identity (bytes 4..15) equals the held one:
    // 0, else MB_EXC_LENGTH.
    virtual int SetPlcDevInfoChecked(const uint8_t* block24) = 0;
    virtual void SetPlcExtStatus(const uint8_t* block24) = 0;
    virtual void SetPlcInfoBlock(const uint8_t* block100) = 0;
    virtual void SetPlcMode(uint8_t mode) = 0;
};

// The process's store (InstallReplyStore, comm/InstallPoints.h); one that keeps
// nothing until one is installed.
IReplyStore& ReplyStore();

// Maps a store status to a result code: stored 0, no image MB_EXC_ADDRESS, busy
// MB_EXC_BUSY, any other MB_EXC_DEVICE_FAILURE.
uint8_t ReplyCheck_MapStoreStatus(int status);

// The reply check the link installs: 0 accepts, else an exception code.
uint8_t ModbusReplyCheck(const uint8_t* pdu, uint16_t* len, StrModbusReq* req);
