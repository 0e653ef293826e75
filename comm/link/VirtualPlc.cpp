/*
 * Keeps the latest blocks received from the controller and answers questions about them, such as
 * its model, run state, name and locks. Replies arrive through the LinkStore adapter, which passes
 * controller blocks to the one shared object and block reads to the block store. The byte arrays
 * are guarded by m_mx, while mode, validity and lock flags are atomics that can be read without
 * it. The mutex is not recursive, so methods release it before they call another method that takes
 * it.
 */
#include "comm/link/VirtualPlc.h"

#include "comm/image/BlockStore.h"
#include "comm/modbus/OnlinePassword.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/operands/LadderContext.h"
#include "support/digest/SecureZero.h"
#include "support/host/Host.h"

#include <cstring>
#include <random>

CVirtualPlc::CVirtualPlc() = default;

void CVirtualPlc::Reset()
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
        std::memset(m_devInfo, 0, sizeof m_devInfo);
        std::memset(m_runStatus, 0, sizeof m_runStatus);
        std::memset(m_extStatus, 0, sizeof m_extStatus);
        std::memset(m_info, 0, sizeof m_info);
    }
    // The flags are atomics and are reset after the mutex is released, so a reader may briefly see
    // zeroed blocks that still count as valid.
    m_mode = 0;
    m_devInfoValid = false;
    m_runValid = false;
    m_extValid = false;
    m_transferLocked = true;
    m_debugLocked = true;
}

void CVirtualPlc::ApplyLockByte(uint8_t lock)
{
    // A set bit means free, a clear bit means locked: 0x01 frees transfers but keeps debugging
    // locked, 0x03 frees both, and 0 locks both.
    m_transferLocked = (lock & 0x01) == 0;
    m_debugLocked = (lock & 0x02) == 0;
}

int CVirtualPlc::SetPlcRunStatus(const uint8_t* block24)
{
    uint8_t lock;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        std::memcpy(m_runStatus, block24, kBlockLength);
        lock = m_runStatus[kRunLock];
        m_runValid = true;
    }
    // Run status and device information both carry a lock byte, so the block stored last decides
    // both locks.
    ApplyLockByte(lock);
    return 0;
}

int CVirtualPlc::SetPlcDevInfo(const uint8_t* block24)
{
    uint8_t lock;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        std::memcpy(m_devInfo, block24, kBlockLength);
        lock = m_devInfo[kDevLock];
        m_devInfoValid = true;
    }
    ApplyLockByte(lock);
    return 0;
}

int CVirtualPlc::SetPlcDevInfoChecked(const uint8_t* block24)
{
    {
        std::lock_guard<std::mutex> lk(m_mx);
        // Compares bytes 4 to 15 with the held block. On a difference nothing is stored, and the
        // held block, its validity and the locks stay as they were.
        if (std::memcmp(block24 + kDevIdentity, m_devInfo + kDevIdentity, kDevIdentityLength) != 0)
            return MB_EXC_LENGTH;
    }
    // The guard above has ended by now; SetPlcDevInfo takes the same mutex and would deadlock
    // inside it.
    return SetPlcDevInfo(block24);
}

int CVirtualPlc::SetPlcExtStatus(const uint8_t* block24)
{
    std::lock_guard<std::mutex> lk(m_mx);
    std::memcpy(m_extStatus, block24, kBlockLength);
    m_extValid = true;
    return 0;
}

int CVirtualPlc::SetPlcInfoBlock(const uint8_t* block100)
{
    std::lock_guard<std::mutex> lk(m_mx);
    // The 100 bytes go behind the 24-byte head, and their first 24 bytes are then repeated as the
    // head, so name offsets count from byte 24 of the area.
    std::memcpy(m_info + kBlockLength, block100, kInfoBlockLength);
    std::memcpy(m_info, block100, kBlockLength);
    return 0;
}

void CVirtualPlc::SetPlcMode(uint8_t mode) { m_mode = mode; }

void CVirtualPlc::SetDevInfoValid(bool valid)
{
    // Stays 0 when the block is declared invalid, which locks both transfer and debugging until a
    // valid block says otherwise.
    uint8_t lock = 0;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        m_devInfoValid = valid;
        if (valid)
            lock = m_devInfo[kDevLock];
    }
    ApplyLockByte(lock);
}

