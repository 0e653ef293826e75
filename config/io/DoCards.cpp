/*
 * Keeps the process-wide table of digital output cards and turns their description texts into
 * usable cards. DamDo_CardParse fills single cards and DamDo_CardCountSet fixes how many count;
 * DamDo_ChannelsBuild must run after both, because it derives the area, address and totals from
 * what they stored. Changes to the table are made under DamDo_CardsLock. The encode and decode
 * functions convert the power-on record between its struct and its two bytes.
 */
#include "config/io/DoCards.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <wx/arrstr.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/TextFields.h"
#include "config/io/DamArea.h"
#include "support/text/Cp936.h"

namespace {

struct DoModel {
    _damDoCard cards[DamDo_CardRoom];
    int cardCount = 0;
    uint8_t hasPowerOn = 0;
    int channelCount = 0;
};

DoModel& DoModelStore()
{
    // Created on first use and never deleted, so the card pointers handed out stay valid until the
    // process ends.
    static DoModel* m = [] {
        auto* fresh = new DoModel();
        std::memset(static_cast<void*>(fresh->cards), 0, sizeof(fresh->cards));
        return fresh;
    }();
    return *m;
}

} // namespace

wxString _damDoCard::Name() const
{
    wxString text;
    Cp936_FromField(name, sizeof(name), text);
    return text;
}

_damDoCard* DamDo_Cards()
{
    return DoModelStore().cards;
}

std::recursive_mutex& DamDo_CardsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int DamDo_CardCount()
{
    return DoModelStore().cardCount;
}

uint8_t DamDo_HasPowerOn()
{
    return DoModelStore().hasPowerOn;
}

int DamDo_ChannelCount()
{
    return DoModelStore().channelCount;
}

int DamDo_CardParse(int index, const wxString& text)
{
    if (text.empty())
        return -2;
    if (index < 0 || index >= DamDo_CardRoom)
        return 0;
    wxArrayString f;
    StrSplitTrim(f, text, ",");
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    _damDoCard& c = DoModelStore().cards[index];
    // Clearing the whole card first keeps a second parse of the same index from inheriting the old
    // address, area or masks.
    std::memset(static_cast<void*>(&c), 0, sizeof(c));
    Cp936_ToField(f.empty() ? wxString() : f[0], c.name, sizeof(c.name));
    // A text without a second field leaves all eight outputs present.
    c.present = 0xFF;
    if (f.size() >= 2)
        c.present = DamArea_HexMask(Cp936_Text(f[1]), 0xFF);
    // Power-on bits are kept only for present outputs: present 0F with mask 3C gives 0C.
    if (f.size() >= 3)
        c.powerOnMask = c.present & DamArea_HexMask(Cp936_Text(f[2]), 0);
    return 0;
}

void DamDo_CardCountSet(int n)
{
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    // The clamp keeps every loop up to cardCount inside the array; 40 becomes 32.
    DoModelStore().cardCount = std::clamp(n, 0, DamDo_CardRoom);
}

// Safe to repeat, since the totals restart at zero and the current and power-on bytes are reset on
// each run.
void DamDo_ChannelsBuild()
{
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    DoModel& m = DoModelStore();
    // Cards past the count are wiped, so DamDo_IsCardFree reports them as free even if an earlier
    // load had filled them.
    for (int i = m.cardCount; i < DamDo_CardRoom; ++i)
        std::memset(static_cast<void*>(&m.cards[i]), 0, sizeof(m.cards[i]));
    m.hasPowerOn = 0;
    m.channelCount = 0;
    for (int i = 0; i < m.cardCount; ++i) {
        _damDoCard& c = m.cards[i];
        c.current = 0;
        c.powerOn = 0;
        c.area = DamArea_FromCardAddress(std::string(c.name, strnlen(c.name, sizeof(c.name))), c.address);
        c.powerOnMask &= c.present;
        m.hasPowerOn |= c.powerOnMask;
        // Each present bit is one channel, so a card with present 0F adds 4.
        m.channelCount += std::popcount(c.present);
    }
    // One encoded default record, {0, 0}, serves every card; only the card number in the block
    // changes.
    uint8_t record[DamDoParam_Bytes];
    DamDoParam_Encode(_damDoParam(), record);
    for (int i = 0; i < m.cardCount; ++i) {
        DevParamOpReq req(DevBlk::BaseIODo | static_cast<uint32_t>(i), DevOp::ap_w, record);
        DevParam_Operate(DevParam_LiveImage(), req);
    }
}

bool DamDo_IsCardFree(int index)
{
    // An index outside the table counts as free, as does a card with no power-on bits.
    return index < 0 || index >= DamDo_CardRoom || DoModelStore().cards[index].powerOnMask == 0;
}

void DamDoParam_Encode(const _damDoParam& p, uint8_t out[DamDoParam_Bytes])
{
    out[0] = p.powerOn;
    out[1] = 0;
}

_damDoParam DamDoParam_Decode(const uint8_t in[DamDoParam_Bytes])
{
    _damDoParam p;
    p.powerOn = in[0];
    return p;
}
