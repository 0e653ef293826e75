/*
 * Turns the raw bytes of a data-log file into numbers and text, mostly through constant tables
 * indexed by the codes in the file's header. A value is decoded in two steps: a reader widens it
 * to 32 raw bits and returns its size, then SdFile_ValueAsDouble or SdFile_ValueText interprets
 * those bits, which needs the same value type again. The shorter SdFile_FormatStamp takes its
 * stamp kind from g_SdState; everything else works on its arguments alone.
 */
#include "sdlog/file/SdFile.h"

#include <cstring>

#include "sdlog/file/SdFileState.h"

// The head size counts every descriptor slot, used or not: 17 + 6 * 50 = 317 bytes for versions 0
// and 1, and 17 + 6 * 16 = 113 for version 2.
const SdFileVersion SdFile_VersionTable[3] = {
    {0, 50, SdFile_FixedHeadSize + 6 * 50},
    {1, 50, SdFile_FixedHeadSize + 6 * 50},
    {2, 16, SdFile_FixedHeadSize + 6 * 16},
};

const SdFileVersion* SdFile_FindVersion(int version)
{
    for (const SdFileVersion& v : SdFile_VersionTable)
        if (v.version == version)
            return &v;
    return nullptr;
}

int SdFile_StampSize(int stampKind)
{
    static const int sizes[SdStamp_Count] = {0, 6, 8};
    return stampKind >= 0 && stampKind < SdStamp_Count ? sizes[stampKind] : 0;
}

const char* SdFile_StampName(int stampKind)
{
    static const char* const names[SdStamp_Count] = {"<None>", "YYMMDD-HHMMSS", "YYMMSS-HHMMSS-ms"};
    return stampKind >= 0 && stampKind < SdStamp_Count ? names[stampKind] : "";
}

uint8_t SdFile_Xor(const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint8_t x = 0;
    for (size_t i = 0; i < length; ++i)
        x ^= p[i];
    return x;
}

int SdFile_BcdByte(uint8_t b)
{
    // 0x25 gives 2 * 10 + 5 = 25. A nibble above 9 is not rejected, so 0xFF gives 15 * 10 + 15 =
    // 165, which still fits a byte.
    return (b >> 4) * 10 + (b & 0x0F);
}

int SdFile_BcdWord(uint16_t w)
{
    return ((w >> 12) & 0x0F) * 1000 + ((w >> 8) & 0x0F) * 100 + ((w >> 4) & 0x0F) * 10 + (w & 0x0F);
}

// The decoded numbers replace the BCD bytes, so the same buffer must not be passed twice: 0x25
// becomes 25, stored as 0x19, and a second call would turn that into 19.
int SdFile_FormatStamp(wxString& text, uint8_t* s, int stampKind)
{
    if (stampKind == SdStamp_Date || stampKind == SdStamp_DateMs) {
        for (int i = 0; i < 6; ++i)
            s[i] = static_cast<uint8_t>(SdFile_BcdByte(s[i]));
    }
    int ms = 0;
    if (stampKind == SdStamp_DateMs) {
        // The decoded value goes back into the word, little-endian.
        ms = SdFile_BcdWord(static_cast<uint16_t>(s[6] | (s[7] << 8)));
        // The largest decoded word, from 0xFFFF, is 16665, so two bytes hold every result without
        // loss.
        s[6] = static_cast<uint8_t>(ms & 0xFF);
        s[7] = static_cast<uint8_t>(ms >> 8);
    }
    // The decoded bytes may exceed 99 (nibbles above 9): print the full number.
    switch (stampKind) {
    case SdStamp_Date:
        text += wxString::Format("20%.2d-%.2d-%.2d %.2d:%.2d:%.2d\n", int(s[0]), int(s[1]), int(s[2]),
                                 int(s[3]), int(s[4]), int(s[5]));
        break;
    case SdStamp_DateMs:
        text += wxString::Format("20%.2d-%.2d-%.2d %.2d:%.2d:%.2d %.4d ms\n", int(s[0]), int(s[1]),
                                 int(s[2]), int(s[3]), int(s[4]), int(s[5]), ms);
        break;
    default:
        text += "\n";
        break;
    }
    // The size lets a caller step from the stamp to the first value of the record; it is 0 when
    // there is no stamp.
    return SdFile_StampSize(stampKind);
}