void CVirtualPlc::SetRunStatusValid(bool valid)
{
    // As in SetDevInfoValid, invalidating gives 0 and so locks both, even while the device
    // information is still valid.
    uint8_t lock = 0;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        m_runValid = valid;
        if (valid)
            lock = m_runStatus[kRunLock];
    }
    ApplyLockByte(lock);
}

void CVirtualPlc::SetExtStatusValid(bool valid) { m_extValid = valid; }

int CVirtualPlc::GetOnlinePlcType() const
{
    std::lock_guard<std::mutex> lk(m_mx);
    return m_devInfoValid ? m_devInfo[kDevModel] : -1;
}

bool CVirtualPlc::IsPlcRunning() const
{
    std::lock_guard<std::mutex> lk(m_mx);
    return m_runStatus[kRunState] == 1;
}

bool CVirtualPlc::IsPlcStopped() const
{
    std::lock_guard<std::mutex> lk(m_mx);
    // A state byte other than 0 and 1 makes both this and IsPlcRunning false, so one is not the
    // negation of the other.
    return m_runStatus[kRunState] == 0;
}

std::optional<std::string> CVirtualPlc::GetPlcHostName() const
{
    // GetPlcMode drops bit 7, so a mode byte of 0x83 also counts as mode 3.
    if (GetPlcMode() != 3)
        return std::nullopt;
    std::lock_guard<std::mutex> lk(m_mx);
    const char* p = reinterpret_cast<const char*>(m_info + kBlockLength + kInfoName);
    // The name starts at area byte 24 + 44 = 68 and may fill the remaining 56 bytes without a
    // terminator, hence the bounded length.
    return std::string(p, strnlen(p, kInfoBlockLength - kInfoName));
}

void CVirtualPlc::GetPlcInfoBlock(uint8_t out[kInfoAreaLength]) const
{
    std::lock_guard<std::mutex> lk(m_mx);
    std::memcpy(out, m_info, kInfoAreaLength);
}

void CVirtualPlc::GetDevInfo(uint8_t out[kBlockLength]) const
{
    std::lock_guard<std::mutex> lk(m_mx);
    std::memcpy(out, m_devInfo, kBlockLength);
}

void CVirtualPlc::GetRunStatus(uint8_t out[kBlockLength]) const
{
    std::lock_guard<std::mutex> lk(m_mx);
    std::memcpy(out, m_runStatus, kBlockLength);
}

void CVirtualPlc::GetExtStatus(uint8_t out[kBlockLength]) const
{
    std::lock_guard<std::mutex> lk(m_mx);
    std::memcpy(out, m_extStatus, kBlockLength);
}

bool CVirtualPlc::IsOnlinePlcTypeMatch(bool show) const
{
    // Must run before the guard below, because it locks m_mx itself. It gives -1 without valid
    // device information.
    const int connected = GetOnlinePlcType();
    bool universal;
    {
        std::lock_guard<std::mutex> lk(m_mx);
        universal = m_devInfoValid && m_devInfo[kDevUniversal] == 'U';
    }
    const int project = LadderContext().CurPlcType();
    const bool match = universal || connected == project;
    if (show && !match) {
        Host().OutputLine(wxString::Format(wxString::FromUTF8("Controller型号不匹配，更改工程目标Controller型号，\n"
                                                              "目前连接的Controller型号:%s\n当前工程的Controller型号:"),
                                           PlcModule_DisplayName(connected)) +
                          PlcModule_DisplayName(project));
    }
    return match;
}

