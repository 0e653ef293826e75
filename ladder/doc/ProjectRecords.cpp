/*
 * Reads and writes the fields of the two fixed project records directly in their stored bytes, so
 * there is no separate packing step. Multi-byte values go through the little-endian helpers, which
 * keeps the layout independent of the machine.
 */
#include "ladder/doc/ProjectRecords.h"

#include <algorithm>

#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/bytes/ByteIO.h"

uint32_t ProjectHeaderRec::Version() const { return Get32LE(Field(OffVersion)); }
void ProjectHeaderRec::SetVersion(uint32_t v) { Put32LE(Field(OffVersion), v); }
uint32_t ProjectHeaderRec::SavedTime() const { return Get32LE(Field(OffSavedTime)); }
void ProjectHeaderRec::SetSavedTime(uint32_t t) { Put32LE(Field(OffSavedTime), t); }
uint32_t ProjectHeaderRec::CreatedTime() const { return Get32LE(Field(OffCreatedTime)); }
void ProjectHeaderRec::SetCreatedTime(uint32_t t) { Put32LE(Field(OffCreatedTime), t); }
uint16_t ProjectHeaderRec::PlcType() const { return Get16LE(Field(OffPlcType)); }
void ProjectHeaderRec::SetPlcType(uint16_t type) { Put16LE(Field(OffPlcType), type); }
uint32_t ProjectHeaderRec::Format() const { return Get32LE(Field(OffFormat)); }
void ProjectHeaderRec::SetFormat(uint32_t word) { Put32LE(Field(OffFormat), word); }

// The fill runs from the saved time up to the format word, which clears the texts and password
// too. The version and format words lie outside that range and are set explicitly; the model and
// created time must be written after the fill.
void ProjectHeaderRec::Reset(uint32_t now)
{
    std::fill(bytes.begin() + OffSavedTime, bytes.begin() + OffFormat, uint8_t{0});
    SetFormat(FormatWord);
    SetVersion(CurrentVersion);
    SetPlcType(PlcModule_IdNotSet());
    SetCreatedTime(now);
}

uint32_t PlcParamRec::Version() const { return Get32LE(bytes.data() + OffVersion); }
void PlcParamRec::SetVersion(uint32_t v) { Put32LE(bytes.data() + OffVersion, v); }

void PlcParamRec::SetRetentive(int i, uint8_t kind, uint16_t start, uint16_t length)
{
    if (i < 0 || i >= 6)
        return;
    // Entries are packed five bytes apart without padding: entry 1 begins at 20 + 5 = 25, with its
    // start at 26 and its length at 28. Entry 5 ends at byte 49, just before the next field, which
    // is why larger indexes are ignored.
    uint8_t* p = bytes.data() + OffRetentive1 + 5 * i;
    p[0] = kind;
    Put16LE(p + 1, start);
    Put16LE(p + 3, length);
}

const PlcParamRec& DefaultPlcParam()
{
    // Built once on first use and shared afterwards; callers get a const reference and copy it to
    // make changes.
    static const PlcParamRec record = [] {
        PlcParamRec r;
        r.SetVersion(PlcParamRec::CurrentVersion);
        static const uint8_t settings[16] = {0, 0, 3, 0, 1, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0};
        std::copy(std::begin(settings), std::end(settings), r.bytes.begin() + PlcParamRec::OffSettings);
        r.SetRetentive(0, 0, 156, 100);
        r.SetRetentive(1, 3, 20, 12);
        return r;
    }();
    return record;
}
