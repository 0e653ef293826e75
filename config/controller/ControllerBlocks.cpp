/*
 * Turns controller parameter blocks into the values a settings page shows and back, and wraps a
 * block in a clipboard record. Reading never fails: a name that cannot be decoded or an odd flag
 * byte becomes something the page can show. TcpHw_Write does the opposite with checks, building
 * the block in a local buffer and copying it out last. The clipboard functions do not know which
 * block they carry, so both sides must pass the same block and total sizes.
 */
#include "config/controller/ControllerBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "config/doc/model/MachineComm.h"
#include "config/doc/model/TextFields.h"
#include "support/text/Cp936.h"
#include "support/bytes/ByteIO.h"

const char* const TcpHw_DefaultHostName = "_blank_name";
const char* const TcpHw_DefaultUserName = "Dolmar";

namespace {

// Saturates rather than wraps: 300 becomes 255 and -5 becomes 0.
int ToByte(int v)
{
    return std::clamp(v, 0, 255);
}

wxString NameField(const uint8_t* field)
{
    // One byte larger than what is copied, so the text ends in zero even when the stored field has
    // no terminator.
    char text[TcpHwAt::NameBytes] = {};
    std::memcpy(text, field, TcpHwAt::NameChars);
    wxString out;
    if (!Cp936_FromField(text, TcpHwAt::NameChars, out))
        out.clear();
    return out;
}

// Trims, fills an empty name with its default and cuts it to the field; false
// when it has no 8-bit form.
bool StoreName(wxString& name, const char* fallback, uint8_t* field)
{
    name.Trim(true).Trim(false);
    if (name.empty())
        name = fallback;
    bool cut = false;
    if (!Cp936_ToField(name, reinterpret_cast<char*>(field), TcpHwAt::NameBytes, &cut))
        return false;
    // A cut name differs from the typed one, so it is read back from the field and the caller's
    // text matches what was stored.
    if (cut)
        Cp936_FromField(reinterpret_cast<const char*>(field), TcpHwAt::NameChars, name);
    return true;
}

} // namespace

McuValues McuBlock_Read(const uint8_t* block)
{
    McuValues v;
    v.scanTime = block[0];
    v.watchDog = block[1];
    v.lowPower = block[2];
    return v;
}

void McuBlock_Write(const McuValues& values, uint8_t* block)
{
    std::memset(block, 0, McuBlockBytes);
    // The casts keep the low eight bits, so the caller has to hold each value to 0 to 255; 256
    // would be stored as 0.
    block[0] = static_cast<uint8_t>(values.scanTime);
    block[1] = static_cast<uint8_t>(values.watchDog);
    block[2] = static_cast<uint8_t>(values.lowPower);
}

McuLowPowerRange McuBlock_LowPowerRange(const McuCfg& model)
{
    McuLowPowerRange r;
    r.tenths = model.voltageUnit == 1;
    if (model.sysVoltageMin == 0 && model.sysVoltageMax == 0)
        return r;  // no model loaded
    r.min = ToByte(model.sysVoltageMin);
    // A maximum below the minimum is raised to it: 90 and 60 give the range 90 to 90.
    r.max = std::max(r.min, ToByte(model.sysVoltageMax));
    return r;
}

const wxArrayString& FilterCode_Texts()
{
    // Filled once, on the first call; the returned reference stays valid until the program ends.
    static const wxArrayString texts = [] {
        wxArrayString a;
        for (const char* t : {"0.0", "0.2", "0.4", "0.8", "1.6", "3.2", "6.4", "12.8"})
            a.Add(t);
        return a;
    }();
    return texts;
}

const wxArrayString& InputFilter_Labels()
{
    static const wxArrayString labels = [] {
        wxArrayString a;
        for (int i = 0; i < int(InputFilterBytes); ++i)
            a.Add(wxString::Format("I%d.%d - %d", i / 2, i % 2 ? 4 : 0, i % 2 ? 7 : 3));
        return a;
    }();
    return labels;
}

int FilterCode_Selection(FilterCode code)
{
    return code < FilterCode_Count ? code : -1;
}