int CVirtualPlc::CheckPlcLock(bool transfer, bool show) const
{
    const bool locked = transfer ? m_transferLocked.load() : m_debugLocked.load();
    if (!locked)
        return LOCK_FREE;
    // Without `show` no dialog appears, so a caller that must not block can still ask for the lock
    // state.
    if (!show)
        return LOCK_LOCKED;
    const int answer =
        Host().Message(wxString::FromUTF8("Controller加锁中...\n\n[确定]启动解锁程序，解锁后继续当前操作。\n"
                                          "[取消]进入强制操作模式或终止当前受限操作。"),
                       wxString::FromUTF8("当前Controller处理锁定状态"),
                       IHost::Ok | IHost::Cancel | IHost::IconWarning);
    // Choosing to unlock only reports the choice; the lock flags change when a later block brings
    // a new lock byte.
    return answer == IHost::Ok ? LOCK_UNLOCK_CHOSEN : LOCK_LOCKED;
}

int CVirtualPlc::CheckPlcLockForTransfer(bool show) const { return CheckPlcLock(true, show); }
int CVirtualPlc::CheckPlcLockForDebug(bool show) const { return CheckPlcLock(false, show); }

bool CVirtualPlc::MakeOnlinePasswordBlock(uint8_t block[9]) const
{
    uint8_t keys[OnlinePassword_KeyCount];
    {
        std::lock_guard<std::mutex> lk(m_mx);
        if (!m_devInfoValid) {
            // The typed password is wiped on failure too, so the caller's buffer does not keep it.
            SecureZero(block, OnlinePassword_BlockLength);
            return false;
        }
        // The keys are copied out so that the random source and the mixing run without holding the
        // mutex.
        std::memcpy(keys, m_devInfo + OnlinePassword_KeyOffset, sizeof keys);
    }
    std::random_device rd;
    const uint8_t index = static_cast<uint8_t>(rd() % OnlinePassword_KeyCount);
    block[0] = index;
    OnlinePassword_Mix(keys[index], block + 1);
    // The copied keys are wiped so they do not stay behind on the stack.
    SecureZero(keys, sizeof keys);
    return true;
}

void CVirtualPlc::GetRunStateText(wxString& out) const
{
    out.clear();
    uint8_t run[kBlockLength];
    {
        std::lock_guard<std::mutex> lk(m_mx);
        if (!m_runValid)
            return;
        std::memcpy(run, m_runStatus, sizeof run);
    }
    // The result is in tenths of a millisecond. With format 0 the two bytes are whole and tenth: 3
    // and 7 give 37, shown as 3.7ms. Otherwise they are a 16-bit value, low byte first: 0x25 and
    // 0x00 also give 37.
    const int t = run[kRunTimeFormat] == 0 ? run[kRunTime] * 10 + run[kRunTime + 1]
                                           : run[kRunTime] | run[kRunTime + 1] << 8;
    const wxString format = wxString::FromUTF8(run[kRunState] == 1 ? "%s运行中:%d.%dms" : "%s停止状态:%d.%dms");
    out = wxString::Format(format, PlcModule_DisplayName(run[kRunModel]), t / 10, t % 10);
}

CVirtualPlc& GetVirtualPlc()
{
    static CVirtualPlc plc;
    return plc;
}

namespace {

class LinkStore : public IReplyStore
{
public:
    int StoreReadBlock(const uint8_t* data, uint16_t address, uint8_t count, uint8_t area) override
    {
        // The leading :: is needed; without it the method would call itself.
        return ::StoreReadBlock(data, address, count, area);
    }
    int StoreSrcHead(const uint8_t* head) override { return ::StoreSrcHead(head); }
    void SetPlcRunStatus(const uint8_t* b) override { GetVirtualPlc().SetPlcRunStatus(b); }
    void SetPlcDevInfo(const uint8_t* b) override { GetVirtualPlc().SetPlcDevInfo(b); }
    // The result is passed on here, unlike in the plain stores, so the reply check can report a
    // refused identity.
    int SetPlcDevInfoChecked(const uint8_t* b) override { return GetVirtualPlc().SetPlcDevInfoChecked(b); }
    void SetPlcExtStatus(const uint8_t* b) override { GetVirtualPlc().SetPlcExtStatus(b); }
    void SetPlcInfoBlock(const uint8_t* b) override { GetVirtualPlc().SetPlcInfoBlock(b); }
    void SetPlcMode(uint8_t m) override { GetVirtualPlc().SetPlcMode(m); }
};

} // namespace

IReplyStore& LinkReplyStore()
{
    static LinkStore store;
    return store;
}
