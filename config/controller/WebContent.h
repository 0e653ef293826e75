// Web content files (.cb) and the web slot of a firmware package's application
// image, into which the Ethernet page's firmware workbench copies the content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/string.h>

struct PackSection;

// The 38-byte header of a web content file: u32 kind 2, "Dolmar" in 8 bytes,
// "httpWeb" in 10, u32 data offset (from the header's end), 4 unused, u32 data
// length, 4 unused.
constexpr size_t WebFileHeaderBytes = 38;
constexpr uint32_t WebFileKind = 2;

namespace WebFileError {
enum : int { Open = -1, Kind = -2, Maker = -3, Type = -4 };
}

// The data length of a web content file, or a WebFileError code. A file that
// cannot be opened is reported in a message box.
int64_t WebFile_DataLength(const wxString& path);
// The file's data; false when it cannot be opened, its header is wrong or the
// data does not lie within the file.
bool WebFile_ReadData(const wxString& path, std::string& data);

// The slot table tag of the web content: the bytes 'w', 'e', 'b', 0.
constexpr uint32_t WebSlotTag = 0x00626577;

// The web slot's entry in a slot table that starts at `tableOffset` of an image
// of `size` bytes: its image address, with its capacity; capacity 0 when the
// table ends, or runs past the image, first.
uint32_t FindWebSlot(const uint8_t* image, size_t size, size_t tableOffset, uint32_t& capacity);

// Results of PatchWebFile, in the order of its checks.
namespace WebPatch {
enum : int {
    Ok = 0,
    NoAppSection = -4,
    NotInFlash = -5,
    NoVectorTable = -6,
    BadResetMinus4 = -7,
    BadResetMinus8 = -8,
    NoWebSlot = -9,
    BadWebFile = -10,
};
}

// Copies the data of the web content file into the web slot of an application
// image section (null: NoAppSection). Every offset the walk and the copy use is
// checked against the section; on failure the section is unchanged.
int PatchWebFile(PackSection* appSection, const wxString& webFile);
