/*
 * Holds three fixed-size byte buffers per channel position and hands out pointers into them. The
 * storage is allocated and initialised on first use and then kept for the whole run, so the
 * pointers stay valid. Positions out of range give null, while the clearing functions use the
 * buffer they get without testing it.
 */
#include "config/doc/model/ChnWorkAreas.h"

#include <cstring>

#include "config/doc/model/MachineComm.h"

namespace {

struct WorkAreas {
    uint8_t mcmd[Chn_Positions][ChnMcmdBuf_Bytes];
    uint8_t sel[Chn_Positions][ChnSel_Bytes];
    uint8_t aux[Chn_Positions][ChnAux_Bytes];
};

WorkAreas& Work()
{
    static WorkAreas* areas = [] {
        auto* a = new WorkAreas;
        for (int p = 0; p < Chn_Positions; ++p) {
            ChnMcmdBuf_Clear(a->mcmd[p]);
            ChnSel_Init(a->sel[p]);
            ChnAux_Clear(a->aux[p]);
        }
        return a;
    }();
    return *areas;
}

} // namespace

uint8_t* ChnMcmdBuf(int pos)
{
    return pos >= 0 && pos < Chn_Positions ? Work().mcmd[pos] : nullptr;
}

uint8_t* ChnSel(int pos)
{
    return pos >= 0 && pos < Chn_Positions ? Work().sel[pos] : nullptr;
}

uint8_t* ChnAux(int pos)
{
    return pos >= 0 && pos < Chn_Positions ? Work().aux[pos] : nullptr;
}

void ChnMcmdBuf_Clear(uint8_t* buffer)
{
    std::memset(buffer, 0, ChnMcmdBuf_Bytes);
    buffer[McmdHead::Owner] = Mcmd_NoOwner;
}

void ChnSel_Init(uint8_t* record)
{
    std::memset(record, 0, ChnSel_Bytes);
    // Marks bytes 0, 6, 12 and 18 of the 24.
    for (size_t e = 0; e < ChnSel_Bytes; e += 6)
        record[e] = 0xFF;
}

void ChnAux_Clear(uint8_t* record)
{
    std::memset(record, 0, ChnAux_Bytes);
}
