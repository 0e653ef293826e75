/*
 * Turns the parameter image into file bytes and back. Writing fills one shared header buffer and
 * appends the whole image; reading checks the header first, then uses its version to choose which
 * stretches of the image the file holds. The regions lie in the file back to back in list order,
 * while their image offsets stay fixed across versions.
 */
#include "config/doc/CfgFile.h"

#include <algorithm>
#include <cstring>

#include "config/doc/image/DevParam.h"
#include "config/doc/model/TextFields.h"
#include "support/bytes/ByteIO.h"
#include "support/text/Cp936.h"

const char* const CfgHeader_Signature = "Kave300 config file version 2";

namespace {

CfgHeader g_header = {};

int32_t GetSigned32(const uint8_t* p)
{
    return static_cast<int32_t>(Get32LE(p));
}

} // namespace

CfgHeader& CfgHeader_Buffer()
{
    return g_header;
}

void CfgHeader_Fill(const wxString& plcType)
{
    uint8_t* h = g_header.bytes;
    Put32LE(h, CfgHeader_Format);
    Put32LE(h + 4, CfgHeader_Version);
    // Clears the signature field with its terminator. The reserved bytes 38 to 47 are not touched
    // and keep what the buffer held before.
    std::memset(h + 8, 0, 30);
    std::memcpy(h + 8, CfgHeader_Signature, std::strlen(CfgHeader_Signature));
    StrToCharArray(reinterpret_cast<char*>(h + CfgHeader_TypeAt), plcType, CfgHeader_TypeBytes);
}

CfgHeaderCheck CfgHeader_Read(const uint8_t* h, size_t available)
{
    if (available < CfgHeader_Bytes || GetSigned32(h) != CfgHeader_Format)
        return CfgHeaderCheck::Mismatch;
    // Compared as unsigned, so a negative version counts as too new: -1 becomes 0xFFFFFFFF, which
    // is above 9.
    if (static_cast<uint32_t>(GetSigned32(h + 4)) > static_cast<uint32_t>(CfgHeader_Version))
        return CfgHeaderCheck::TooNew;
    const char* sig = reinterpret_cast<const char*>(h + 8);
    // The signature has 29 characters, so the thirtieth byte must be zero for the length to match.
    if (strnlen(sig, 30) != std::strlen(CfgHeader_Signature) || std::memcmp(sig, CfgHeader_Signature, 29) != 0)
        return CfgHeaderCheck::Mismatch;
    return CfgHeaderCheck::Ok;
}

int32_t CfgHeader_VersionOf(const uint8_t* h)
{
    return GetSigned32(h + 4);
}

wxString CfgHeader_TypeOf(const uint8_t* h)
{
    const char* t = reinterpret_cast<const char*>(h + CfgHeader_TypeAt);
    // A type that fills all 40 bytes has no terminator, hence the bounded length.
    const std::string bytes(t, strnlen(t, CfgHeader_TypeBytes));
    wxString out;
    if (!Cp936_Decode(bytes, out))
        out = wxString(bytes.c_str(), wxConvISO8859_1);
    return out;
}

// At version 9 the regions cover the image without gaps, 48,704 bytes in all, which is why
// CfgFile_Write can append it whole. Below version 2 only 160 bytes at 0x2844 remain.
std::vector<CfgRegion> CfgFile_Regions(int32_t v)
{
    const bool v2 = v >= 2;
    std::vector<CfgRegion> r;
    auto add = [&r](size_t offset, size_t bytes) {
        if (bytes)
            r.push_back({offset, bytes});
    };
    add(0x0000, v2 ? 142 : 0);
    add(0x008E, v2 ? 272 : 0);
    add(0x019E, v >= 8 ? 1536 : v2 ? 216 : 0);
    add(0x079E, v >= 3 ? 8256 : v == 2 ? 1088 : 0);
    add(0x27DE, v2 ? 54 : 0);
    add(0x2814, v2 ? 48 : 0);
    add(0x2844, v >= 7 ? 640 : v == 6 ? 320 : 160);
    add(0x2AC4, v2 ? 556 : 0);
    add(0x2CF0, v2 ? 1664 : 0);
    add(0x3370, v2 ? 156 : 0);
    add(0x340C, v >= 5 ? 2612 : 0);
    add(0x3E40, v >= 9 ? 32768 : 0);
    return r;
}

std::string CfgFile_Write(const wxString& plcType, const uint8_t* image)
{
    CfgHeader_Fill(plcType);
    std::string out(reinterpret_cast<const char*>(g_header.bytes), CfgHeader_Bytes);
    out.append(reinterpret_cast<const char*>(image), DevParam_ImageBytes);
    return out;
}

// The header must have passed CfgHeader_Read, as the version is read without a size check. Image
// bytes outside the copied regions stay as they were.
size_t CfgFile_ReadRegions(const std::string& file, uint8_t* image)
{
    size_t at = CfgHeader_Bytes;
    size_t missing = 0;
    for (const CfgRegion& r : CfgFile_Regions(CfgHeader_VersionOf(reinterpret_cast<const uint8_t*>(file.data())))) {
        const size_t have = at < file.size() ? std::min(r.bytes, file.size() - at) : 0;
        if (have)
            std::memcpy(image + r.offset, file.data() + at, have);
        missing += r.bytes - have;
        // Advances by the full size even after a partial copy, so the regions behind it count as
        // missing too.
        at += r.bytes;
    }
    return missing;
}
