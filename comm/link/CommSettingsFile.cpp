/*
 * Moves the link settings between the run settings file and the live record of the link, together
 * with the cloud user name and the recent host list. Numbers pass through ReadInteger, which
 * checks the range before the narrower readers cast the value, and texts are copied only when they
 * fit their field. Loading and saving spell the same key names separately, so a key renamed in one
 * must be renamed in the other. Both work directly on shared objects and take no lock themselves.
 */
#include "comm/link/CommSettingsFile.h"

#include "comm/link/CloudRelay.h"
#include "comm/link/Rs232.h"
#include "comm/modbus/ModbusTypes.h"
#include "comm/settings/CommSettings.h"
#include "support/host/Host.h"
#include "support/text/SourceText.h"

#include <algorithm>
#include <cstring>
#include <wx/confbase.h>
#include <wx/intl.h>

namespace {

const wxString kSel = "/commSel/";
// The list position is appended without a separator, so the first host is stored under
// "/commSet/ip0".
const wxString kHostKey = "/commSet/ip";

// Only reports the replacement; the caller has to apply the fallback itself.
void FallBack(const wxString& key, const wxString& value, const wxString& fallback)
{
    Host().OutputLine(wxString::Format(Tr("Run.dat: %s = %s is out of range; %s is used."), key, value, fallback));
}

// An integer key: its default when missing or not a number; the default with
// a line when outside [lo, hi].
long long ReadInteger(wxConfigBase& config, const char* name, long long def, long long lo, long long hi)
{
    const wxString key = kSel + name;
    wxString text;
    if (!config.Read(key, &text))
        return def;
    long long v = 0;
    // Trim changes the text in place, so a later range message shows it without outer blanks. The
    // whole text must be a number: "300ms" gives the default, and no line is written.
    if (!text.Trim(true).Trim(false).ToLongLong(&v))
        return def;
    if (v < lo || v > hi) {
        FallBack(key, text, wxString::Format("%lld", def));
        return def;
    }
    return v;
}

uint8_t Read8(wxConfigBase& c, const char* name, uint8_t def)
{
    // The limits keep the cast from losing bits: 256 yields the default instead of wrapping to 0.
    return static_cast<uint8_t>(ReadInteger(c, name, def, 0, 0xFF));
}
uint16_t Read16(wxConfigBase& c, const char* name, uint16_t def)
{
    return static_cast<uint16_t>(ReadInteger(c, name, def, 0, 0xFFFF));
}
// 32-bit fields are written signed; either form reads back with the same bits.
uint32_t Read32(wxConfigBase& c, const char* name, uint32_t def)
{
    return static_cast<uint32_t>(ReadInteger(c, name, def, -2147483648LL, 0xFFFFFFFFLL));
}

void ReadText(wxConfigBase& config, const char* name, char* field, size_t size)
{
    const wxString key = kSel + name;
    const wxString text = config.Read(key, wxString());
    field[0] = 0;
    wxString why;
    if (!CopyWxStrToChar(field, size, text, &why)) {
        Host().OutputLine(wxString::Format(Tr("Run.dat: %s %s; it is left empty."), key, why));
        // Clears the whole field, so that nothing is left in it from a text that could not be
        // copied.
        std::memset(field, 0, size);
    }
}

void WriteUnsigned(wxConfigBase& config, const char* name, unsigned value)
{
    config.Write(kSel + name, wxString::Format("%u", value));
}
void WriteSigned32(wxConfigBase& config, const char* name, uint32_t value)
{
    // The cast to int32_t keeps the bits: 3000000000 is written as -1294967296, and Read32 casts
    // that back to 3000000000.
    config.Write(kSel + name, wxString::Format("%d", static_cast<int>(static_cast<int32_t>(value))));
}

} // namespace

