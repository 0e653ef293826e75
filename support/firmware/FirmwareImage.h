// Firmware images (.image): what the development tool makes for one controller, the
// compiled program with its parameter block ("image_Plc") or a parameter block alone
// ("image_Rtu"). A version-4 package container whose description is the package summary
// and whose payload is (little-endian):
//
//     0  u8 section count (0 to 8)       1  three zero bytes
//     4  eight 16-byte entries: u8 kind, three zero bytes, u32 address, u32 offset of the
//        data from byte 132, u32 size; entries at and past the count are zero
//   132  the section data, in section order, back to back
//
// The image makers use the process-wide section store; user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/string.h>

#include "support/firmware/PackStore.h"

constexpr size_t kImageHeaderSize = 132;
constexpr size_t kImageEntrySize = 16;
// Longest folder, image name and output path the image maker takes (the fields of its
// records hold 255 characters).
constexpr size_t kImagePathMax = 255;

struct inDataPackSlot
{
    const void* data = nullptr;  // borrowed
    uint32_t length = 0;
    std::string name;            // "prg" or "param"
};

// The image maker's input.
struct inDataPack
{
    std::string type;  // "image_Plc" or "image_Rtu"
    uint32_t count = 0;
    inDataPackSlot slots[kPackMaxSections];
    wxString srcPath;    // its file name names the image; its folder is the fallback folder
    wxString outFolder;  // may be empty
    wxString outPath;    // set by inDataPack_Make: the full path of the image file
};

// The image maker's working record.
struct ImageHeaderRec
{
    uint32_t count = 0;
    std::string type;
    wxString name;  // the source file name without its extension
    std::string sectionNames[kPackMaxSections];
    const void* data[kPackMaxSections] = {};
    uint32_t lengths[kPackMaxSections] = {};
};

// Writes the image of a program block and/or a parameter block (a block is given when
// its pointer or length is not zero; a length without data is refused). The file is
// "Plc_<source name>.image" in the output folder, or beside the source path when the
// folder is empty; `imagePath` (when given) receives its path. 0 when written, else -1.
int inDataPack_PlcImage(const void* prg, uint32_t prgLength, const void* param,
                        uint32_t paramLength, const wxString& outFolder, const wxString& srcPath,
                        wxString* imagePath = nullptr);
// Writes "Rtu_<source name>.image" holding one parameter block. 0 when written, else -1.
int inDataPack_RtuParam(const void* param, uint32_t paramLength, const wxString& outFolder,
                        const wxString& srcPath, wxString* imagePath = nullptr);

// inDataPack_Make and Image_Write; true when the file was written.
bool inDataPack_Pack(inDataPack& record);
// Fills the header and the record's output path; false for a bad type, no usable folder,
// or a folder, name or path over 255 characters.
bool inDataPack_Make(inDataPack& record, ImageHeaderRec& header);
// Lays the header's sections into a fresh section store, writes the summary and the
// file, and gives the store back what it held before. True when the file was written.
bool Image_Write(const wxString& outPath, const ImageHeaderRec& header);
// The payload of the sections in the store.
std::string Image_BuildPayload();
// Packs the store's payload with the 1020-byte summary buffer as description and writes
// it to `outPath` (whole or not at all), making its folders first.
bool Image_WriteFile(const wxString& outPath, const char* summary);
// Packs `payload` with the 1020-byte summary as description, makes the folders of `path`
// and writes the container there (whole or not at all). Shared by images and ROM packages.
bool Package_WriteFile(const wxString& path, const std::string& payload, const char* summary);