int SdFile_FormatStamp(wxString& text, uint8_t* stamp)
{
    return SdFile_FormatStamp(text, stamp, g_SdState.g_SdHead.stampKind);
}

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int ReadUint8(const uint8_t* p, uint32_t* out) { *out = p[0]; return 1; }
// The chain of casts extends the sign: byte 0xFE becomes -2 and is stored as 0xFFFFFFFE, so later
// code recovers it with one cast to int32_t.
int ReadInt8(const uint8_t* p, uint32_t* out)
{
    *out = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[0])));
    return 1;
}
int ReadUint16(const uint8_t* p, uint32_t* out) { *out = Le16(p); return 2; }
int ReadInt16(const uint8_t* p, uint32_t* out)
{
    *out = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(Le16(p))));
    return 2;
}
int Read32(const uint8_t* p, uint32_t* out) { *out = Le32(p); return 4; }

float BitsToFloat(uint32_t bits)
{
    // Copying the bytes keeps the bit pattern, which a numeric cast would not: 0x3F800000 becomes
    // 1.0.
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

// The position is the value type code and the lookup has no range check, so the order must follow
// the codes. The last three types share Read32 because they differ only in how the bits are
// interpreted later.
const SdFile_ValueReader SdFile_ValueReaders[DlogVal_Count] = {
    ReadUint8, ReadInt8, ReadUint16, ReadInt16, Read32, Read32, Read32,
};

double SdFile_ValueAsDouble(uint32_t bits, int valType)
{
    switch (valType) {
    case DlogVal_Int8:
    case DlogVal_Int16:
    case DlogVal_Int32:
        return static_cast<double>(static_cast<int32_t>(bits));
    case DlogVal_Float:
        return static_cast<double>(BitsToFloat(bits));
    // The unsigned types end here, and so would an unlisted code. The bits 0xFFFFFFFF give
    // 4294967295 here but -1 as DlogVal_Int32.
    default:
        return static_cast<double>(bits);
    }
}

wxString SdFile_ValueText(uint32_t bits, int valType)
{
    switch (valType) {
    case DlogVal_Int8:
    case DlogVal_Int16:
    case DlogVal_Int32:
        return wxString::Format("%d", static_cast<int>(static_cast<int32_t>(bits)));
    case DlogVal_Float:
        return wxString::Format("%g", static_cast<double>(BitsToFloat(bits)));
    default:
        return wxString::Format("%u", static_cast<unsigned>(bits));
    }
}

const char* const SdFile_AddrFormats[DlogMem_Count][DlogVal_Count] = {
    {"IB%d", "IB%d", "IW%d", "IW%d", "ID%d", "ID%d", "ID%d"},
    {"QB%d", "QB%d", "QW%d", "QW%d", "QD%d", "QD%d", "QD%d"},
    {"MB%d", "MB%d", "MW%d", "MW%d", "MD%d", "MD%d", "MD%d"},
    {"VB%d", "VB%d", "VW%d", "VW%d", "VD%d", "VD%d", "VD%d"},
    {"err", "err", "AIW%d", "AIW%d", "err", "err", "err"},
    {"err", "err", "AQW%d", "AQW%d", "err", "err", "err"},
    {"err", "err", "TIM%d", "TIM%d", "err", "err", "err"},
    {"err", "err", "CNT%d", "CNT%d", "err", "err", "err"},
};

const int SdFile_AddrSteps[DlogMem_Count][DlogVal_Count] = {
    {1, 1, 2, 2, 4, 4, 4},
    {1, 1, 2, 2, 4, 4, 4},
    {1, 1, 2, 2, 4, 4, 4},
    {1, 1, 2, 2, 4, 4, 4},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
};

wxString SdFile_AddrLabel(const _SdColDef& col, int element)
{
    // Both codes index the tables below, so this test has to come first.
    if (!DlogCmdDef_IsKnown(col))
        return "err";
    const char* format = SdFile_AddrFormats[col.memType][col.valType];
    const char* number = std::strstr(format, "%d");
    if (!number)
        return format;
    // For a 16-bit column in the "VW%d" row with start 100, element 3 lies at 100 + 3 * 2 = 106
    // and is labelled "VW106".
    const int address = int(col.start) + element * SdFile_AddrSteps[col.memType][col.valType];
    // Only the text before "%d" is copied, so a format with text after the number would lose it.
    return wxString(format, number - format) + wxString::Format("%d", address);
}
