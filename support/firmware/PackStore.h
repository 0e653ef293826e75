// The package section store: the one list of up to eight memory sections, with a package
// type, name and source names, that firmware images and ROM packages are written from and
// read into. Process-wide and unguarded: the package operations run on the user-interface
// thread, one at a time. Texts are 8-bit CP936 text of at most 127 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/string.h>

constexpr size_t kPackMaxSections = 8;
constexpr size_t kPackMaxSources = 8;
constexpr size_t kPackTextMax = 127;  // longest name, description or source name

// Store flag: the package is not one of the maker's own (its summary names "Other").
constexpr uint8_t kPackFlagOther = 0x80;

struct PackSection
{
    uint8_t kind = 0;        // main kind in the high five bits, sub-kind in the low three
    uint32_t address = 0;    // target memory address in the controller
    std::string description;
    std::string data;        // the store's own copy; its size is the section size

    uint32_t size() const { return static_cast<uint32_t>(data.size()); }
};

struct PackStore
{
    uint8_t type = 0;  // main-kind code; 255 for a name outside the table
    std::string name;  // the package file's name without folder
    uint8_t count = 0;
    PackSection sections[kPackMaxSections];
    uint32_t sourceCount = 0;
    std::string sources[kPackMaxSources];
    uint8_t flags = 0;
};

// The store of the process.
PackStore& PackStore_Get();

// Frees every section, clears count, type, name and the source names. Flags stay.
void PackStore_Reset();
// Reset, then set the type.
void PackStore_ResetType(uint8_t code);
// Reset, then set the type to PackKind_MainCode of `name`.
void PackStore_ResetTypeName(const char* name);
// Sets the name; false (name unchanged) for a text over 127 bytes.
bool PackStore_SetName(const std::string& name);
// Appends a section holding a copy of `size` bytes of `data` (null only with size 0).
// False, with nothing changed, when eight sections are held or the description is over
// 127 bytes.
bool PackStore_AddSection(const void* data, size_t size, uint32_t address, uint8_t kind,
                          const std::string& description);
// Appends a source name; false, with nothing changed, when eight are held or the name is
// over 127 bytes.
bool PackStore_AddSource(const std::string& name);
// The first section whose whole kind byte equals PackKind_MainCode of `mainName` (so only
// sub-kind 0 matches), or null.
const PackSection* PackStore_FindSection(const char* mainName);

// The listing of every section: separator line, description, kind text, address, size
// and a hex dump of the data.
std::string PackStore_PrintSections();

// Store texts from and to the program's wide strings (CP936). False when a character has
// no CP936 form or the bytes are not CP936.
bool PackText_FromWide(const wxString& text, std::string& out);
bool PackText_ToWide(const std::string& text, wxString& out);
