/*
 * Turns a model file into the process-wide MachineComm record, then derives block lists and device
 * image fields from it. cfgMachine_LoadModel finds, unpacks and parses the file before it touches
 * the record, then runs the section readers in a fixed order and finally applies the result to the
 * live image. The category lists and the product block read the record as it stands, so they are
 * meaningful only after a load. The ModelIni helpers give the readers one common treatment of
 * missing, malformed and out-of-range values.
 */
#include "config/doc/model/ModelLoader.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <wx/crt.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "config/InstallPoints.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/BaseIoModel.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "support/file/IniFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

ModelLoadTrace g_trace = nullptr;

void Trace(const char* step)
{
    if (g_trace)
        g_trace(step);
}

// FromUTF8 answers an empty string for malformed input, so an empty result from a non-empty input
// means the text is not UTF-8.
bool IsUtf8(const std::string& s)
{
    wxString out = wxString::FromUTF8(s.data(), s.size());
    return s.empty() || !out.empty();
}

// A byte order mark decides first and is cut off. Without one, UTF-8 is tried before CP936,
// because its strict byte rules make the test meaningful; CP936 is the fallback for whatever fails
// it.
wxString DecodeModelText(const std::string& text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return wxString::FromUTF8(text.data() + 3, text.size() - 3);
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE)
        return wxString(text.data() + 2, wxMBConvUTF16LE(), text.size() - 2);
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF)
        return wxString(text.data() + 2, wxMBConvUTF16BE(), text.size() - 2);
    if (IsUtf8(text))
        return wxString::FromUTF8(text.data(), text.size());
    wxString out;
    Cp936_Decode(text, out);
    return out;
}

// Writes `text` as 8-bit text into `field`: at most `limit` bytes, cut on a
// character boundary; a shorter text is zero-padded up to `padTo`. Answers the
// bytes written, or -1 when the text has no 8-bit form.
int PutText(const wxString& text, uint8_t* field, size_t limit, size_t padTo)
{
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return -1;
    const size_t n = Cp936_CutLength(bytes.data(), bytes.size(), limit);
    std::memcpy(field, bytes.data(), n);
    // The cut may stop short of `limit`: if a two-byte character would straddle it, n is limit - 1
    // and the remainder is zeroed as for a short text. A text that fills `limit` exactly gets no
    // padding, even if padTo is larger.
    if (n < limit && padTo > n)
        std::memset(field + n, 0, padTo - n);
    return static_cast<int>(n);
}

// The tag-hash room of the parameter image.
constexpr int TagHash_MaxSize = 32768;

} // namespace

wxString cfgMachine_RepeatedSection(const wxString& text)
{
    return IniText_RepeatedSection(text);
}

// Null means a section appears twice, and `repeated`, if given, then names it; otherwise it is set
// to empty. The check comes before parsing because wxFileConfig would merge the two sections
// without a word.
std::unique_ptr<wxFileConfig> cfgMachine_ParseModelText(const std::string& text, wxString* repeated)
{
    const wxString decoded = DecodeModelText(text);
    const wxString section = cfgMachine_RepeatedSection(decoded);
    if (repeated)
        *repeated = section;
    if (!section.empty())
        return nullptr;
    // Encoded again as UTF-8 so the parser needs one converter only, whatever encoding the file
    // came in.
    const std::string utf8 = decoded.ToStdString(wxConvUTF8);
    wxMemoryInputStream in(utf8.data(), utf8.size());
    return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}

void cfgMachine_TellRepeatedSection(const wxString& path, const wxString& section)
{
    ModelIni_ErrorBox(wxString::Format(_("%s: the section [%s] appears more than once; the file is not used."), path,
                                       section));
}

wxString cfgMachine_DeviceNameOf(wxFileConfig& ini)
{
    wxString name = ModelIni_Text(ini, "/NAME/Device");
    // A Device entry that is present but empty also falls through to PlcCore.
    if (name.empty())
        name = ModelIni_Text(ini, "/NAME/PlcCore");
    return name;
}

