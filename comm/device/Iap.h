// Firmware download by in-application programming: the device's job status and
// its classifications, the 0x45 requests 0x14 to 0x18, the whole download with
// its erase and block waits, the download thread, and the firmware information
// texts.
#pragma once

#include "comm/codes/FunctionCodes.h"

#include <cstdint>
#include <string>
#include <vector>

// The device's state byte when it is in IAP mode.
constexpr uint8_t kIapModeState = 2;
// The largest block of one data write.
constexpr uint32_t kIapBlockSize = 240;
// Polls of the erase wait and of each block wait.
constexpr int kIapErasePolls = 5000;
constexpr int kIapBlockPolls = 3000;
// The largest information text a reply carries.
constexpr int kIapInfoMaxText = 237;

// The 4 status bytes of every reply of sub-codes 0x15 to 0x18.
struct IapStatus {
    uint8_t state = 0;    // 2: in IAP mode
    uint8_t job = 0;      // non-zero once a job is open
    uint8_t busy = 0;     // non-zero while an operation runs
    uint8_t percent = 0;  // progress of the running operation
};

// Classifications of a status.
enum : int {
    IAP_STATE_NOT_IAP = 0,
    IAP_STATE_IDLE = 1,
    IAP_STATE_RUNNING = 2,
};
enum : int {
    IAP_CHECK_DONE = 0,
    IAP_CHECK_ERROR = 1,
    IAP_CHECK_RUNNING = 2,
    IAP_CHECK_OTHER_JOB = 3,
    IAP_CHECK_NOT_IAP = 4,
};
int IapStatus_State(const IapStatus& s);
bool IapStatus_IsReady(const IapStatus& s);
int IapStatus_Check(const IapStatus& s, uint8_t job);

// One data write.
struct IapDataBlock {
    uint32_t offset = 0;
    uint8_t length = 0;  // at most kIapBlockSize
    uint8_t job = 0;
    const uint8_t* data = nullptr;
};

// One transaction each (no retries); true when it succeeded, the reply's status
// then in `status`. False without sending when the link is not on line.
bool comApp_IapReadStatus(IapStatus& status);
bool comApp_IapSetMode(uint8_t job, uint8_t mode, IapStatus& status);
bool comApp_IapOpen(uint8_t job, int state, IapStatus& status);
bool comApp_IapErase(uint8_t job, IapStatus& status);
bool comm_PlcSys_iap_DataMemoryWrite(uint8_t job, IapStatus& status, const IapDataBlock& block);

// Polls the status until the step is done; at most maxPolls status reads. With a
// label, logs its progress in steps of 5 %.
bool IapDoWaitOk(uint8_t job, IapStatus& status, int maxPolls, const char* label);

// The whole download; true when every block was written and confirmed.
bool comApp_IapDownload(const uint8_t* image, uint32_t length, bool force);

// Firmware information block `index` (0 or 1: JSON texts) as 8-bit text; the
// text is empty when the device has none. False when the request fails.
bool comApp_ReadFwInfo(uint8_t index, std::string& text);
// Shows the firmware information of the connected device in a message box.
void comApp_FirmwareVersionText();

// The download thread: takes the image and runs the download unforced, logging
// its start and outcome. False, with the image freed, when no thread could be
// made or a download is already running (said to the user).
bool Creat_IapDownLoadThread(std::vector<uint8_t> image, uint8_t option);
// The thread body.
void comApp_IapDownload_InThread(const uint8_t* image, uint32_t length, uint8_t option);
// True while a download thread runs.
bool IapDownloadRunning();
// Waits until the running download thread (if any) has ended.
void IapDownloadJoin();
