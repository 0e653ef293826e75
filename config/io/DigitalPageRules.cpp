/*
 * Holds the rules of the digital input and output pages apart from their windows. Settings travel
 * between the card tables and the parameter records of an image through the Load and Apply
 * functions, and the ParamComp functions compare two images. For monitoring, the Runs functions
 * group cards and counters into reads, and the reply functions store the values under the card
 * lock and tell whether anything changed. Forcing an output goes from DamDo_ForceOf through a
 * write request to DamDo_OnWriteReply.
 */
#include "config/io/DigitalPageRules.h"

#include <cstring>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/io/DamDebugThread.h"
#include "config/io/DiCards.h"
#include "config/io/DoCards.h"

namespace {

wxString Nibble(unsigned v)
{
    wxString s;
    // Highest bit first, so the text reads like the binary number.
    for (int b = 3; b >= 0; --b)
        s += (v >> b & 1) ? '1' : '0';
    return s;
}

} // namespace

wxString DamDio_ByteText(uint8_t value)
{
    // 0xA5 becomes "1010-0101 (0xA5)".
    return wxString::Format("%s-%s (0x%.2X)", Nibble(value >> 4), Nibble(value & 0x0F), value);
}

void DamDi_LoadRecords(uint8_t* image)
{
    uint8_t record[DamDiParam_Bytes];
    for (int i = 0; i < DamDi_CardCount(); ++i) {
        // A record that cannot be read leaves the card's present settings in place.
        if (!DevParam_ReadParams(image, DevBlk::BaseIODi | static_cast<uint32_t>(i), record))
            continue;
        const _damDiParam p = DamDiParam_Decode(record);
        _damDiCard& c = DamDi_Cards()[i];
        c.reverse = p.reverse;
        c.countEnable = p.countEnable;
    }
}

void DamDi_ApplyRecords(uint8_t* image)
{
    uint8_t record[DamDiParam_Bytes];
    for (int i = 0; i < DamDi_CardCount(); ++i) {
        const _damDiCard& c = DamDi_Cards()[i];
        _damDiParam p;
        p.reverse = c.reverse;
        p.countEnable = c.countEnable;
        DamDiParam_Encode(p, record);
        // Records are written for free cards too, although the comparison below skips those.
        DevParam_WriteParams(image, DevBlk::BaseIODi | static_cast<uint32_t>(i), record);
    }
}

bool DamDi_ParamComp(uint8_t* image, uint8_t* reference)
{
    uint8_t a[DamDiParam_Bytes], b[DamDiParam_Bytes];
    for (int i = 0; i < DamDi_CardCount(); ++i) {
        // Free cards have no input to set, so a difference in their records does not count.
        if (DamDi_IsCardFree(i))
            continue;
        const uint32_t id = DevBlk::BaseIODi | static_cast<uint32_t>(i);
        // A record unreadable in either image counts as a difference. With no cards, or just free
        // ones, the images compare equal.
        if (!DevParam_ReadParams(image, id, a) || !DevParam_ReadParams(reference, id, b) ||
            std::memcmp(a, b, sizeof(a)) != 0)
            return false;
    }
    return true;
}

void DamDo_LoadRecords(uint8_t* image)
{
    uint8_t record[DamDoParam_Bytes];
    // As for the inputs, an unreadable record changes nothing; powerOn is the one setting taken
    // from it.
    for (int i = 0; i < DamDo_CardCount(); ++i)
        if (DevParam_ReadParams(image, DevBlk::BaseIODo | static_cast<uint32_t>(i), record))
            DamDo_Cards()[i].powerOn = DamDoParam_Decode(record).powerOn;
}

void DamDo_ApplyRecords(uint8_t* image)
{
    uint8_t record[DamDoParam_Bytes];
    for (int i = 0; i < DamDo_CardCount(); ++i) {
        _damDoParam p;
        p.powerOn = DamDo_Cards()[i].powerOn;
        DamDoParam_Encode(p, record);
        DevParam_WriteParams(image, DevBlk::BaseIODo | static_cast<uint32_t>(i), record);
    }
}

bool DamDo_ParamComp(uint8_t* image, uint8_t* reference)
{
    uint8_t a[DamDoParam_Bytes], b[DamDoParam_Bytes];
    for (int i = 0; i < DamDo_CardCount(); ++i) {
        if (DamDo_IsCardFree(i))
            continue;
        const uint32_t id = DevBlk::BaseIODo | static_cast<uint32_t>(i);
        if (!DevParam_ReadParams(image, id, a) || !DevParam_ReadParams(reference, id, b) ||
            std::memcmp(a, b, sizeof(a)) != 0)
            return false;
    }
    return true;
}

std::vector<DamRun> DamDi_CardRuns()
{
    // Cards at IB0, IB1 and IB3 give two runs: first 0 with count 2, then first 2 with count 1.
    // Cards of area 0 need no test here, since DamArea_Runs drops them.
    return DamArea_Runs(DamDi_CardCount(), [](int i, uint16_t& area, int64_t& address) {
        area = DamDi_Cards()[i].area;
        address = DamDi_Cards()[i].byteAddress;
        return true;
    });
}