int ModelIni_Int(wxFileConfig& ini, const wxString& key, int def)
{
    wxString text;
    if (!ini.Read(key, &text))
        return def;
    text.Trim(true).Trim(false);
    long v = 0;
    // The whole text must be a decimal number in 32-bit range: " 42 " gives 42, while "12x", an
    // empty value or 3000000000 give `def`. The range test matters where long has 64 bits.
    if (text.empty() || !text.ToLong(&v, 10) || v < INT32_MIN || v > INT32_MAX)
        return def;
    return static_cast<int>(v);
}

wxString ModelIni_Text(wxFileConfig& ini, const wxString& key, const wxString& def)
{
    wxString text;
    return ini.Read(key, &text) ? text : def;
}

int ModelIni_Bounded(const wxString& key, int value, int low, int high)
{
    if (value >= low && value <= high)
        return value;
    // The nearer limit replaces the value, and the user is told: 40000 with an upper limit of
    // 32768 gives 32768.
    const int used = value < low ? low : high;
    ModelIni_ErrorBox(wxString::Format("%s = %d is outside %d to %d; %d is used.", key, value, low, high, used));
    return used;
}

// Finds one past the highest numbered entry below `count`, whatever the order of the entries. With
// prefix "Chn", count 8 and entries Chn0, Chn5 and Chn9 the answer is 6: gaps do not matter and
// Chn9 is out of range.
int ModelIni_ListedEnd(wxFileConfig& ini, const wxString& group, const wxString& prefix, int count)
{
    if (count <= 0 || !ini.HasGroup(group))
        return 0;
    // SetPath changes the state of the shared config object, so the caller's path is kept and
    // restored; relative keys read afterwards would otherwise resolve in `group`.
    const wxString previous = ini.GetPath();
    ini.SetPath(group);
    int end = 0;
    wxString name, rest;
    long cookie = 0;
    for (bool more = ini.GetFirstEntry(name, cookie); more; more = ini.GetNextEntry(name, cookie)) {
        long n = -1;
        if (name.StartsWith(prefix, &rest) && rest.ToLong(&n, 10) && n >= 0 && n < count && n + 1 > end)
            end = static_cast<int>(n + 1);
    }
    ini.SetPath(previous);
    return end;
}

void ModelIni_ErrorBox(const wxString& text)
{
    Host().Message(text, _("config file error"), IHost::StyleOk | IHost::IconWarning);
}

void ModelIni_LogError(const wxString& text)
{
    wxLogInfo("config file error: %s", text);
}

ModelLoadTrace InstallModelLoadTrace(ModelLoadTrace trace)
{
    return std::exchange(g_trace, trace);
}

bool cfgMachine_LoadModel(const wxString& type)
{
    const wxString path = cfgMachine_ModelPath(type);
    if (path.empty()) {
        ModelIni_LogError(wxString::Format("no device model for the type %s; the previous model stays", type));
        return false;
    }
    std::string text;
    if (!cfgMachine_ReadModelText(path, text))
        return false;
    wxString repeated;
    std::unique_ptr<wxFileConfig> ini = cfgMachine_ParseModelText(text, &repeated);
    if (!ini) {
        cfgMachine_TellRepeatedSection(path, repeated);
        return false;
    }
    // From here on the record is overwritten. Every failing return lies above, so a failed load
    // leaves the previous model whole.
    MachineComm& m = cfgMachine();
    m.deviceTypeName = type;
    m.downAllEn = ModelIni_Int(*ini, "/views/downAllEn", 0);
    m.deviceName = cfgMachine_DeviceNameOf(*ini);
    Trace("MACHINE");
    ConfiglMachineInit_machine(*ini, m.machine);
    Trace("MCU");
    ConfiglMachineInit_mcu(*ini, m.mcu);
    Trace("COMM");
    ConfiglMachineInit_comm(*ini, m.comm);
    Trace("EMAIL");
    ConfiglMachineInit_email(*ini, m.email);
    Trace("SOE");
    ConfiglMachineInit_soe(*ini, m.soe);
    Trace("DLOGFS");
    ConfiglMachineInit_dlogfs(*ini, m.dlogfs);
    Trace("BASEIO");
    cfgMachine_ReadBaseIo(*ini, m.baseio);
    Trace("taghash");
    TagHashCfg& tags = cfgMachine_TagHash();
    tags.enabled = 0;
    // The lower limit is the smallest int, so only the upper one can take effect; a zero or
    // negative size is kept as it is and leaves the tag hash disabled below.
    tags.size = ModelIni_Bounded("/taghash/size", ModelIni_Int(*ini, "/taghash/size", 0), INT32_MIN, TagHash_MaxSize);
    tags.enabled = tags.size > 0 ? 1 : 0;
    Trace("ApplyModel");
    // Needs the type name and the serial channels, so it must come after the COMM section has been
    // read.
    DevParam_ApplyModel();
    Trace("rom_map");
    cfgMachine_ReadRomMapList(*ini);
    return true;
}