void LoadCommSettings(wxConfigBase& config)
{
    LinkSettings& s = GetRS232().Settings();
    RecentHosts& hosts = RecentHostList();
    hosts.items.clear();
    // Empty entries are skipped, so gaps close up: hosts stored under ip0 and ip2 become entries 0
    // and 1 and are saved as ip0 and ip1.
    for (int i = 0; i < hosts.limit; ++i) {
        const wxString host = config.Read(kHostKey + wxString::Format("%d", i), wxString());
        if (!host.empty())
            hosts.items.push_back(host);
    }
    s.eMode = Read32(config, "eMode", MB_MODE_TCP);
    s.nSlaveUid = Read8(config, "nSlaveUid", 1);
    s.ucPort = Read8(config, "ucPort", 0);
    s.ulBaudRate = Read32(config, "ulBaudRate", 115200);
    s.eParity = Read8(config, "eParity", 0);
    s.ucDatabits = Read8(config, "ucDatabits", 1);
    s.ucStopbits = Read8(config, "ucStopbits", 0);
    s.TimerOutRec = Read16(config, "TimerOutRec", 300);
    s.Timer2Frame = Read16(config, "Timer2Frame", 1);
    ReadText(config, "m_sHost", s.m_sHost, sizeof s.m_sHost);
    s.m_wPort = Read16(config, "m_wPort", 502);
    // A connect time-out outside its range (a negative one too) is clamped.
    const long long connect = ReadInteger(config, "m_dwTimeOut", 1000, -2147483648LL, 0xFFFFFFFFLL);
    // ReadInteger got the full 32-bit range above, so a value such as -5 reaches this clamp and
    // becomes kConnectTimeoutMin. With tighter limits there it would turn into the default of 1000
    // instead.
    const long long clamped = std::clamp<long long>(connect, kConnectTimeoutMin, kConnectTimeoutMax);
    if (clamped != connect)
        FallBack(kSel + "m_dwTimeOut", wxString::Format("%lld", connect), wxString::Format("%lld", clamped));
    s.m_dwTimeOut = static_cast<uint32_t>(clamped);
    ReadText(config, "usbpath", s.usbpath, sizeof s.usbpath);
    ReadText(config, "m_sUsbID", s.m_sUsbID, sizeof s.m_sUsbID);
    s.m_UsbdwTimeOut = Read32(config, "m_UsbdwTimeOut", 300);
    g_cloud_username = config.Read(kSel + "g_cloud_username", wxString());
    // The device path of the serial port is kept as the file system spells it.
    const std::string path = config.Read(kSel + "m_sComPath", wxString()).utf8_string();
    // With the field zeroed and the strict size test below, at least one zero always follows the
    // path. A path that is too long is dropped whole, since a shortened one could name another
    // device.
    std::memset(s.m_sComPath, 0, sizeof s.m_sComPath);
    if (path.size() < sizeof s.m_sComPath)
        std::memcpy(s.m_sComPath, path.data(), path.size());
    else
        Host().OutputLine(wxString::Format(Tr("Run.dat: %s is longer than %u bytes; it is left empty."),
                                           kSel + "m_sComPath", static_cast<unsigned>(sizeof s.m_sComPath - 1)));
}

void SaveCommSettings(wxConfigBase& config)
{
    const LinkSettings& s = GetRS232().Settings();
    WriteSigned32(config, "eMode", s.eMode);
    WriteUnsigned(config, "nSlaveUid", s.nSlaveUid);
    WriteUnsigned(config, "ucPort", s.ucPort);
    WriteSigned32(config, "ulBaudRate", s.ulBaudRate);
    WriteUnsigned(config, "eParity", s.eParity);
    WriteUnsigned(config, "ucDatabits", s.ucDatabits);
    WriteUnsigned(config, "ucStopbits", s.ucStopbits);
    WriteUnsigned(config, "TimerOutRec", s.TimerOutRec);
    WriteUnsigned(config, "Timer2Frame", s.Timer2Frame);
    config.Write(kSel + "m_sHost", CharFieldToWxStr(s.m_sHost));
    WriteUnsigned(config, "m_wPort", s.m_wPort);
    WriteSigned32(config, "m_dwTimeOut", s.m_dwTimeOut);
    config.Write(kSel + "usbpath", CharFieldToWxStr(s.usbpath));
    config.Write(kSel + "m_sUsbID", CharFieldToWxStr(s.m_sUsbID));
    WriteSigned32(config, "m_UsbdwTimeOut", s.m_UsbdwTimeOut);
    config.Write(kSel + "g_cloud_username", g_cloud_username);
    // strnlen keeps the read inside the field even when no zero ends it. The UTF-8 conversion
    // mirrors utf8_string in LoadCommSettings.
    config.Write(kSel + "m_sComPath",
                 wxString::FromUTF8(s.m_sComPath, strnlen(s.m_sComPath, sizeof s.m_sComPath)));
    const RecentHosts& hosts = RecentHostList();
    const int count = static_cast<int>(hosts.items.size());
    for (int i = 0; i < count; ++i)
        config.Write(kHostKey + wxString::Format("%d", i), hosts.items[static_cast<size_t>(i)]);
    // Keys of entries the list no longer has would come back at the next load.
    for (int i = count; i < std::max(hosts.limit, 16); ++i) {
        // The loop runs to at least 16, so keys left by a longer list go too: with two hosts and a
        // limit of 10, ip2 to ip15 are removed. The false passed to DeleteEntry keeps the group
        // even when its last entry goes.
        const wxString key = kHostKey + wxString::Format("%d", i);
        if (config.HasEntry(key))
            config.DeleteEntry(key, false);
    }
}
