/*
 * Copies blocks between the controller parameter record and a device parameter image, and frames
 * the record as the head of the parameter image. Building keeps a fixed order: the device blocks
 * come in, the retentive segments are recomputed, and only then is the XOR taken, since it has to
 * cover the final record. A null device stands for the installed image. The functions at the end
 * apply the copying and preparing steps to the open document's record or model.
 */
#include "ladder/compiler/ParamHead.h"

#include <cstring>

#include "ladder/codegen/CompileResult.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProjectRecords.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/bytes/ByteIO.h"

int compile_GetInfoBytes(int)
{
    return static_cast<int>(ParamHead_Bytes);
}

namespace {

IDevParamImage& Device(IDevParamImage* device)
{
    return device ? *device : DevParamImage();
}

} // namespace

// The record must have room for 170 bytes. The retentive block is contiguous in the device image
// but split in the record, with the entries at 20 and the segments at 100.
void ParamHead_FillFromDevice(uint8_t* record, IDevParamImage* device)
{
    IDevParamImage& d = Device(device);
    std::memcpy(record + ParamRecOfs::InFilter, d.GetInFilter(), DevParam_InFilterBytes);
    // The 17 bytes end at 58 + 17 = 75, where the password starts; an 18th would land in the
    // password field.
    std::memcpy(record + ParamRecOfs::OutFreeze, d.GetOutFreeze(), ParamRec_OutFreezeBytes);
    std::memcpy(record + ParamRecOfs::Pwd, d.GetPwd(), DevParam_PwdBytes);
    std::memcpy(record + ParamRecOfs::Mcu, d.GetMcu(), DevParam_McuBytes);
    const uint8_t* ret = d.GetRetentive();
    std::memcpy(record + ParamRecOfs::Entries, ret, ParamRec_EntryBytes);
    std::memcpy(record + ParamRecOfs::Segments, ret + ParamRec_EntryBytes, ParamRec_SegmentBytes);
    record[ParamRecOfs::Marker] = ParamRec_MarkerValue;
}

void ParamHead_CopyToDevice(const uint8_t* record, IDevParamImage* device)
{
    IDevParamImage& d = Device(device);
    d.SetInFilter(record + ParamRecOfs::InFilter, DevParam_InFilterBytes);
    d.SetOutFreeze(record + ParamRecOfs::OutFreeze, ParamRec_OutFreezeBytes);
    d.SetPwd(record + ParamRecOfs::Pwd, DevParam_PwdBytes);
    uint8_t block[DevParam_RetentiveBytes];
    std::memcpy(block, record + ParamRecOfs::Entries, ParamRec_EntryBytes);
    std::memcpy(block + ParamRec_EntryBytes, record + ParamRecOfs::Segments, ParamRec_SegmentBytes);
    d.SetRetentive(block, sizeof block);
}

// The record's entries are overwritten with the device's, so a change made in the record alone is
// lost. On false the device image is untouched and the record holds the segments copied from it,
// not new ones.
bool ParamHead_Prepare(uint8_t* record, int model, wxString* log, IDevParamImage* device)
{
    ParamHead_FillFromDevice(record, device);
    uint8_t block[Retentive_BlockBytes] = {};
    std::memcpy(block, record + ParamRecOfs::Entries, ParamRec_EntryBytes);
    if (!compile_RetentiveRangesFor(model, block, log))
        return false;
    std::memcpy(record + ParamRecOfs::Segments, block + Retentive_ClearOffset, ParamRec_SegmentBytes);
    Device(device).SetRetentive(block, sizeof block);
    return true;
}

uint8_t ParamHead_Xor(const uint8_t* record)
{
    uint8_t x = 0;
    for (size_t i = 0; i < ParamHead_RecordBytes; ++i)
        x ^= record[i];
    return x;
}

int ParamHead_Build(uint8_t* record, int model, bool padToModel, std::vector<unsigned char>& image,
                    uint32_t& headSize, wxString* log, IDevParamImage* device)
{
    headSize = 0;
    image.clear();
    // Without a valid model there is no head to make; that counts as success with an empty image.
    if (model < 0 || model >= PlcModule_IdNotSet())
        return 0;
    headSize = ParamHead_Bytes;
    Put32LE(record + ParamRecOfs::FirstWord, ParamRec_FirstWordValue);
    record[ParamRecOfs::Marker] = ParamRec_MarkerValue;
    if (!ParamHead_Prepare(record, model, log, device))
        return Compile_Failed;
    const uint8_t x = ParamHead_Xor(record);
    image.push_back(0x5A);
    image.push_back(0xAA);
    image.insert(image.end(), record, record + ParamHead_RecordBytes);
    image.push_back(x);
    image.push_back(0xA5);
    if (padToModel) {
        const int headBytes = PlcModule_PrgHeadBytes(model);
        if (headBytes > ParamHead_MaxImageBytes) {
            if (log)
                *log += wxString::Format("ParamLen %d too large\r\n", headBytes);
            image.clear();
            return Compile_Failed;
        }
        // 176 is the 174-byte head plus the two closing bytes repeated below. A program-head size
        // of 256 gives 80 zeros and 174 + 80 + 2 = 256 bytes; a size under 176 gives no zeros and
        // 176 bytes.
        const int pad = headBytes - 176;
        if (pad > 0)
            image.insert(image.end(), static_cast<size_t>(pad), 0);
        image.push_back(x);
        image.push_back(0xA5);
    }
    return 0;
}

namespace {

CLadderDoc* OpenDoc()
{
    return CompileHost().OpenDocument();
}

} // namespace

void compile_FillDevParamHead()
{
    if (CLadderDoc* doc = OpenDoc())
        ParamHead_FillFromDevice(doc->PlcParam().bytes.data());
}

void compile_CopyDevParamHead()
{
    if (CLadderDoc* doc = OpenDoc())
        ParamHead_CopyToDevice(doc->PlcParam().bytes.data());
}

// Works on the caller's record with the installed device image and builds no image bytes. Without
// an open document the not-set model id is passed on.
bool compile_MakeProgramHead(PlcParamRec& record, wxString* log)
{
    CLadderDoc* doc = OpenDoc();
    const int model = doc ? static_cast<int>(doc->GetPlcType()) : PlcModule_IdNotSet();
    return ParamHead_Prepare(record.bytes.data(), model, log);
}
