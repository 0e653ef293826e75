#include "config/doc/model/IoTypeModelStandIn.h"

#include <algorithm>
#include <utility>
#include <wx/log.h>

#include "config/InstallPoints.h"
#include "config/doc/model/BaseIoModel.h"
#include "support/text/Cp936.h"

namespace {

IIoTypeModel* g_model = nullptr;

wxString Text8(const std::string& bytes)
{
    wxString text;
    Cp936_Decode(bytes, text);
    return text;
}

wxString Num(double v)
{
    return wxString::FromCDouble(v);
}

// Limits a count to a table's room: 200 channels with a room of 129 give 129.
uint32_t Cut(uint32_t count, int room)
{
    return std::min<uint32_t>(count, static_cast<uint32_t>(room));
}

} // namespace

IIoTypeModel& IoTypeModel()
{
    return g_model ? *g_model : IoTypeModelStandIn();
}

IIoTypeModel* InstallIoTypeModel(IIoTypeModel* model)
{
    return std::exchange(g_model, model);
}

CIoTypeModelStandIn& IoTypeModelStandIn()
{
    static CIoTypeModelStandIn standIn;
    return standIn;
}

void CIoTypeModelStandIn::Record(const wxString& call)
{
    calls.push_back(call);
    wxLogTrace("kavel-iomodel", "%s", call);
}

void CIoTypeModelStandIn::STypeInit()
{
    // Cleared ahead of Record, so that STypeInit() itself is the first entry of the new record.
    // The counts are not reset and hold until they are set again.
    calls.clear();
    diTaken_.clear();
    doTaken_.clear();
    Record("STypeInit()");
}

void CIoTypeModelStandIn::AIChns_init()
{
    // The taken analogue channels are dropped here and not in STypeInit, so without this call
    // those of the previous load still count as taken.
    aiTaken_.clear();
    Record("AIChns.init()");
}

void CIoTypeModelStandIn::STypeAdd(const std::string& text)
{
    Record("STypeAdd(" + Text8(text) + ")");
}

void CIoTypeModelStandIn::STypeSubAdd(const std::string& text)
{
    Record("STypeSubAdd(" + Text8(text) + ")");
}

void CIoTypeModelStandIn::AIChns_AddTypeSubInfo(const std::string& text, const std::string& keyName)
{
    Record("AIChns.AddTypeSubInfo(" + Text8(text) + ", " + Text8(keyName) + ")");
}

void CIoTypeModelStandIn::AIChns_AddTypeInfo(const std::string& text, const std::string& keyName)
{
    Record("AIChns.AddTypeInfo(" + Text8(text) + ", " + Text8(keyName) + ")");
}

int CIoTypeModelStandIn::DamAi_ChannelParse(int channel, const std::string& text)
{
    Record(wxString::Format("DamAi_ChannelParse(%d, %s)", channel, Text8(text)));
    // Valid channels are 0 to 128. A refused channel is recorded as a call but not marked as
    // taken, so it still shows as free.
    if (rejectAi.count(channel) || channel < 0 || channel >= IoAi_ChannelRoom)
        return -1;
    aiTaken_.insert(channel);
    return 0;
}

void CIoTypeModelStandIn::DamAi_ChannelCountSet(uint32_t count)
{
    Record(wxString::Format("DamAi_ChannelCountSet(%u)", count));
    aiCount_ = Cut(count, IoAi_ChannelRoom);
}

void CIoTypeModelStandIn::DamAi_NtcCountSet(uint32_t count)
{
    Record(wxString::Format("DamAi_NtcCountSet(%u)", count));
    ntcCount_ = Cut(count, IoAi_NtcRoom);
}

int CIoTypeModelStandIn::DamAi_NtcDataParse(int table, const wxString& text)
{
    Record(wxString::Format("DamAi_NtcDataParse(%d, %s)", table, text));
    // The conditional applies to the whole chain of tests: any one of them gives -1. Tables 0 and
    // 1 pass if their text is not empty and the script does not reject them.
    return table < 0 || table >= IoAi_NtcRoom || text.empty() || rejectNtc.count(table) ? -1 : 0;
}

void CIoTypeModelStandIn::DamAi_ChannelsBuild()
{
    Record("DamAi_ChannelsBuild()");
}

void CIoTypeModelStandIn::DamAi_DefaultParamWrite()
{
    Record("DamAi_DefaultParamWrite()");
}

void CIoTypeModelStandIn::DamAo_DacFormatClear()
{
    Record("DamAo_DacFormatClear()");
}

void CIoTypeModelStandIn::DamAo_DacFormatAdd(int code, const std::string& name, double lowest, double highest,
                                             const std::string& unit)
{
    Record(wxString::Format("DamAo_DacFormatAdd(%d, %s, %s, %s, %s)", code, Text8(name), Num(lowest), Num(highest),
                            Text8(unit)));
}

void CIoTypeModelStandIn::DamAo_ChannelsBuild()
{
    Record("DamAo_ChannelsBuild()");
    // The count is pulled from the base I/O description, which must be filled before this call.
    // Negative values become 0 before the cast; otherwise -1 would turn into a huge unsigned
    // number and be cut to the full room.
    aoCount_ = Cut(static_cast<uint32_t>(std::max(0, BaseIO_AoChnCount())), BaseIo_AoRoom);
}

int CIoTypeModelStandIn::DamDi_CardParse(int card, const wxString& text)
{
    Record(wxString::Format("DamDi_CardParse(%d, %s)", card, text));
    // Tested before the script, so an empty text answers -2 even for a card listed in rejectDi.
    if (text.empty())
        return -2;
    if (rejectDi.count(card))
        return -1;
    diTaken_.insert(card);
    return 0;
}

void CIoTypeModelStandIn::DamDi_CardCountSet(uint32_t count)
{
    Record(wxString::Format("DamDi_CardCountSet(%u)", count));
    diCount_ = Cut(count, IoDi_CardRoom);
}

void CIoTypeModelStandIn::DamDi_ChannelsBuild()
{
    Record("DamDi_ChannelsBuild()");
}

int CIoTypeModelStandIn::DamDo_CardParse(int card, const wxString& text)
{
    Record(wxString::Format("DamDo_CardParse(%d, %s)", card, text));
    if (text.empty())
        return -2;
    if (rejectDo.count(card))
        return -1;
    doTaken_.insert(card);
    return 0;
}

void CIoTypeModelStandIn::DamDo_CardCountSet(uint32_t count)
{
    Record(wxString::Format("DamDo_CardCountSet(%u)", count));
    doCount_ = Cut(count, IoDo_CardRoom);
}

void CIoTypeModelStandIn::DamDo_ChannelsBuild()
{
    Record("DamDo_ChannelsBuild()");
}

bool CIoTypeModelStandIn::DamAi_IsChannelFree(int channel)
{
    return aiTaken_.count(channel) == 0;
}

bool CIoTypeModelStandIn::DamAo_IsChannelFree(int channel)
{
    // Outputs have no set of taken channels; the count decides. With aoCount_ 4, channels 0 to 3
    // are taken and 4 upwards are free, as are negative numbers.
    return channel < 0 || static_cast<uint32_t>(channel) >= aoCount_;
}

bool CIoTypeModelStandIn::DamDi_IsCardFree(int card)
{
    return diTaken_.count(card) == 0;
}

bool CIoTypeModelStandIn::DamDo_IsCardFree(int card)
{
    return doTaken_.count(card) == 0;
}
