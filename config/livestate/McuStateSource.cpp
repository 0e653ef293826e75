/*
 * Reads scan times, supply voltage and clock of the connected controller and turns them into
 * display texts. Where the values come from depends on the link mode: in mode 3 they are taken
 * from the run status block, otherwise each is asked for with its own device read. A shared
 * running flag keeps one read from starting inside another, and nothing is asked of the device
 * while it is offline. The link is an interface, with the program's real communication behind it
 * here.
 */
#include "config/livestate/McuStateSource.h"

#include "comm/device/DeviceRequests.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "config/doc/ConfigDoc.h"
#include "support/time/Clock.h"

namespace {

// The run status bytes the page shows.
constexpr int kRunMinScan = 8, kRunMaxScan = 10, kRunVoltage = 12, kRunClock = 14;
// The one mode in which the values are taken from the 24-byte run status; the `mode3` arguments
// below carry the result of this test.
constexpr int kLinkModeStatus = 3;

// The low byte comes first: 0x2C, 0x01 gives 0x012C = 300, which McuState_TenthsText shows as
// 30.0.
uint16_t LittleEndian(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class CommLink : public IMcuLink
{
public:
    bool IsOnLine() override { return IsPlcOnLine(); }
    int Mode() override { return GetVirtualPlc().GetPlcMode(); }
    void RunStatus(uint8_t out[24]) override { GetVirtualPlc().GetRunStatus(out); }
    bool ReadScanTimes(uint8_t out[8]) override { return comApp_DevRead10F01(out); }
    bool ReadVoltage(uint8_t out[4]) override { return comApp_DevRead10F02(out); }
    bool ReadClock(uint8_t out[10]) override { return comApp_DevRead10F03(out); }
    // Both branches set the device clock from the computer; only the command differs with the link
    // mode.
    void SetClockFromPc(bool mode3) override
    {
        if (mode3)
            comApp_SetDevTime(1);
        else
            comApp_DevCmd10F03_Ask();
    }
    void AskNtp(bool mode3) override
    {
        if (mode3)
            comApp_DevCmd10F04();
        else
            comApp_DevCmd10F04_Ask();
    }
};
CommLink g_commLink;

// Clears a flag when it goes out of scope.
struct Running {
    // Tying the flag to a scope clears it on every return, and also when an exception leaves the
    // function; otherwise later reads would be refused for good.
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
    bool& flag;
};

} // namespace

// 305 gives "30.5" and 7 gives "0.7".
wxString McuState_TenthsText(uint16_t tenths) { return wxString::Format("%d.%d", tenths / 10, tenths % 10); }

wxString McuState_ClockText(const uint8_t record[6])
{
    wxString s;
    DevTime_ToStr(s, record);
    return s;
}

wxString McuState_PcTimeText(const wxDateTime& t)
{
    // wxDateTime counts months from 0, hence the + 1.
    return wxString::Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.GetYear(), t.GetMonth() + 1, t.GetDay(), t.GetHour(),
                            t.GetMinute(), t.GetSecond());
}

IMcuLink& McuLinkOnComm() { return g_commLink; }

McuStateSource::McuStateSource(IMcuLink& link) : link_(link) {}

wxString McuStateSource::PcClockText() const { return McuState_PcTimeText(Clock_DateTime()); }

// Fills only the two scan time texts. If the device read fails they keep what they had, so the
// caller sees no invented zeros.
void McuStateSource::ScanTimesInto(McuTexts& t, bool mode3)
{
    if (mode3) {
        uint8_t run[24] = {};
        link_.RunStatus(run);
        t.minScan = McuState_TenthsText(LittleEndian(run + kRunMinScan));
        t.maxScan = McuState_TenthsText(LittleEndian(run + kRunMaxScan));
        return;
    }
    uint8_t d[8] = {};
    if (link_.ReadScanTimes(d)) {
        // In this reply the values stand at bytes 2 and 4, not at the offsets used for the run
        // status.
        t.minScan = McuState_TenthsText(LittleEndian(d + 2));
        t.maxScan = McuState_TenthsText(LittleEndian(d + 4));
    }
}

void McuStateSource::VoltageInto(McuTexts& t, bool mode3)
{
    if (mode3) {
        uint8_t run[24] = {};
        link_.RunStatus(run);
        t.voltage = McuState_TenthsText(LittleEndian(run + kRunVoltage));
        return;
    }
    uint8_t d[4] = {};
    if (link_.ReadVoltage(d))
        t.voltage = McuState_TenthsText(LittleEndian(d));
}

// Fetches the values asked for. The PC clock is filled in before the guard, so it keeps running on
// the page even when the device is offline or a read is in progress.
McuTexts McuStateSource::Tick(bool scanTimes, bool voltage, bool clock)
{
    McuTexts t;
    t.pcClock = PcClockText();
    if (running_ || !link_.IsOnLine())
        return t;
    Running r(running_);
    const bool mode3 = link_.Mode() == kLinkModeStatus;
    if (mode3) {
        uint8_t run[24] = {};
        // One call serves all three values, instead of one for each as the helpers would make.
        link_.RunStatus(run);
        if (clock)
            t.clock = McuState_ClockText(run + kRunClock);
        if (voltage)
            t.voltage = McuState_TenthsText(LittleEndian(run + kRunVoltage));
        if (scanTimes) {
            t.minScan = McuState_TenthsText(LittleEndian(run + kRunMinScan));
            t.maxScan = McuState_TenthsText(LittleEndian(run + kRunMaxScan));
        }
        return t;
    }
    // Outside mode 3 each value costs its own device read, so only those asked for are read; a
    // failed one leaves its text unset and does not stop the others.
    if (clock) {
        uint8_t d[10] = {};
        if (link_.ReadClock(d))
            t.clock = McuState_ClockText(d);
    }
    if (voltage)
        VoltageInto(t, false);
    if (scanTimes)
        ScanTimesInto(t, false);
    return t;
}

// Reads on demand, apart from the tick. While busy or offline the texts come back unset, the PC
// clock included.
McuTexts McuStateSource::ReadScanTimes()
{
    McuTexts t;
    if (running_ || !link_.IsOnLine())
        return t;
    Running r(running_);
    ScanTimesInto(t, link_.Mode() == kLinkModeStatus);
    return t;
}

McuTexts McuStateSource::ReadVoltage()
{
    McuTexts t;
    if (running_ || !link_.IsOnLine())
        return t;
    Running r(running_);
    VoltageInto(t, link_.Mode() == kLinkModeStatus);
    return t;
}

// Skipped while a read is in progress or the device is offline; the caller is not told.
void McuStateSource::PcSync()
{
    if (!running_ && link_.IsOnLine())
        link_.SetClockFromPc(link_.Mode() == kLinkModeStatus);
}

void McuStateSource::NtpSync()
{
    if (!running_ && link_.IsOnLine())
        link_.AskNtp(link_.Mode() == kLinkModeStatus);
}
