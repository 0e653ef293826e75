// Program, source and parameter images moved between the program and the
// controller as queues of block requests sent one after another under the host's
// progress notice: the transfer loop, the queue builders and the runners.
#pragma once

#include "comm/modbus/ModbusTypes.h"

#include <memory>
#include <vector>
#include <wx/string.h>

using ReqQueue = std::vector<std::unique_ptr<StrModbusReq>>;

// Data bytes of one block request, and image bytes of one padded program write.
constexpr int kTransferBlock = 240;
constexpr int kPaddedBlock = 120;
// An area header carries a 16-bit total: larger images are not sent.
constexpr size_t kMaxAreaImage = 0xFFFF;
// Response time-outs of the downloads.
constexpr uint32_t kDownloadTimeoutMs = 1000;
constexpr uint32_t kConfigDownloadTimeoutMs = 2000;
// The controller type name in the "cfg0" block.
constexpr int kCfgBlockLength = 40;

// True when every request was answered; false at the first failure or on Cancel.
bool comm_TransferLoop(ReqQueue& queue, const wxString& title);
void ReqQueue_Clear(ReqQueue& queue);

// which 0: parameter area 1 (area 6, "PM00"); 1: parameter area 2 (area 5, "PM0B").
void ReqQueue_ParamDown(ReqQueue& queue, int which);
void ReqQueue_PrgDown(ReqQueue& queue);
void ReqQueue_PrgDownCfg(ReqQueue& queue);
void ReqQueue_SrcDown(ReqQueue& queue);
void ReqQueue_ParamUp(ReqQueue& queue);
void ReqQueue_SrcUp(ReqQueue& queue);
void ReqQueue_PlcSrcUp(ReqQueue& queue);
void ReqQueue_PmSrcUp(ReqQueue& queue);

bool Param1_Download();
bool Param2_Download();
bool UserPrg_Download();
bool UserPrg_DownloadCfg();
bool Src_Download();
bool Param_Upload();
bool Src_Upload();
// 0 both sources read, 1 the transfer failed or was cancelled, 255 no link or a header read failed.
int DevPm_All_Src_Upload();
