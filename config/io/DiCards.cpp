/*
 * Keeps the digital input cards and their counters in one process-wide store. Card texts are
 * parsed into address and masks, the count is set, and then DamDi_ChannelsBuild resolves the
 * addresses, derives the counters, totals and flags, and writes a default record per card to the
 * live image. Masks hold input b in bit b, while the grid helpers take columns from the left, so
 * column 0 is bit 7. The settings and live bytes stay within the masks of what a card has, because
 * DamDi_SetBit refuses other bits.
 */
#include "config/io/DiCards.h"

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

struct DiModel {
    _damDiCard cards[DamDi_CardRoom];
    _damDiCnt cnts[DamDi_CntRoom];
    int cardCount = 0;
    int cntCount = 0;
    int chnCount = 0;
    bool anyReversible = false;
    bool anyCountable = false;
};

DiModel& DiModelStore()
{
    // Built on first use and not freed, so references to the tables stay valid until the process
    // ends.
    static DiModel* m = [] {
        auto* fresh = new DiModel();
        for (_damDiCard& c : fresh->cards)
            std::memset(static_cast<void*>(&c), 0, sizeof(c));
        return fresh;
    }();
    return *m;
}

bool Card(int i)
{
    return i >= 0 && i < DamDi_CardRoom;
}

} // namespace

wxString _damDiCard::Address() const
{
    wxString text;
    Cp936_FromField(address, sizeof(address), text);
    return text;
}

uint8_t& _damDiCard::Byte(int kind)
{
    switch (kind) {
    case DamDiBit_Present: return present;
    case DamDiBit_Reverse: return reverse;
    case DamDiBit_Reversible: return reversible;
    case DamDiBit_CountEnable: return countEnable;
    case DamDiBit_Countable: return countable;
    // Any other kind ends at the live byte, so callers check the kind first, as DamDi_GetBit and
    // DamDi_SetBit do.
    default: return live;
    }
}

_damDiCard* DamDi_Cards()
{
    return DiModelStore().cards;
}

_damDiCnt* DamDi_Cnts()
{
    return DiModelStore().cnts;
}

std::recursive_mutex& DamDi_CardsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int DamDi_CardCount()
{
    return DiModelStore().cardCount;
}

int DamDi_CntCount()
{
    return DiModelStore().cntCount;
}

int DamDi_ChnCount()
{
    return DiModelStore().chnCount;
}

bool DamDi_AnyReversible()
{
    return DiModelStore().anyReversible;
}

bool DamDi_AnyCountable()
{
    return DiModelStore().anyCountable;
}

bool DamDi_StateIcons()
{
    return DiModelStore().anyReversible;
}

int DamDi_CardParse(int k, const wxString& text)
{
    if (text.empty())
        return -2;
    if (!Card(k))
        return 0;
    wxArrayString f;
    StrSplitTrim(f, text, ",");
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    _damDiCard& c = DiModelStore().cards[k];
    // Clearing first matters when a slot is parsed again: masks missing from the new text must not
    // keep their old values.
    std::memset(static_cast<void*>(&c), 0, sizeof(c));
    Cp936_ToField(f.empty() ? wxString() : f[0], c.address, sizeof(c.address));
    // Without a second field all eight inputs are present. The later masks default to 0 and are
    // cut to the present inputs: "IB0,0F,3C" gives present 0x0F, reversible 0x0C and countable 0.
    c.present = 0xFF;
    if (f.size() >= 2)
        c.present = DamArea_HexMask(Cp936_Text(f[1]), 0xFF);
    if (f.size() >= 3)
        c.reversible = c.present & DamArea_HexMask(Cp936_Text(f[2]), 0);
    if (f.size() >= 4)
        c.countable = c.present & DamArea_HexMask(Cp936_Text(f[3]), 0);
    return 0;
}

void DamDi_CardCountSet(int n)
{
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    DiModelStore().cardCount = std::clamp(n, 0, DamDi_CardRoom);
}

