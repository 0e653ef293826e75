/*
 * Keeps command groups of varying length in one fixed area: a table of 4-byte heads, each holding
 * its group's payload length, then the payloads packed in group order. No offset is stored; a
 * group's place is the sum of the lengths before it, so replacing one group shifts all data behind
 * it. Reads and writes therefore check the lengths first. The device layout carries fewer heads,
 * and the paged transfer maps its offsets onto the head table and the data separately.
 */
#include "config/doc/blocks/McmdArea.h"

#include <cstring>
#include <wx/intl.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "support/host/Host.h"

namespace {

// The length is stored low byte first: bytes 0x34 0x12 give 0x1234, or 4,660.
uint32_t HeadLength(const uint8_t* area, int g)
{
    const uint8_t* h = area + Mcmd_HeadBytes * g;
    return h[McmdHead::Length] | uint32_t(h[McmdHead::Length + 1]) << 8;
}

// Counts every head of the image, also those beyond the model's group count, so a length left in
// one of them still uses up room.
uint32_t SumLengths(const uint8_t* area)
{
    uint32_t sum = 0;
    for (size_t g = 0; g < Mcmd_Heads; ++g)
        sum += HeadLength(area, static_cast<int>(g));
    return sum;
}

// With lengths 10, 0 and 6, group 2 starts at 10 and group 3 at 16; an empty group shares its
// offset with the next.
uint32_t DataOffset(const uint8_t* area, int g)
{
    uint32_t off = 0;
    for (int k = 0; k < g; ++k)
        off += HeadLength(area, k);
    return off;
}

} // namespace

void Comm_Mcmd_Area_layout(McmdLayout& layout)
{
    layout.groups = ModelCount::CmdGroup();
    layout.headSize = static_cast<int>(Mcmd_HeadBytes);
    layout.dataSize = ModelCount::CmdRomSize();
    layout.headBytes = layout.groups * layout.headSize;
}

int32_t Comm_Mcmd_Area_size()
{
    McmdLayout l;
    Comm_Mcmd_Area_layout(l);
    return l.headBytes + l.dataSize;
}

// A g outside the head table, such as -1, leaves nothing out and gives the full sum.
int32_t Comm_Mcmd_Area_used(int g)
{
    const uint8_t* area = DevParam_LiveImage() + DevParam_FindBlock(DevBlk::ComMbmCmd)->offset;
    uint32_t sum = 0;
    for (int k = 0; k < static_cast<int>(Mcmd_Heads); ++k)
        if (k != g)
            sum += HeadLength(area, k);
    return static_cast<int32_t>(sum);
}

bool Mcmd_AreaIsSound(const uint8_t* area)
{
    return SumLengths(area) <= static_cast<uint32_t>(ModelCount::CmdRomSize());
}

bool Comm_Mcmd_Area_read(const uint8_t* area, uint8_t* record, int g)
{
    // Set before the checks, so a refused read still hands back an empty group without an owner.
    static const uint8_t none[Mcmd_HeadBytes] = {Mcmd_NoOwner, 0, 0, 0};
    std::memcpy(record, none, Mcmd_HeadBytes);
    if (g < 0 || g >= ModelCount::CmdGroup() || !Mcmd_AreaIsSound(area))
        return false;
    std::memcpy(record, area + Mcmd_HeadBytes * g, Mcmd_HeadBytes);
    std::memcpy(record + Mcmd_HeadBytes, area + Mcmd_DataOffset + DataOffset(area, g), HeadLength(area, g));
    return true;
}

// The sum already contains the old length, so the subtraction cannot wrap. With 1,000 bytes of
// room, 900 used, and a group growing from 100 to 250, the total is 1,050 and is refused.
bool Comm_Mcmd_Area_fits(const uint8_t* area, int g, uint32_t newLength)
{
    const uint32_t romSize = static_cast<uint32_t>(ModelCount::CmdRomSize());
    const uint32_t total = SumLengths(area) - HeadLength(area, g) + newLength;
    if (total <= romSize)
        return true;
    Host().Message(wxString::Format("error Mcmd_Area no free memory, romSize %d,  New write Bytes %d.",
                                    static_cast<int>(romSize), static_cast<int>(total)),
                   _("Comm_Mcmd_Area_write error"), IHost::StyleOk | IHost::IconWarning);
    return false;
}