namespace {

// Gives all 16 entries their ids, with category and sub-block in separate bytes: category 3,
// sub-block 4 becomes 0x00030400. The counts start at 0, so what a case below does not set counts
// as not offered.
void StartList(int category, CatBlockList& list)
{
    for (int k = 0; k < 16; ++k) {
        list.entries[k].blockId = static_cast<uint32_t>(category) << 16 | static_cast<uint32_t>(k) << 8;
        list.entries[k].count = 0;
    }
}

bool AnyCount(const CatBlockList& list)
{
    for (const CatBlockEntry& e : list.entries)
        if (e.count != 0)
            return true;
    return false;
}

// Fills the list for one category. With `all` the view switches are ignored and entry 15, the
// state block, stays 0; the category's own enable, where one is tested, applies either way. False
// means that no block is offered, though the ids are filled in even then.
bool CatBlocks(int category, CatBlockList& list, bool all)
{
    StartList(category, list);
    const MachineComm& m = cfgMachine();
    CatBlockEntry* e = list.entries;
    // Maps the item order to sub-block numbers; the last item, index 4, goes to sub-block 6.
    static const int mcuSubs[McuItem_Count] = {0, 1, 2, 3, 6};
    switch (category) {
    case 1:
        if (m.machine.MCU_EN <= 0)
            break;
        for (int i = 0; i < McuItem_Count; ++i) {
            if (all) {
                e[mcuSubs[i]].count = m.mcu.value[i];
                continue;
            }
            if (m.mcu.view[i] == 1)
                e[mcuSubs[i]].count = m.mcu.value[i];
            // Comes after the view test so that it wins: value 5 with view and force both 1 gives
            // 1, not 5. With both 0 the block is not offered.
            if (m.mcu.force[i] == 1)
                e[mcuSubs[i]].count = 1;
        }
        if (!all)
            e[15].count = m.mcu.state;
        break;
    case 3:
        if (m.machine.COMM_EN <= 0)
            break;
        e[0].count = m.comm.uartCount;
        e[1].count = m.comm.eNetHw;
        e[2].count = m.comm.tcpCount;
        if (all)
            break;
        // The comparison yields 0 or 1: these groups are offered as one block, however many tables
        // the model has.
        e[4].count = m.comm.dnsGroup > 0;
        e[5].count = m.comm.routerTbls > 0;
        e[6].count = m.comm.cmdGroup > 0;
        e[15].count = m.comm.state;
        break;
    case 4:
        if (m.machine.EMAIL_EN <= 0 || (!all && m.email.viewEn == 0))
            break;
        e[0].count = m.email.emailEn;
        if (!all)
            e[15].count = m.email.state;
        break;
    case 5:
        if (m.machine.SOE_EN <= 0)
            break;
        if (all) {
            e[0].count = m.soe.dien;
            e[1].count = m.soe.aien;
            break;
        }
        if (m.soe.view_diEn == 1)
            e[0].count = m.soe.dien;
        if (m.soe.view_aiEn == 1)
            e[1].count = m.soe.aien;
        // The state block is offered as soon as either the digital or the analogue part is
        // visible.
        if (m.soe.view_diEn + m.soe.view_aiEn > 0)
            e[15].count = m.soe.state;
        break;
    case 6:
        if (m.machine.DLOGFS_EN <= 0 || (!all && m.dlogfs.viewEn == 0))
            break;
        e[0].count = m.dlogfs.count;
        if (!all)
            e[15].count = m.dlogfs.state;
        break;
    case 9:
        if (m.machine.BASEIO_EN <= 0)
            break;
        // As with the COMM groups, only the presence of cards or channels counts here, not their
        // number.
        e[0].count = m.baseio.DICards > 0;
        e[1].count = m.baseio.DOCards > 0;
        e[2].count = m.baseio.AIChns > 0;
        e[4].count = m.baseio.AOChns > 0;
        break;
    case 10:
        e[0].count = cfgMachine_TagHash().enabled;
        break;
    default: // 2 public, 7 extension I/O and 8 boards offer nothing
        break;
    }
    return AnyCount(list);
}

} // namespace