void DamDi_ChannelsBuild()
{
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    DiModel& m = DiModelStore();
    // Slots beyond the count may hold cards of an earlier, larger model or texts parsed above the
    // count.
    for (int i = m.cardCount; i < DamDi_CardRoom; ++i)
        std::memset(static_cast<void*>(&m.cards[i]), 0, sizeof(m.cards[i]));
    m.anyReversible = m.anyCountable = false;
    m.chnCount = 0;
    for (int i = 0; i < m.cardCount; ++i) {
        _damDiCard& c = m.cards[i];
        c.live = c.reverse = c.countEnable = 0;
        // An address text that is not understood leaves area 0, and the card is then neither
        // polled nor given counters.
        c.area = DamArea_FromCardAddress(std::string(c.address, strnlen(c.address, sizeof(c.address))),
                                         c.byteAddress);
        c.reversible &= c.present;
        c.countable &= c.present;
        m.anyReversible |= c.reversible != 0;
        m.anyCountable |= c.countable != 0;
        // Counts present inputs, not cards times eight: masks 0xFF and 0x0F add up to 12.
        m.chnCount += std::popcount(c.present);
    }
    for (_damDiCnt& n : m.cnts)
        n = _damDiCnt();
    m.cntCount = 0;
    for (int i = 0; i < m.cardCount; ++i) {
        const _damDiCard& c = m.cards[i];
        if (c.area != DamArea::IB)
            continue;
        for (int b = 0; b < 8; ++b) {
            // The counter number follows the byte address, the channel follows the card's place.
            // Card 0 at IB2 with input 3 countable gives number 2 * 8 + 3 = 19, channel 3 and the
            // label "I2.3 ( c019 )". The 64-bit product lets an address too large for int32_t be
            // skipped instead of overflowing.
            const int64_t number = int64_t(c.byteAddress) * 8 + b;
            if (!(c.countable >> b & 1) || number > INT32_MAX || m.cntCount >= DamDi_CntRoom)
                continue;
            _damDiCnt& n = m.cnts[m.cntCount++];
            n.channel = i * 8 + b;
            n.bit = b;
            n.card = i;
            n.live = 0;
            n.number = static_cast<int32_t>(number);
            n.area = DamArea::Counter;
            n.label = wxString::Format("I%d.%d ( c%03d )", c.byteAddress, b, n.number).Left(DamDi_LabelChars);
        }
    }
    // Both settings are zero in the default record, matching the reverse and countEnable bytes
    // cleared above, so one buffer serves every card.
    uint8_t record[DamDiParam_Bytes];
    DamDiParam_Encode(_damDiParam(), record);
    for (int i = 0; i < m.cardCount; ++i) {
        DevParamOpReq req(DevBlk::BaseIODi | static_cast<uint32_t>(i), DevOp::ap_w, record);
        DevParam_Operate(DevParam_LiveImage(), req);
    }
}

bool DamDi_IsCardFree(int k)
{
    // A number outside the room counts as free; a card inside it is free when it has nothing to
    // set, neither reversible nor countable inputs.
    if (!Card(k))
        return true;
    const _damDiCard& c = DiModelStore().cards[k];
    return c.reversible == 0 && c.countable == 0;
}

bool DamDi_GetBit(int card, int col, int kind)
{
    if (!Card(card) || col < 0 || col > 7 || kind < DamDiBit_Live || kind > DamDiBit_Countable)
        return false;
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    return (DiModelStore().cards[card].Byte(kind) >> (7 - col) & 1) != 0;
}

int DamDi_SetBit(int card, int col, bool value, int kind)
{
    if (!Card(card) || col < 0 || col > 7)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    _damDiCard& c = DiModelStore().cards[card];
    uint8_t guard;
    // Each changeable byte has its own guard mask; the three masks themselves cannot be changed
    // here and answer 0.
    switch (kind) {
    case DamDiBit_Live: guard = c.present; break;
    case DamDiBit_Reverse: guard = c.reversible; break;
    case DamDiBit_CountEnable: guard = c.countable; break;
    default: return 0;
    }
    const uint8_t bit = static_cast<uint8_t>(1u << (7 - col));
    if (!(guard & bit))
        return 0;
    uint8_t& target = c.Byte(kind);
    target = value ? (target | bit) : (target & ~bit);
    // The answer does not depend on whether the bit differed from before. A live value asks for a
    // repaint alone, a setting also reports a changed setting.
    return kind == DamDiBit_Live ? DamDiSet_Repaint : DamDiSet_Repaint | DamDiSet_Setting;
}

int DamDi_BitImage(int card, int col)
{
    if (!Card(card) || col < 0 || col > 7)
        return DamDi_NoImage;
    const _damDiCard& c = DiModelStore().cards[card];
    const int b = 7 - col;
    const bool reversible = c.reversible >> b & 1, inverted = c.reverse >> b & 1;
    const bool countable = c.countable >> b & 1, counting = c.countEnable >> b & 1;
    if (!reversible && !countable)
        return DamDi_NoImage;
    if (!countable)
        return inverted ? 1 : 0;
    if (!reversible)
        return counting ? 3 : 2;
    // Images 0 and 1 are for reversible inputs, 2 and 3 for countable ones, 4 to 7 for inputs that
    // are both. Inverted and counting gives 4 + 1 + 2 = 7.
    return 4 + (inverted ? 1 : 0) + (counting ? 2 : 0);
}

void DamDiParam_Encode(const _damDiParam& p, uint8_t out[DamDiParam_Bytes])
{
    out[0] = p.reverse;
    out[1] = p.countEnable;
    out[2] = 0xFF;
    out[3] = 0xFF;
}

_damDiParam DamDiParam_Decode(const uint8_t in[DamDiParam_Bytes])
{
    // The last two bytes are fixed filler on encoding and are not checked here.
    _damDiParam p;
    p.reverse = in[0];
    p.countEnable = in[1];
    return p;
}