std::vector<DamRun> DamDi_CntRuns()
{
    // A gap in the countable inputs breaks the number sequence and starts a new run; the run's
    // first is an index into the counter table, not a counter number.
    return DamArea_Runs(DamDi_CntCount(), [](int i, uint16_t& area, int64_t& address) {
        area = DamDi_Cnts()[i].area;
        address = DamDi_Cnts()[i].number;
        return true;
    });
}

std::vector<DamRun> DamDo_CardRuns()
{
    return DamArea_Runs(DamDo_CardCount(), [](int i, uint16_t& area, int64_t& address) {
        area = DamDo_Cards()[i].area;
        address = DamDo_Cards()[i].address;
        return true;
    });
}

bool DamDi_OnCardBytes(int first, uint16_t count, const uint8_t* data)
{
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    bool changed = false;
    // The count is checked again under the lock, because the table may have been rebuilt with
    // fewer cards since the request was made.
    for (int k = 0; k < count && first + k >= 0 && first + k < DamDi_CardCount(); ++k) {
        _damDiCard& c = DamDi_Cards()[first + k];
        // Bits of absent inputs are masked off, so noise in them neither shows nor triggers a
        // repaint.
        const uint8_t v = data[k] & c.present;
        if (v != c.live) {
            c.live = v;
            changed = true;
        }
    }
    return changed;
}

bool DamDo_OnReadReply(int first, uint16_t count, const uint8_t* data)
{
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    bool changed = false;
    for (int k = 0; k < count && first + k >= 0 && first + k < DamDo_CardCount(); ++k) {
        _damDoCard& c = DamDo_Cards()[first + k];
        const uint8_t v = data[k] & c.present;
        if (v != c.current) {
            c.current = v;
            changed = true;
        }
    }
    return changed;
}

bool DamDi_OnCntValues(int first, uint16_t count, const uint8_t* data)
{
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    bool changed = false;
    for (int k = 0; k < count && first + k >= 0 && first + k < DamDi_CntCount(); ++k) {
        // Four bytes per counter, lowest first: 01 02 00 00 gives 513. The bytes are widened to
        // unsigned before shifting, so a high top byte yields a negative value without signed
        // overflow.
        const uint8_t* p = data + 4 * k;
        const int32_t v = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                               uint32_t(p[3]) << 24);
        _damDiCnt& n = DamDi_Cnts()[first + k];
        if (v != n.live) {
            n.live = v;
            changed = true;
        }
    }
    return changed;
}

void DamDi_ClearLive()
{
    std::lock_guard<std::recursive_mutex> lock(DamDi_CardsLock());
    // Runs over the whole room, so entries beyond the present count are cleared as well.
    for (int i = 0; i < DamDi_CardRoom; ++i)
        DamDi_Cards()[i].live = 0;
    for (int i = 0; i < DamDi_CntRoom; ++i)
        DamDi_Cnts()[i].live = 0;
}

void DamDo_ClearLive()
{
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    for (int i = 0; i < DamDo_CardRoom; ++i)
        DamDo_Cards()[i].current = 0;
}

void DamDi_CntWriteData(int32_t value, uint8_t out[4])
{
    // Shifted as unsigned, the same byte order as the reply: -2 goes out as FE FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool DamDo_ForceOf(int card, int bit, DamDoForce& force)
{
    if (card < 0 || card >= DamDo_CardCount() || bit < 0 || bit > 7)
        return false;
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    const _damDoCard& c = DamDo_Cards()[card];
    const uint16_t area = damArea_ByteToBit(c.area);
    // Bit addresses count eight per byte: byte 3, bit 5 gives 29. The sum is 64 bits wide, so the
    // test against the 16-bit limit sees the true value.
    const int64_t address = int64_t(c.address) * 8 + bit;
    if (!(c.present >> bit & 1) || area == 0 || address > 0xFFFF)
        return false;
    force.area = area;
    force.address = static_cast<uint16_t>(address);
    // A force toggles: it asks for the opposite of the state last stored in current.
    force.value = (c.current >> bit & 1) ? 0 : 1;
    return true;
}

bool DamDo_MakeWriteReq(DamRequest& request, int card, int bit, void* owner)
{
    DamDoForce force;
    // On failure the request is left untouched, so the caller must not send it.
    if (!DamDo_ForceOf(card, bit, force))
        return false;
    request.read = 0;
    request.area = force.area;
    request.address = force.address;
    request.count = 1;
    request.value = force.value;
    request.first = card;
    request.owner = owner;
    // The handler captures card and force by value, so it applies what was sent even if current
    // changes before the reply arrives.
    request.onReply = [card, force](DamRequest&, const uint8_t*) { DamDo_OnWriteReply(card, force); };
    return true;
}

void DamDo_OnWriteReply(int card, const DamDoForce& force)
{
    std::lock_guard<std::recursive_mutex> lock(DamDo_CardsLock());
    if (card < 0 || card >= DamDo_CardCount())
        return;
    _damDoCard& c = DamDo_Cards()[card];
    // The address is byte * 8 + bit, so the remainder gives the bit back: 29 % 8 = 5.
    const uint8_t bit = static_cast<uint8_t>(1u << (force.address % 8));
    // Storing the written value at once shows the new state, and lets the next force toggle from
    // it, before another read reply comes in.
    c.current = (force.value & 1) ? (c.current | bit) : (c.current & ~bit);
}
