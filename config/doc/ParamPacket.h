// The device parameter packet: the "KV" hash of every parameter block the
// device model uses, keyed by block key name, behind an 8-byte header
// (u16 length, u16 0xAA55, u16 byte sum of the payload, u16 "PM"). The hash is
// made from a key list in two forms (0 the device form, 1 the source form with
// the compiled retentive bytes and the tag text), and a received hash rebuilds
// the parameter image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "ladder/codegen/ImageBuffers.h"

constexpr uint16_t ParamPacket_Magic = 0xAA55;
constexpr uint16_t ParamPacket_Tag = 0x4D50; // "PM"
constexpr size_t ParamPacket_HeadBytes = 8;

// Hash forms.
enum { DevHash_Device = 0, DevHash_Source = 1 };

struct KeyListRow {
    wxString key;
    const uint8_t* value = nullptr;
    uint32_t length = 0;
    uint32_t owned = 0; // 1: the value was allocated for the row (new[])
    uint32_t used = 1;  // 0: listed only
    uint32_t child = 0; // 1: a sub-block of a category page
    uint32_t tag = 0;   // 1: the tag page's own block
};

struct KeyList {
    std::vector<KeyListRow> rows;
};

void KeyList_Init(KeyList& list);
void KeyList_FreeValues(KeyList& list);
void KeyList_Free(KeyList& list);
// Appends the key/value form of a block; true when the block gave none.
bool KeyList_AddBlock(uint32_t id, KeyList& list, uint8_t* image, int mode, uint32_t tagFlag);
// The blocks of the document's pages; true (list empty) without a document.
bool KeyList_Build(KeyList& list, uint8_t* image, int mode);

// The total of a packet whose first 8 bytes are a packet head; 0 otherwise.
uint32_t DevParam_ImageLen(const uint8_t* bytes, size_t available);
// The hash inside a received packet when every check holds, else null.
const uint8_t* DevParam_UploadCheck(const std::vector<uint8_t>& packet);
// Wraps a hash image as a packet; -1 (vector empty) without one.
int DevParam_PacketFromHash(const uint8_t* hash, std::vector<uint8_t>& packet);
// The packet of the source form (what the compiler carries) and of the device form; 0 or -1.
int DevParamPacket_Build(std::vector<uint8_t>& packet);
int DevParam_HashPacket(std::vector<uint8_t>& packet);
// The hash of the image in a mode; empty when it cannot be built.
std::vector<uint8_t> DevParam_HashMake(int mode);
// Builds the hash of the live image: 0, -1 (over 16,384 bytes) or -2 (a chain
// over 8). `out` (when given) receives it; `file` (when not empty) too.
int _DevParamALL_S_DevParam_KeyVal_Hash_Make(std::vector<uint8_t>* out, int mode, const wxString& file);
// The hash of a key list's used rows; the result codes as above.
int KeyList_Hash(const KeyList& list, std::vector<uint8_t>& image);

// Writes the values of a received hash into a parameter image (null: the live one).
void g_DevParam_Init_Form_DevHash_Or_DevHashSrc(const uint8_t* hash, uint8_t* image = nullptr);
// GetDevParamBuf(), the buffer a packet read from a device is collected in,
// is the image buffers' one.
// The image through the device-form hash and back, on a scratch copy: the
// blocks that come back different are told in the output pane; the live image
// stays as it is. Answers the number of differing blocks.
int DevParam_HashRoundTrip();
