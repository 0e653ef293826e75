/*
 * Builds .image files for a controller from blocks in memory and writes them as package
 * containers. The two entry points check their blocks, fill a record and pass it on; the output
 * path is derived from it, and the sections are then laid into the process-wide store. The payload
 * is built from that store, so the sections must be in it before Image_WriteFile runs. The record
 * and the header only borrow the block pointers, so the caller's memory must stay valid until the
 * image is written.
 */
#include "support/firmware/FirmwareImage.h"

#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/file/StoredPath.h"
#include "support/firmware/PackKind.h"
#include "support/firmware/PackPath.h"
#include "support/firmware/PackSummary.h"
#include "support/pack/Datz.h"

namespace {

constexpr char kTypePlc[] = "image_Plc";
constexpr char kTypeRtu[] = "image_Rtu";

// Slots fill in call order, which becomes the section order of the image. No bound is checked, as
// the callers here add at most two.
void TakeSlot(inDataPack& record, const void* data, uint32_t length, const char* name)
{
    inDataPackSlot& slot = record.slots[record.count++];
    slot.data = data;
    slot.length = length;
    slot.name = name;
}

int Finish(inDataPack& record, wxString* imagePath)
{
    if (!inDataPack_Pack(record))
        return -1;
    if (imagePath)
        *imagePath = record.outPath;
    return 0;
}

bool HasSeparator(const wxString& text)
{
    return text.find_first_of("/\\") != wxString::npos;
}

} // namespace

int inDataPack_PlcImage(const void* prg, uint32_t prgLength, const void* param,
                        uint32_t paramLength, const wxString& outFolder, const wxString& srcPath,
                        wxString* imagePath)
{
    const bool hasPrg = prg || prgLength;
    const bool hasParam = param || paramLength;
    // Refuses a call without a block and a length without a pointer. A pointer with length 0
    // passes this test and becomes a slot of its own.
    if ((!hasPrg && !hasParam) || (!prg && prgLength) || (!param && paramLength))
        return -1;
    inDataPack record;
    record.type = kTypePlc;
    if (hasPrg)
        TakeSlot(record, prg, prgLength, "prg");
    if (hasParam)
        TakeSlot(record, param, paramLength, "param");
    record.srcPath = srcPath;
    record.outFolder = outFolder;
    return Finish(record, imagePath);
}

int inDataPack_RtuParam(const void* param, uint32_t paramLength, const wxString& outFolder,
                        const wxString& srcPath, wxString* imagePath)
{
    if (!param || !paramLength)
        return -1;
    inDataPack record;
    record.type = kTypeRtu;
    TakeSlot(record, param, paramLength, "param");
    record.srcPath = srcPath;
    record.outFolder = outFolder;
    return Finish(record, imagePath);
}

bool inDataPack_Pack(inDataPack& record)
{
    ImageHeaderRec header;
    return inDataPack_Make(record, header) && Image_Write(record.outPath, header);
}

bool inDataPack_Make(inDataPack& record, ImageHeaderRec& header)
{
    const uint8_t main = record.type == kTypePlc   ? kPackKindPlc
                         : record.type == kTypeRtu ? kPackKindRtu
                                                   : kPackKindUnknown;
    // The count is tested here because the loop below uses it to index the header's fixed arrays.
    if (main == kPackKindUnknown || record.count > kPackMaxSections)
        return false;

    // The source folder must fit the limit even when an output folder is given and this one goes
    // unused.
    const wxString fallback = Path_Folder(record.srcPath);
    if (fallback.length() > kImagePathMax)
        return false;
    wxString folder = record.outFolder;
    if (!folder.empty()) {
        if (!folder.EndsWith("/") && !folder.EndsWith("\\"))
            folder += '/';
    } else {
        folder = fallback;
    }
    // A folder of another system (a Windows source path's "C:\\prj\\") is not found here.
    if (folder.empty() || StoredPath_IsForeignAbsolute(folder))
        return false;

    wxString fileName = Path_FileName(record.srcPath);
    wxString name = fileName;
    if (const std::optional<wxString> ext = Path_Extension(fileName)) {
        // The extra 1 is the dot: main.prj has 8 characters and the extension prj, so 8 - 3 - 1
        // leaves main, and the file becomes main.image.
        name = fileName.Left(fileName.length() - ext->length() - 1);
        fileName = name + ".image";
    } else {
        fileName += ".image";
    }
    // A name with a separator (a file in the root folder keeps its leading one) would put
    // the image into another folder.
    if (name.length() > kImagePathMax || HasSeparator(name))
        return false;
    // For a program image, the folder /out/ and main.image join as /out/Plc_main.image. The limit
    // is tested again on the finished path, since parts that fit alone can be too long together.
    const wxString path = Path_Native(folder + (main == kPackKindPlc ? "Plc_" : "Rtu_") + fileName);
    if (path.length() > kImagePathMax)
        return false;

    header = ImageHeaderRec();
    header.count = record.count;
    header.type = record.type;
    header.name = name;
    for (uint32_t i = 0; i < record.count; ++i) {
        header.sectionNames[i] = record.slots[i].name;
        header.data[i] = record.slots[i].data;
        header.lengths[i] = record.slots[i].length;
    }
    record.outPath = path;
    return true;
}

