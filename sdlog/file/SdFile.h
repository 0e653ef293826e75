// The SD data-log file a controller writes: its header, column descriptors and
// records, the decoding of time stamps and values, and the default value names
// and address labels of the logged elements.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <wx/string.h>

#include "comm/datalog/DlogCmdDef.h"

static_assert(std::endian::native == std::endian::little,
              "the header is read as stored: a little-endian host is needed");

using _SdColDef = dlogCmdDef;

enum : int {
    SdFile_MaxColumns = 50,     // the most any version holds
    SdFile_FixedHeadSize = 17,  // bytes before the descriptor slots
    SdFile_MaxHeadSize = 317,
    SdFile_MagicTested = 6      // only "Dolma." is compared
};

#pragma pack(push, 1)
struct _SdFileHead {
    char magic[10];        // "Dolma.Dlog"
    uint8_t version;       // 0, 1 or 2
    uint8_t colDefSize;    // 6
    uint8_t colCount;      // used descriptors
    uint8_t colXor;        // XOR of the used descriptors' bytes
    uint8_t stampKind;     // SdStamp_*
    uint16_t period;       // sample period in ms
    _SdColDef cols[SdFile_MaxColumns];
};
#pragma pack(pop)
static_assert(sizeof(_SdFileHead) == SdFile_MaxHeadSize, "the header record is 317 bytes");

// One row of the version table.
struct SdFileVersion {
    int version;
    int maxColumns;
    int headSize;
};
// The versions, in order; SdFile_FindVersion gives the row of a version or null.
extern const SdFileVersion SdFile_VersionTable[3];
const SdFileVersion* SdFile_FindVersion(int version);

// Results of the header check. 1 to 8 in the order the tests run; 9 to 11 refuse
// what the tables cannot decode. Only Ok and PartialRecord let the file be used.
enum SdCheckCode : int {
    SdCheck_Ok = 0,
    SdCheck_TooShort = 1,            // the start cannot be read
    SdCheck_NotDataLog = 2,          // no "Dolma." magic
    SdCheck_UnknownVersion = 3,
    SdCheck_TooManyColumns = 4,
    SdCheck_BadDescriptorSize = 5,
    SdCheck_HeadIncomplete = 6,
    SdCheck_BadCheckByte = 7,
    SdCheck_PartialRecord = 8,       // last record incomplete; the file is used
    SdCheck_UnknownCode = 9,         // memory type, value type or stamp kind without a row
    SdCheck_EmptyRecord = 10,        // record size 0
    SdCheck_TooManyRecords = 11      // more records than a signed 32-bit count holds
};
inline bool SdCheck_IsUsable(int code) { return code == SdCheck_Ok || code == SdCheck_PartialRecord; }

// Time stamp kinds.
enum : int { SdStamp_None = 0, SdStamp_Date = 1, SdStamp_DateMs = 2, SdStamp_Count = 3 };
// Stamp bytes of a kind: 0, 6, 8; 0 for a kind without a row.
int SdFile_StampSize(int stampKind);
// "<None>", "YYMMDD-HHMMSS", "YYMMSS-HHMMSS-ms"; "" for a kind without a row.
const char* SdFile_StampName(int stampKind);

// XOR of `length` bytes, start value 0.
uint8_t SdFile_Xor(const void* bytes, size_t length);
// Packed BCD to integer; digits above 9 are summed as they are.
int SdFile_BcdByte(uint8_t byte);
int SdFile_BcdWord(uint16_t word);

// Appends the stamp text of one record ("20YY-MM-DD hh:mm:ss", with " nnnn ms"
// for kind 2, then a line feed; only the line feed for kind 0) and returns the
// stamp size of `stampKind`. Decodes the BCD fields in place.
int SdFile_FormatStamp(wxString& text, uint8_t* stamp, int stampKind);
// The same for the stamp kind of the opened file's header.
int SdFile_FormatStamp(wxString& text, uint8_t* stamp);

// Readers indexed by value type: store one value as 32 bits (zero- or sign-
// extended, a float's bits as stored) and return its size in bytes.
using SdFile_ValueReader = int (*)(const uint8_t* value, uint32_t* out);
extern const SdFile_ValueReader SdFile_ValueReaders[DlogVal_Count];

// A read value as the double an expression receives: signed types signed, the
// unsigned types unsigned, a float widened.
double SdFile_ValueAsDouble(uint32_t bits, int valType);
// A read value as the record list prints it: "%d", "%u" or "%g".
wxString SdFile_ValueText(uint32_t bits, int valType);

// Address label formats by memory type and value type ("err" has no number),
// and the address step of an element.
extern const char* const SdFile_AddrFormats[DlogMem_Count][DlogVal_Count];
extern const int SdFile_AddrSteps[DlogMem_Count][DlogVal_Count];
// The label of element `element` of a column; "err" where the table has no form
// or a code has no row.
wxString SdFile_AddrLabel(const _SdColDef& col, int element);
