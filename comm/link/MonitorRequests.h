// The monitoring list: one RAM read per run of used bytes of the current memory
// image (at most 128 bytes each), walked over and over by the online monitor's
// thread. 6000 is posted after each full pass, 6078 when a read fails three times.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <cstddef>

// Longest run one monitoring read covers.
constexpr int kMonitorRunLength = 128;

// Rebuilds the list from the current image's used mask (empty without an image).
void MonReq_Build();
// The request after `current` (none, or one not in the list: the first). After
// the last one posts CMD_MONITOR_PASS and gives null; an empty list gives null
// and posts nothing.
StrModbusReq* MonReq_Next(StrModbusReq* current);
// Asks the request, up to three times 2 ms apart, all on the open of the link
// that `opens` (CRS232::Opens()) counts, or without it on the open of the
// first attempt; true at the first success. CMD_PLC_OFFLINE is posted when all
// three failed; a link opened again since (perhaps to another controller, not
// yet checked) is not asked and not taken off line.
bool MonReq_Ask(StrModbusReq* req);
bool MonReq_Ask(StrModbusReq* req, uint32_t opens);
// Deletes every request of the list.
void MonReq_Clear();
// Requests in the list now.
size_t MonReq_Count();
