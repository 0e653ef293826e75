// ROM packages (.romx): the firmware set the firmware upgrade sends to a device. A
// version-4 package container whose description is the package summary with the carried
// block behind its NUL, and whose payload is (little-endian):
//
//     0  u8 section count (0 to 8)       1  u8 its complement
//     2  u8 store flags at writing (0)   3  zero
//     4  doState: 8 bytes, 0xFF for each section below the count, else 0
//    12  eight 16-byte entries: u8 0 for main kind image_App, else 1; u8 kind; two zero
//        bytes; u32 address; u32 offset of the data from the payload start; u32 size
//   140  u32 marker 0xAA5555AA
//   144  per section: its data, ~offset (u32), ~size (u32)
//
// The package state and the section store are process-wide; user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <wx/string.h>

#include "support/firmware/PackStore.h"

constexpr size_t kRomxHeaderSize = 144;
constexpr size_t kRomxEntriesAt = 12;
constexpr size_t kRomxEntrySize = 16;
constexpr uint32_t kRomxMarker = 0xAA5555AA;
constexpr size_t kRomxMarkerAt = 140;

// The carried block, behind the summary text's NUL: kRomxCarriedMarker, the carried text
// with every byte lowered by kRomxCarriedShift (modulo 256), a NUL. Both constants are
// this program's own; packages it saves read back with them, templates made with other
// values do not. The shift is 255 (every byte raised by one): 0xFF is never a byte of
// CP936 text, so no text byte becomes the NUL that ends the block. A text holding 0xFF
// cannot be carried. The shift only keeps the text from being read at a glance; it
// protects nothing, so the carried text is plain data.
constexpr uint8_t kRomxCarriedMarker[6] = {0xA5, 'K', 'v', 'C', 'b', 0x5A};
constexpr uint8_t kRomxCarriedShift = 0xFF;
constexpr size_t kRomxCarriedMax = 1016;  // longest carried text

struct RomxSectionInfo
{
    uint8_t firmware = 0;  // 1 for kinds 8, 9, 16, 17, 24, 25, 32, 33
    uint32_t kind = 0;
    uint32_t mainKind = 0;
    uint32_t subKind = 0;
    uint32_t address = 0;
    uint32_t size = 0;
    const uint8_t* data = nullptr;  // inside the payload
    std::string mainName;
    std::string subName;
};

struct RomxSectionList
{
    uint32_t count = 0;
    RomxSectionInfo sections[kPackMaxSections];
};

// Package state.
// Empties the store when a package was loaded, then loads the package; the loaded flag
// becomes the result.
bool romx_Load(const wxString& path);
bool romx_IsLoaded();
// Adds the sections of an image file to the loaded package; false when none is loaded.
bool romx_AddImageFile(const wxString& path);
// Writes the store as a ROM package; false when none is loaded. The store is unchanged.
bool romx_Save(const wxString& path);
// Empties the store (the package stays loaded).
void romx_Clear();
// PackStore_FindSection when a package is loaded, else null.
const PackSection* romx_FindSection(const char* mainName);
// Writes a readable listing of a package (path, summary, carried text, sections) to
// `printPath`; the store is empty afterwards. True when the listing was written.
bool romx_AddFile(const wxString& printPath, const wxString& packagePath);

// The carried text restored from the last package read through a ".romx" path.
const std::string& romx_CarriedText();

// Reading.
// Unpacks a package file: its payload, with the description copied into the summary buffer
// (`description` then points at that buffer, or is null for a container without one).
// For a ".romx" path the carried text is restored from behind the summary.
bool Package_ReadFile(const wxString& path, std::string& payload, const char** description);
bool Package_ReadBuffer(const void* bytes, size_t size, const wxString& path,
                        std::string& payload, const char** description);
bool romx_LoadFile(const wxString& path);
// Loads a ROM package into the store: its summary must parse, name the package file
// (unless the flags mark a foreign package) and list as many sections as the payload,
// and a carried text must come with it.
bool romx_LoadBuffer(const void* bytes, size_t size, const wxString& path);
// romx_LoadFile without the carried-text requirement.
bool romx_LoadForPrint(const wxString& path);
// Adds the sections of an image file, and its file name as a source name, to the store.
bool Image_AddToStore(const wxString& path);
// The payload of a checked package for the firmware upgrade. For a ".romx" path a carried
// text must come with it and is returned in `carried`; otherwise `carried` is empty.
bool Image_LoadFile(const wxString& path, std::string& payload,
                    std::optional<std::string>* carried = nullptr);
// Fills `list` from a ROM package payload; false (list empty) when the payload is too
// short, the count is over 8 or does not match its complement, or a section lies outside
// the payload. The data pointers point into `payload`.
bool Image_ParseSections(const void* payload, size_t size, RomxSectionList& list);

// Writing.
std::string Romx_BuildPayload();
bool Romx_WriteFile(const wxString& path, const char* summary);
// Restores the carried text from the bytes behind the summary's NUL (`available` of
// them); the text becomes empty when they hold no valid block.
void RomxCarried_Restore(const void* bytes, size_t available);
// The carried block of the current carried text; false when the text cannot be carried
// (over 1016 bytes, or a byte 0xFF).
bool RomxCarried_Block(std::string& block);
