/*
 * Puts a 14-byte head before page data and checks it on the way back. Both directions spell out
 * field order and widths by hand, so they must change together.
 */
#include "config/doc/catalogue/PageClip.h"

#include <cstring>

namespace {

const char kPageClipMagic[4] = {'K', 'v', 'P', 'g'};

uint32_t Get(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

void AppendLE(std::string& s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
}

} // namespace

std::string PageClip_Pack(uint32_t kind, uint16_t version, const std::string& data)
{
    std::string out(kPageClipMagic, 4);
    AppendLE(out, kind, 4);
    AppendLE(out, version, 2);
    AppendLE(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

bool PageClip_Unpack(const std::string& record, uint32_t kind, uint16_t version, size_t length, std::string& data)
{
    // The size test runs first, so the field reads below stay inside even an empty or cut-off
    // record.
    if (record.size() < PageClip_HeadBytes || std::memcmp(record.data(), kPageClipMagic, 4) != 0)
        return false;
    // With length 6 a 20-byte record passes; 19 or 21 bytes fail and leave data unchanged.
    if (Get(record, 4, 4) != kind || Get(record, 8, 2) != version || Get(record, 10, 4) != length ||
        record.size() != PageClip_HeadBytes + length)
        return false;
    data = record.substr(PageClip_HeadBytes);
    return true;
}