FilterCode FilterCode_OfSelection(int selection, FilterCode shown)
{
    // Together with FilterCode_Selection this preserves a code the list lacks: a stored 9 is shown
    // as -1, and an untouched choice gives 9 back.
    return selection >= 0 && selection < FilterCode_Count ? static_cast<FilterCode>(selection) : shown;
}

TcpHwValues TcpHw_Read(const uint8_t* block)
{
    TcpHwValues v;
    // The value 1 alone means on; 2 or 255 reads as off.
    v.dhcp = block[TcpHwDhcp] == 1;
    v.hostName = NameField(block + TcpHwHostName);
    v.userName = NameField(block + TcpHwUserName);
    // An empty host name is left empty here, and gets its default when TcpHw_Write stores it.
    if (v.userName.empty())
        v.userName = TcpHw_DefaultUserName;
    v.ip = Ipv4ToStr(block + TcpHwIp);
    v.mask = Ipv4ToStr(block + TcpHwMask);
    v.gateway = Ipv4ToStr(block + TcpHwGateway);
    v.dns1 = Ipv4ToStr(block + TcpHwDns1);
    v.dns2 = Ipv4ToStr(block + TcpHwDns2);
    return v;
}

bool TcpHw_Write(TcpHwValues& values, uint8_t* block)
{
    for (wxString* t : {&values.ip, &values.mask, &values.gateway, &values.dns1, &values.dns2})
        t->Trim(true).Trim(false);
    // Starts zeroed, so the bytes between the fields, and the address fields while DHCP is on, are
    // written as zero.
    uint8_t out[TcpHwBytes] = {};
    // Both names are stored before either result is tested, so a bad host name does not keep the
    // user name from being trimmed and filled in.
    const bool hostOk = StoreName(values.hostName, TcpHw_DefaultHostName, out + TcpHwHostName);
    const bool userOk = StoreName(values.userName, TcpHw_DefaultUserName, out + TcpHwUserName);
    if (!hostOk || !userOk)
        return false;
    out[TcpHwDhcp] = values.dhcp ? 1 : 0;
    if (!values.dhcp) {
        const std::pair<const wxString*, size_t> fields[] = {{&values.ip, TcpHwIp},
                                                             {&values.mask, TcpHwMask},
                                                             {&values.gateway, TcpHwGateway},
                                                             {&values.dns1, TcpHwDns1},
                                                             {&values.dns2, TcpHwDns2}};
        for (const auto& [text, at] : fields)
            if (!StrToIpv4(*text, out + at))
                return false;
    }
    std::memcpy(block, out, TcpHwBytes);
    return true;
}

std::string ClipRecord_Pack(const uint8_t* block, size_t blockBytes, size_t totalBytes)
{
    // A total too small for head and block is raised to fit. A 54-byte block with a total of 64
    // gives 8 bytes of head, 54 of block and 2 spare zeros.
    std::string record(std::max(totalBytes, ClipRecord_HeadBytes + blockBytes), '\0');
    Put32LE(record.data() + offsetof(ClipRecord, kind), ClipRecord_Kind);
    Put32LE(record.data() + offsetof(ClipRecord, totalBytes), static_cast<uint32_t>(record.size()));
    std::memcpy(record.data() + ClipRecord_HeadBytes, block, blockBytes);
    return record;
}

bool ClipRecord_Unpack(const std::string& record, size_t blockBytes, size_t totalBytes, uint8_t* block)
{
    // The sizes come first because the head and block reads below rely on them. A record longer
    // than the total is accepted and its surplus ignored.
    if (totalBytes < ClipRecord_HeadBytes + blockBytes || record.size() < totalBytes)
        return false;
    if (Get32LE(record.data() + offsetof(ClipRecord, kind)) != ClipRecord_Kind ||
        Get32LE(record.data() + offsetof(ClipRecord, totalBytes)) != totalBytes)
        return false;
    std::memcpy(block, record.data() + ClipRecord_HeadBytes, blockBytes);
    return true;
}

void TcpHw_ForceTerminators(uint8_t* block)
{
    // The terminator is the last byte of each 16-byte field: 22 + 15 = 37 for the host name and 38
    // + 15 = 53 for the user name.
    block[TcpHwHostName + TcpHwAt::NameChars] = 0;
    block[TcpHwUserName + TcpHwAt::NameChars] = 0;
}
