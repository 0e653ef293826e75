// The .cfg file and the configuration block of project files: an 88-byte
// header (format word 2, version 9, signature, PLC type) followed by the
// parameter image; older versions hold fewer and shorter regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/string.h>

constexpr size_t CfgHeader_Bytes = 88;
constexpr int32_t CfgHeader_Format = 2;
constexpr int32_t CfgHeader_Version = 9;
constexpr size_t CfgHeader_TypeAt = 48;
constexpr size_t CfgHeader_TypeBytes = 40;
extern const char* const CfgHeader_Signature; // "Kave300 config file version 2"

// The header as it lies in the file (multi-byte fields little-endian): format
// word at 0, version at 4, signature at 8, reserved at 38, PLC type at 48.
struct CfgHeader {
    uint8_t bytes[CfgHeader_Bytes];
};

// The process-wide header buffer: every writer fills it, readers read into it.
CfgHeader& CfgHeader_Buffer();
// Format word, version, signature and the PLC type into the header buffer.
void CfgHeader_Fill(const wxString& plcType);

enum class CfgHeaderCheck { Ok, Mismatch, TooNew };
// Accepts 88 header bytes read from a file or block (fewer are a mismatch).
CfgHeaderCheck CfgHeader_Read(const uint8_t* header, size_t available);
int32_t CfgHeader_VersionOf(const uint8_t* header);
wxString CfgHeader_TypeOf(const uint8_t* header);

// One region of the image in a file of some version.
struct CfgRegion {
    size_t offset;
    size_t bytes;
};
std::vector<CfgRegion> CfgFile_Regions(int32_t version);

// The bytes of a version-9 file: the filled header buffer and the image.
std::string CfgFile_Write(const wxString& plcType, const uint8_t* image);
// Copies the regions of the file's version into the image; answers the bytes
// the version needs that the file lacks (0 for a whole file).
size_t CfgFile_ReadRegions(const std::string& file, uint8_t* image);
