// The program's picture of the controller at the other end of the link: the
// blocks it returned (device information, run status, extended status,
// information block), which are valid, the link mode of the handshake answer,
// and the transfer and debug locks. One process-wide object, filled by the reply
// checks on the link's worker and read by the commands.
#pragma once

#include "comm/modbus/ReplyCheck.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <wx/string.h>

class CVirtualPlc
{
public:
    static constexpr int kBlockLength = 24;
    static constexpr int kInfoBlockLength = 100;
    static constexpr int kInfoAreaLength = kBlockLength + kInfoBlockLength;
    // Device information: model code, identity (12 bytes), lock byte, universal mark.
    static constexpr int kDevModel = 1, kDevIdentity = 4, kDevIdentityLength = 12, kDevLock = 16, kDevUniversal = 23;
    // Run status: scan-time format, model, run state, scan time, lock byte.
    static constexpr int kRunTimeFormat = 0, kRunModel = 1, kRunState = 2, kRunTime = 5, kRunLock = 7;
    // Where the controller's name starts in the information block.
    static constexpr int kInfoName = 44;
    // Lock questions.
    enum { LOCK_FREE = 0, LOCK_LOCKED = 1, LOCK_UNLOCK_CHOSEN = 2 };

    CVirtualPlc();
    virtual ~CVirtualPlc() = default;
    CVirtualPlc(const CVirtualPlc&) = delete;
    CVirtualPlc& operator=(const CVirtualPlc&) = delete;

    // Stores (the reply checks'); 0, or MB_EXC_LENGTH for a refused password answer.
    int SetPlcRunStatus(const uint8_t* block24);
    int SetPlcDevInfo(const uint8_t* block24);
    // Only when the identity equals the held one.
    int SetPlcDevInfoChecked(const uint8_t* block24);
    int SetPlcExtStatus(const uint8_t* block24);
    int SetPlcInfoBlock(const uint8_t* block100);
    void SetPlcMode(uint8_t mode);

    // Validity; the first two apply the lock rule.
    void SetDevInfoValid(bool valid);
    void SetRunStatusValid(bool valid);
    void SetExtStatusValid(bool valid);
    bool IsDevInfoValid() const { return m_devInfoValid.load(); }
    bool IsRunStatusValid() const { return m_runValid.load(); }
    bool IsExtStatusValid() const { return m_extValid.load(); }

    int GetPlcMode() const { return m_mode.load() & 0x7F; }
    bool GetPlcModeFlag() const { return (m_mode.load() & 0x80) != 0; }
    // Model code of the connected controller; -1 without valid device information.
    int GetOnlinePlcType() const;
    bool IsPlcRunning() const;
    bool IsPlcStopped() const;
    // The controller's name in link mode 3; none in any other mode.
    std::optional<std::string> GetPlcHostName() const;
    // Copies of the blocks (the information area: 24-byte head and the 100-byte block).
    void GetPlcInfoBlock(uint8_t out[kInfoAreaLength]) const;
    void GetDevInfo(uint8_t out[kBlockLength]) const;
    void GetRunStatus(uint8_t out[kBlockLength]) const;
    void GetExtStatus(uint8_t out[kBlockLength]) const;
    bool IsTransferLocked() const { return m_transferLocked.load(); }
    bool IsDebugLocked() const { return m_debugLocked.load(); }

    // The connected model matches the project's (or the controller takes any);
    // with `show` a mismatch is reported in the output pane.
    bool IsOnlinePlcTypeMatch(bool show) const;
    // LOCK_FREE, LOCK_LOCKED, or with `show` and the user choosing to unlock LOCK_UNLOCK_CHOSEN.
    int CheckPlcLockForTransfer(bool show) const;
    int CheckPlcLockForDebug(bool show) const;
    // On entry bytes 1..8 hold the typed password; byte 0 becomes a random key
    // index and bytes 1..8 are mixed in place. False (block wiped) without valid
    // device information, whose identity is the key table.
    bool MakeOnlinePasswordBlock(uint8_t block[9]) const;
    // "<model>运行中:3.7ms" or "<model>停止状态:3.7ms"; empty without a valid run status.
    void GetRunStateText(wxString& out) const;

    // Back to the state at start: nothing valid, both locked, link mode 0.
    void Reset();

private:
    int CheckPlcLock(bool transfer, bool show) const;
    void ApplyLockByte(uint8_t lock);

    mutable std::mutex m_mx;
    uint8_t m_devInfo[kBlockLength] = {};
    uint8_t m_runStatus[kBlockLength] = {};
    uint8_t m_extStatus[kBlockLength] = {};
    uint8_t m_info[kInfoAreaLength] = {};
    std::atomic<uint8_t> m_mode {0};
    std::atomic<bool> m_devInfoValid {false};
    std::atomic<bool> m_runValid {false};
    std::atomic<bool> m_extValid {false};
    std::atomic<bool> m_transferLocked {true};
    std::atomic<bool> m_debugLocked {true};
};

// The one online controller object.
CVirtualPlc& GetVirtualPlc();

// The reply store of the link: controller blocks into the online controller
// object, block reads and the source header into the block store (BlockStore.h).
IReplyStore& LinkReplyStore();