bool Comm_Mcmd_Area_write(uint8_t* area, const uint8_t* record, int g)
{
    if (g < 0 || g >= ModelCount::CmdGroup() || !Mcmd_AreaIsSound(area))
        return false;
    const uint32_t used = SumLengths(area);
    const uint32_t oldLen = HeadLength(area, g);
    const uint32_t newLen = record[McmdHead::Length] | uint32_t(record[McmdHead::Length + 1]) << 8;
    const uint32_t total = used - oldLen + newLen;
    if (!Comm_Mcmd_Area_fits(area, g, newLen))
        return false;
    uint8_t* data = area + Mcmd_DataOffset;
    // Both offsets come from the old heads, so they must be taken before the new head is stored.
    const uint32_t off = DataOffset(area, g);
    const uint32_t end = off + oldLen;
    const uint32_t tail = used - end;
    // The tail moves first, or a longer payload would overwrite it; the ranges can overlap, hence
    // memmove. With lengths 10, 20, 30 and group 1 growing to 25, the 30 tail bytes move from 30
    // to 35.
    std::memmove(data + off + newLen, data + end, tail);
    std::memcpy(data + off, record + Mcmd_HeadBytes, newLen);
    std::memcpy(area + Mcmd_HeadBytes * g, record, Mcmd_HeadBytes);
    // Clears what a shorter payload leaves behind the last group.
    std::memset(data + total, 0, Mcmd_DataBytes - total);
    return true;
}

namespace {

// Copies a run of the device layout; `toDevice` picks the direction.
void Translate(uint8_t* area, uint8_t* device, uint32_t d, uint32_t n, bool toDevice)
{
    // With 16 groups the device has 64 head bytes: a run of 10 from offset 60 copies 4 head bytes,
    // then 6 from the start of the image's data.
    const uint32_t heads = Mcmd_HeadBytes * static_cast<uint32_t>(ModelCount::CmdGroup());
    while (n) {
        uint32_t at, run;
        if (d < heads) {
            at = d;
            run = heads - d < n ? heads - d : n;
        } else {
            at = static_cast<uint32_t>(Mcmd_DataOffset) + (d - heads);
            run = n;
        }
        // Offsets past the image area end the copy; the rest of the destination stays untouched.
        if (at >= Mcmd_AreaBytes)
            return;
        if (run > Mcmd_AreaBytes - at)
            run = static_cast<uint32_t>(Mcmd_AreaBytes) - at;
        if (toDevice)
            std::memcpy(device, area + at, run);
        else
            std::memcpy(area + at, device, run);
        device += run;
        d += run;
        n -= run;
    }
}

} // namespace

void Mcmd_ImageToDevice(const uint8_t* area, uint8_t* destination, uint32_t d, uint32_t n)
{
    // The cast is sound because this direction only reads the area.
    Translate(const_cast<uint8_t*>(area), destination, d, n, true);
}

void Mcmd_DeviceToImage(uint8_t* area, const uint8_t* source, uint32_t d, uint32_t n)
{
    Translate(area, const_cast<uint8_t*>(source), d, n, false);
}

bool Mcmd_PagedOp(uint8_t* area, DevParamOpReq& req)
{
    DevPage page;
    if (req.op == DevOp::download_cb || !DevPage_Select(req.flag, static_cast<uint32_t>(Comm_Mcmd_Area_size()), page))
        return false;
    switch (req.op) {
    case DevOp::comRd:
        req.len = 0;
        // A whole page is requested even when the last one is shorter; upload_cb stores only the
        // page's own length.
        req.size = DevPage_Bytes;
        return true;
    case DevOp::comWr:
        Mcmd_ImageToDevice(area, req.buffer, page.offset, page.length);
        req.len = page.length;
        req.size = 1;
        return true;
    case DevOp::upload_cb:
        if (req.len < page.length)
            return false;
        Mcmd_DeviceToImage(area, req.buffer, page.offset, page.length);
        return true;
    default:
        return false;
    }
}
