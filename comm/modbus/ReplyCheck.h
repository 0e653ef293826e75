// The check run on every reply whose station and function code match the request:
// is the reply acceptable for what was asked, and for the family's own function
// codes, where does what it carries go.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <cstdint>

// Where accepted replies are stored: the controller memory image and the online
// controller object. Calls run on the link's worker thread.
class IReplyStore
{
public:
    virtual ~IReplyStore() = default;
    // Data of a block read; a store status (0 stored, 1 no image for RAM data, 10 busy, other: failure).
    virtual int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area) = 0;
    // The 16-byte source image header; a store status.
    virtual int StoreSrcHead(const uint8_t* head) = 0;
    virtual void SetPlcRunStatus(const uint8_t* block24) = 0;
    virtual void SetPlcDevInfo(const uint8_t* block24) = 0;
    // Device information only when its identity (bytes 4..15) equals the held one: 0, else 3.
    virtual int SetPlcDevInfoChecked(const uint8_t* block24) = 0;
    virtual void SetPlcExtStatus(const uint8_t* block24) = 0;
    virtual void SetPlcInfoBlock(const uint8_t* block100) = 0;
    virtual void SetPlcMode(uint8_t mode) = 0;
};

// The process's store; one that keeps nothing until one is installed.
IReplyStore& ReplyStore();
// Installs a store (nullptr restores the empty one). The caller keeps ownership.
void SetReplyStore(IReplyStore* store);

// Maps a store status to a result code: 0 -> 0, 1 -> 2, 10 -> 6, other -> 4.
uint8_t ReplyCheck_MapStoreStatus(int status);

// The reply check the link installs: 0 accepts, else an exception code.
uint8_t ModbusReplyCheck(const uint8_t* pdu, uint16_t* len, StrModbusReq* req);
