/*
 * Converts the password, output freeze and retentive range blocks between controller bytes and
 * page values, and works out the limits for a range row. The functions take bare pointers and
 * check no length, so the caller must supply a whole block. Reading a password works on a local
 * copy of its area, which leaves the block as it was.
 */
#include "config/controller/ProtectBlocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comm/modbus/ParamPassword.h"
#include "support/text/Cp936.h"

PasswordValues PasswordBlock_Read(const uint8_t* block)
{
    PasswordValues v;
    v.level = block[0];
    if (v.level == 0)
        return v;
    uint8_t area[ParamPassword_AreaBytes];
    std::memcpy(area, block + 1, sizeof area);
    if (area[ParamPassword_AreaBytes - 1] != 0)
        SecretProtect_PwdUnscramble(area, sizeof area);
    // Set after the unscrambling, which covers the last byte too, so the area ends in zero in both
    // forms.
    area[ParamPassword_AreaBytes - 1] = 0;
    const size_t length = strnlen(reinterpret_cast<const char*>(area), ParamPassword_TextBytes);
    if (!Cp936_Decode(reinterpret_cast<const char*>(area), length, v.password))
        v.password.clear();
    std::memset(area, 0, sizeof area);
    return v;
}

bool PasswordBlock_Write(int level, const wxString& password, uint8_t* block)
{
    std::string bytes;
    if (!Cp936_Encode(password, bytes))
        return false;
    // Zeroed first, so a short password is padded before scrambling: 3 bytes of text leave 6 zeros
    // in the 9-byte area.
    uint8_t area[ParamPassword_AreaBytes] = {};
    const size_t length = Cp936_CutLength(bytes.data(), bytes.size(), ParamPassword_TextBytes);
    std::memcpy(area, bytes.data(), length);
    std::fill(bytes.begin(), bytes.end(), '\0');
    SecretProtect_PwdScramble(area, sizeof area);
    block[0] = static_cast<uint8_t>(level);
    std::memcpy(block + 1, area, sizeof area);
    return true;
}

OutFreezeValues OutFreeze_Read(const uint8_t* block)
{
    OutFreezeValues v;
    v.enabled = block[0] == 1;
    // Box 10 is in byte 1 + 10 / 8 = 2, at bit 7 - 2 = 5.
    for (int c = 0; c < OutFreezeOutputs; ++c)
        v.boxes[c] = (block[1 + c / 8] >> (7 - c % 8)) & 1;
    return v;
}

void OutFreeze_Write(const OutFreezeValues& values, uint8_t* block)
{
    std::memset(block, 0, OutFreezeBytes);
    block[0] = values.enabled ? 1 : 0;
    // Boxes ticked while the freeze is off are not stored, so the next read shows them clear.
    if (!values.enabled)
        return;
    for (int c = 0; c < OutFreezeOutputs; ++c)
        if (values.boxes[c])
            block[1 + c / 8] |= static_cast<uint8_t>(1u << (7 - c % 8));
}

RetentiveRows RetentiveRows_Read(const uint8_t* block)
{
    RetentiveRows rows;
    for (int r = 0; r < Retentive_EntryCount; ++r)
        rows[r] = RetentiveEntry_Read(block + r * Retentive_EntryBytes);
    return rows;
}

void RetentiveRows_Write(const RetentiveRows& rows, uint8_t* block)
{
    for (int r = 0; r < Retentive_EntryCount; ++r)
        RetentiveEntry_Write(block + r * Retentive_EntryBytes, rows[r]);
}

const RetentiveRows& RetentiveDefaultRows()
{
    static const RetentiveRows rows = [] {
        RetentiveRows r{};
        r[0] = {RetentiveType::MB, 20, 12};
        r[1] = {RetentiveType::VB, 156, 100};
        return r;
    }();
    return rows;
}

int RetentiveRow_QuantityMax(const AreaLimitRow& limits, int offset)
{
    const int unit = std::max(1, limits.unit);
    // Rounds the offset up to whole units: with a count of 100, a unit of 4 and an offset of 10,
    // (10 + 3) / 4 = 3 units are gone and 97 remain. The unit is held to at least 1 so the
    // division cannot be by zero.
    return std::max(0, limits.count - (std::max(0, offset) + unit - 1) / unit);
}

int RetentiveRow_OffsetMax(const AreaLimitRow& limits)
{
    return std::max(0, limits.lastStart);
}
