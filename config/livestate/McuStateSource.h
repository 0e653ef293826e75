// What the MCU live state page shows and where it takes it from: in link mode 3
// the run status block the status scan keeps (a copy taken under the link's
// lock), else one device read per value; and the two clock actions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <wx/datetime.h>
#include <wx/string.h>

// "%d.%d" of a value in tenths (53 -> "5.3").
wxString McuState_TenthsText(uint16_t tenths);
// "20yy-mm-dd hh:mm:ss" of a 6-byte controller clock.
wxString McuState_ClockText(const uint8_t record[6]);
// "yyyy-mm-dd hh:mm:ss" of a local time.
wxString McuState_PcTimeText(const wxDateTime& time);

// The link as the page uses it.
class IMcuLink
{
public:
    virtual ~IMcuLink() = default;
    virtual bool IsOnLine() = 0;
    virtual int Mode() = 0;
    // The 24 bytes of the last status reply.
    virtual void RunStatus(uint8_t out[24]) = 0;
    virtual bool ReadScanTimes(uint8_t out[8]) = 0;  // device data 0x10F01
    virtual bool ReadVoltage(uint8_t out[4]) = 0;    // device data 0x10F02
    virtual bool ReadClock(uint8_t out[10]) = 0;     // device data 0x10F03
    // Mode 3: function 0x09; else the write of 0x10F03.
    virtual void SetClockFromPc(bool mode3) = 0;
    // Mode 3: the single write of 0x10F04; else its write ask.
    virtual void AskNtp(bool mode3) = 0;
};
// The link of the communication core.
IMcuLink& McuLinkOnComm();

// Texts to show; a value left unset keeps what the field shows.
struct McuTexts {
    std::optional<wxString> minScan, maxScan, voltage, clock;
    wxString pcClock;
};

class McuStateSource
{
public:
    // The PC clock is the program's clock (support/time/Clock.h).
    explicit McuStateSource(IMcuLink& link);

    // One timer tick with the three boxes; a tick that comes while the previous
    // one still waits for the controller gives only the PC clock.
    McuTexts Tick(bool scanTimes, bool voltage, bool clock);
    McuTexts ReadScanTimes();
    McuTexts ReadVoltage();
    void PcSync();
    void NtpSync();
    wxString PcClockText() const;

private:
    void ScanTimesInto(McuTexts& t, bool mode3);
    void VoltageInto(McuTexts& t, bool mode3);

    IMcuLink& link_;
    bool running_ = false;
};