bool cfgMachine_CatBlocks(int category, CatBlockList& list)
{
    return CatBlocks(category, list, false);
}

bool cfgMachine_CatBlocksAll(int category, CatBlockList& list)
{
    return CatBlocks(category, list, true);
}

// Builds the product block from the current model. `buffer` must have room for
// DevParam_ProductBytes, all of which are cleared first, so fields not written below read as 0.
void DevParam_PdFillDevop(uint8_t* buffer)
{
    std::memset(buffer, 0, DevParam_ProductBytes);
    const MachineComm& m = cfgMachine();
    // One byte less than the field is allowed, so a terminating zero always remains. If the name
    // has no 8-bit form, the field stays zeroed.
    PutText(m.deviceTypeName, buffer + DevOfs::PdName, DevOfs::PdNameBytes - 1, DevOfs::PdNameBytes);
    std::memcpy(buffer + DevOfs::PdStars, "****", 4);
    buffer[DevOfs::PdFilled] = 1;
    buffer[DevOfs::PdCmdGroup] = static_cast<uint8_t>(m.comm.cmdGroup);
    // Stored low byte first: a size of 8192 (0x2000) becomes 0x00, 0x20. The other counts take one
    // byte each.
    buffer[DevOfs::PdCmdRomSize] = static_cast<uint8_t>(m.comm.cmd_romSize);
    buffer[DevOfs::PdCmdRomSize + 1] = static_cast<uint8_t>(m.comm.cmd_romSize >> 8);
    buffer[DevOfs::PdUartCount] = static_cast<uint8_t>(m.comm.uartCount);
    buffer[DevOfs::PdTcpCount] = static_cast<uint8_t>(m.comm.tcpCount);
    buffer[DevOfs::PdRouterTbls] = static_cast<uint8_t>(m.comm.routerTbls);
    buffer[DevOfs::PdDnsGroup] = static_cast<uint8_t>(m.comm.dnsGroup);
    buffer[DevOfs::PdDlogCount] = static_cast<uint8_t>(m.dlogfs.count);
}

// Carries the type name and the default baud rates into the live image and leaves the rest of it
// alone. An empty type name skips both name fields.
void DevParam_ApplyModel()
{
    const MachineComm& m = cfgMachine();
    uint8_t* image = DevParam_LiveImage();
    if (!m.deviceTypeName.empty()) {
        // The host name may fill its whole field, since its closing zero has a byte of its own,
        // written only if the name could be encoded. Otherwise the old host name stays.
        uint8_t* hw = image + DevParam_FindBlock(DevBlk::ComTcpHw)->offset;
        if (PutText(m.deviceTypeName, hw + DevOfs::TcpHwHostName, DevOfs::TcpHwHostNameBytes,
                    DevOfs::TcpHwHostNameBytes) >= 0)
            hw[DevOfs::TcpHwHostNameEnd] = 0;
        // Shorter names are padded through byte 35; a longer one leaves it.
        PutText(m.deviceTypeName, DevParam_ProductBlock() + DevOfs::PdName, DevOfs::PdNameBytes - 1,
                DevOfs::PdNameBytes);
    }
    const DevBlockInfo* uart = DevParam_FindBlock(DevBlk::ComUart);
    // Bounded because the count comes from the model, while uart[] has 8 elements.
    const int channels = ModelCount::Bounded(m.comm.uartCount, Chn_UartRoom);
    for (int n = 0; n < channels; ++n) {
        const ChnDesc& d = m.comm.uart[n];
        // The default must be one of the channel's own rates; -1, the initial value, leaves the
        // image's setting untouched.
        if (d.baudDefault < 0 || d.baudDefault >= d.baudCount)
            continue;
        uint8_t& b = image[uart->offset + uart->size * n + DevOfs::UartBaud];
        // Only the low four bits hold the baud index, and the upper four must survive: 0xA3 with
        // default 7 becomes 0xA7.
        b = static_cast<uint8_t>((b & 0xF0) | (d.baudDefault & 0x0F));
    }
}
