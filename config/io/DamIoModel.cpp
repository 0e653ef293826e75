/*
 * Connects the base I/O reader's model interface to the process-wide tables of the I/O modules.
 * The overrides forward to free functions or to the AIChns object, and the class adds no fields of
 * its own, so the state lives in those modules. A load sets the counts and parses the descriptions
 * before it calls the matching build method, because the builds work from what was stored.
 */
#include "config/io/DamIoModel.h"

#include <algorithm>

#include "config/InstallPoints.h"
#include "config/io/AiChannels.h"
#include "config/io/AiParam.h"
#include "config/io/AoTables.h"
#include "config/io/DiCards.h"
#include "config/io/DoCards.h"
#include "config/io/SensorTypes.h"

namespace {

int Bounded(uint32_t count, int room)
{
    // Compared as unsigned, so a huge count ends at the room: 4294967295 with a room of 32 gives
    // 32, where a plain cast to int would give -1.
    return static_cast<int>(std::min<uint32_t>(count, static_cast<uint32_t>(room)));
}

} // namespace

CDamIoModel& DamIoModel()
{
    static CDamIoModel model;
    return model;
}

void DamIoModel_Install()
{
    // The model is a function-local static, so the installed pointer stays valid while the program
    // runs.
    InstallIoTypeModel(&DamIoModel());
}

void CDamIoModel::STypeInit()
{
    ::STypeInit();
}

void CDamIoModel::AIChns_init()
{
    AIChns().init();
    DamAi_DescClearAll();
}

void CDamIoModel::STypeAdd(const std::string& text)
{
    ::STypeAdd(text);
}

void CDamIoModel::STypeSubAdd(const std::string& text)
{
    ::STypeSubAdd(text);
}

void CDamIoModel::AIChns_AddTypeSubInfo(const std::string& text, const std::string& keyName)
{
    AIChns().AddTypeSubInfo(text, keyName);
}

void CDamIoModel::AIChns_AddTypeInfo(const std::string& text, const std::string& keyName)
{
    AIChns().AddTypeInfo(text, keyName);
}

int CDamIoModel::DamAi_ChannelParse(int channel, const std::string& text)
{
    // The leading :: selects the free function; without it the name would find this method, which
    // would call itself without end. The same holds for the other forwarders of equal name.
    return ::DamAi_ChannelParse(channel, text);
}

void CDamIoModel::DamAi_ChannelCountSet(uint32_t count)
{
    ::DamAi_ChannelCountSet(Bounded(count, DamAi_ChannelRoom));
}

void CDamIoModel::DamAi_NtcCountSet(uint32_t count)
{
    ::DamAi_NtcCountSet(Bounded(count, DamAi_NtcRoom));
}

int CDamIoModel::DamAi_NtcDataParse(int table, const wxString& text)
{
    return ::DamAi_NtcDataParse(table, text);
}

void CDamIoModel::DamAi_ChannelsBuild()
{
    ::DamAi_ChannelsBuild();
}

void CDamIoModel::DamAi_DefaultParamWrite()
{
    ::DamAi_DefaultParamWrite();
}

void CDamIoModel::DamAo_DacFormatClear()
{
    ::DamAo_DacFormatClear();
}

// The free function's bool is dropped here, so a format refused for its code or for a full table
// is missing from the table and the caller is not told.
void CDamIoModel::DamAo_DacFormatAdd(int code, const std::string& name, double lowest, double highest,
                                     const std::string& unit)
{
    ::DamAo_DacFormatAdd(code, name, lowest, highest, unit);
}

void CDamIoModel::DamAo_ChannelsBuild()
{
    ::DamAo_ChannelsBuild();
}

int CDamIoModel::DamDi_CardParse(int card, const wxString& text)
{
    return ::DamDi_CardParse(card, text);
}

void CDamIoModel::DamDi_CardCountSet(uint32_t count)
{
    ::DamDi_CardCountSet(Bounded(count, DamDi_CardRoom));
}

// Call it after the cards are parsed and their count is set: the build clears every card from the
// count upwards.
void CDamIoModel::DamDi_ChannelsBuild()
{
    ::DamDi_ChannelsBuild();
}

int CDamIoModel::DamDo_CardParse(int card, const wxString& text)
{
    return ::DamDo_CardParse(card, text);
}

void CDamIoModel::DamDo_CardCountSet(uint32_t count)
{
    ::DamDo_CardCountSet(Bounded(count, DamDo_CardRoom));
}

void CDamIoModel::DamDo_ChannelsBuild()
{
    ::DamDo_ChannelsBuild();
}

bool CDamIoModel::DamAi_IsChannelFree(int channel)
{
    return ::DamAi_IsChannelFree(channel);
}

bool CDamIoModel::DamAo_IsChannelFree(int channel)
{
    return ::DamAo_IsChannelFree(channel);
}

bool CDamIoModel::DamDi_IsCardFree(int card)
{
    return ::DamDi_IsCardFree(card);
}

bool CDamIoModel::DamDo_IsCardFree(int card)
{
    return ::DamDo_IsCardFree(card);
}

uint32_t CDamIoModel::DamAi_ChannelCount()
{
    return static_cast<uint32_t>(DamAiModel().channelCount);
}

uint32_t CDamIoModel::DamAo_ChannelCount()
{
    return static_cast<uint32_t>(DamAo_ChnCount());
}

uint32_t CDamIoModel::DamDi_CardCount()
{
    return static_cast<uint32_t>(::DamDi_CardCount());
}

uint32_t CDamIoModel::DamDo_CardCount()
{
    return static_cast<uint32_t>(::DamDo_CardCount());
}
