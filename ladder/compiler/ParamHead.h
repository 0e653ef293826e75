// The parameter head: the project's 170-byte controller parameter record between
// the markers 5A AA and an XOR byte and A5, 174 bytes at the start of the
// parameter image; and the mirroring of the record's blocks with the device
// parameter image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class IDevParamImage;

constexpr size_t ParamHead_RecordBytes = 170;
constexpr size_t ParamHead_Bytes = 174;
// A model's program-head size above this is refused (the parameter image is
// sent to the controller in one block).
constexpr int ParamHead_MaxImageBytes = 65536;

// Offsets of the fields of the parameter record the head touches.
namespace ParamRecOfs {
enum : size_t {
    FirstWord = 0,   // u32, 2 once a head is built
    Entries = 20,    // 30 bytes: the six retentive range entries
    InFilter = 50,   // 8 bytes
    OutFreeze = 58,  // 17 bytes (the device block has 18)
    Pwd = 75,        // 10 bytes
    Mcu = 85,        // 6 bytes: u32, u16
    Marker = 99,     // 5
    Segments = 100,  // 70 bytes: eight clear and six save segments
};
}
constexpr size_t ParamRec_EntryBytes = 30;
constexpr size_t ParamRec_SegmentBytes = 70;
constexpr size_t ParamRec_OutFreezeBytes = 17;
constexpr uint8_t ParamRec_MarkerValue = 5;
constexpr uint32_t ParamRec_FirstWordValue = 2;

// The size of the head whatever is asked (the download passes 10000).
int compile_GetInfoBytes(int any);

// The five blocks of a device image into a record (and the marker byte 5);
// without an image, of the installed one.
void ParamHead_FillFromDevice(uint8_t* record, IDevParamImage* device = nullptr);
// The record's input filter, output freeze, password and the 100-byte retentive
// block (entries and segments) into the device image; the MCU block stays.
void ParamHead_CopyToDevice(const uint8_t* record, IDevParamImage* device = nullptr);

// Prepares a record for a head: the device blocks into it, then the retentive
// segments recomputed for `model` from its entries, into the record and the
// device image. False when a range entry does not fit (the log says which).
bool ParamHead_Prepare(uint8_t* record, int model, wxString* log, IDevParamImage* device = nullptr);

// XOR of the 170 record bytes.
uint8_t ParamHead_Xor(const uint8_t* record);

// The head building of every target's image finish: empties `image`, and for a
// model (below 9999) sets the record's first word and marker, prepares it and
// appends the 174 head bytes. `padToModel` (8051 and word code) then pads with
// zeros to the model's program-head size and repeats the XOR byte and A5, so the
// image is that size, and at least 176 bytes. `headSize` is 174 once a head
// is made, else 0. Returns 0, or Compile_Failed when the preparation failed or
// the model's program-head size is above ParamHead_MaxImageBytes.
int ParamHead_Build(uint8_t* record, int model, bool padToModel, std::vector<unsigned char>& image,
                    uint32_t& headSize, wxString* log, IDevParamImage* device = nullptr);

struct PlcParamRec;

// The open project's record and the device image (through the compile host's
// open document; nothing without one).
void compile_FillDevParamHead();
void compile_CopyDevParamHead();
// Prepares a record for a head for the open project's model.
bool compile_MakeProgramHead(PlcParamRec& record, wxString* log);
