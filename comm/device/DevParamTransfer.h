// The device configuration moved between the program and the device as a batch
// of device block requests under a progress notice: download and upload of the
// whole configuration, upload of one page into the reference copy, and the read
// of the device's product block.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <memory>
#include <vector>
#include <wx/string.h>

using DevParamBatch = std::vector<std::unique_ptr<StrModbusReq>>;

// The piece-wise areas go in pieces of this size; more pieces than the 7-bit
// piece number counts are refused.
constexpr uint32_t kDevParamPieceSize = 128;
constexpr uint32_t kDevParamMaxPieces = 128;
// The response time-out of a transfer is at least this.
constexpr uint32_t kDevParamTransferTimeoutMs = 3000;

// The process-wide list of error lines of the transfers.
void DevParamErrorList_Add(const wxString& line);
void DevParamErrorList_Clear();
std::vector<wxString> DevParamErrorList();

// True when every request of the batch succeeded.
bool TransferDevParam_(DevParamBatch& batch, uint8_t* target);
// Appends the requests of the whole configuration; true on failure (no document).
bool _eMMBFunc_devPm_mmbcmd_MakeArrays(DevParamBatch& batch, bool read, uint8_t* target);
// Appends the requests of one page; true on failure (no document, no such page).
bool _eMMBFunc_devPm_mmbcmd_MakePageArrays(DevParamBatch& batch, uint32_t pageId, bool read, uint8_t* target);
// Appends one single-piece request; true (nothing appended) when it cannot be built.
bool DevParam_AddBlockReq(uint32_t id, DevParamBatch& batch, bool read, uint8_t* target);
void DevParam_FreeBatch(DevParamBatch& batch);

// These answer true when the transfer FAILED.
bool comApp_DevParamDownload();
bool comApp_DevParamUpload();
bool comApp_DevParamSingleDebugUpload(uint32_t pageId);
bool comApp_DevParamReadFails();
// The device's product name after a good product block read, else "".
wxString comApp_DevParamStateText();