bool Image_Write(const wxString& outPath, const ImageHeaderRec& header)
{
    // The image is laid out in a fresh store; a ROM package held in the store (loaded
    // before the image was made) is put back afterwards instead of being lost.
    PackStore& store = PackStore_Get();
    // Moving out leaves the store's contents unspecified, so a fresh one is assigned before use.
    PackStore held = std::move(store);
    store = PackStore();
    PackStore_ResetTypeName(header.type.c_str());
    // The kind is read back from the store after its type name is set. From here on a failure only
    // clears ok and does not return, because the held store must be put back at the end.
    const uint8_t main = PackStore_Get().type;
    bool ok = (main == kPackKindPlc || main == kPackKindRtu) && header.count <= kPackMaxSections;
    std::string name;
    ok = ok && PackText_FromWide(header.name, name);
    for (uint32_t i = 0; ok && i < header.count; ++i) {
        // Name main and section prg of a program image give the description main(plc.prg).
        const std::string description = name + (main == kPackKindPlc ? "(plc." : "(rtu.") +
                                        header.sectionNames[i] + ")";
        const uint8_t sub = PackKind_DataSubCode(header.sectionNames[i].c_str());
        // The kind byte is the main code plus the sub code, so an unknown section name must be
        // refused before the sum is formed.
        ok = sub != kPackSubUnknown &&
             PackStore_AddSection(header.data[i], header.lengths[i], 0, main + sub, description);
    }
    std::string fileName;
    // The order matters: the sections and the file name are in the store before the summary is
    // written, and the summary is written before its buffer is passed on.
    ok = ok && PackText_FromWide(Path_FileName(outPath), fileName) && PackStore_SetName(fileName) &&
         PackSummary_Write() && Image_WriteFile(outPath, PackSummary_Buffer());
    store = std::move(held);
    return ok;
}

std::string Image_BuildPayload()
{
    const PackStore& s = PackStore_Get();
    ByteWriter w;
    w.u8(s.count);
    w.zeros(3);
    // Offsets count from the first data byte: sections of 100 and 40 bytes get 0 and 100, so the
    // second starts at payload byte 232.
    uint32_t offset = 0;
    for (size_t i = 0; i < kPackMaxSections; ++i) {
        if (i < s.count) {
            const PackSection& sec = s.sections[i];
            w.u8(sec.kind);
            w.zeros(3);
            w.u32le(sec.address);
            w.u32le(offset);
            w.u32le(sec.size());
            offset += sec.size();
        } else {
            // Unused entries are written as zeros, which keeps the start of the data fixed
            // whatever the count: 4 + 8 * 16 = 132.
            w.zeros(kImageEntrySize);
        }
    }
    for (size_t i = 0; i < s.count; ++i)
        w.bytes(s.sections[i].data);
    return std::move(w.buffer());
}

bool Image_WriteFile(const wxString& outPath, const char* summary)
{
    // Image_Write has already set this name; setting it here gives a direct call the same result.
    std::string fileName;
    if (!PackText_FromWide(Path_FileName(outPath), fileName) || !PackStore_SetName(fileName))
        return false;
    return Package_WriteFile(outPath, Image_BuildPayload(), summary);
}

bool Package_WriteFile(const wxString& path, const std::string& payload, const char* summary)
{
    std::string container;
    // Packing comes before the folders are made, so a payload that cannot be packed leaves the
    // disk as it was.
    if (!summary || StoredPath_IsForeignAbsolute(path) ||
        !Datz_Pack(payload.data(), payload.size(), container, summary, kPackSummarySize))
        return false;
    const wxString folder = Path_Folder(path);
    // An empty folder means a bare file name, with nothing to create.
    if (!folder.empty() && !Path_MakeFolders(folder))
        return false;
    return SafeFile_Write(Path_Native(path), container);
}
