// One remote I/O device of the I/O configuration tool: its type, owning
// controller, scan interval, network address and the logical inputs and
// outputs it occupies.
#pragma once

#include <array>
#include <cstdint>
#include <wx/string.h>

// Device types, stored as a 32-bit integer in files.
enum IODEVICE : int32_t {
    IODEVICE_OpenController = 1, // no I/O mapping
    IODEVICE_Woodhead = 2,       // inputs X, outputs Y
    IODEVICE_AB_IB10XOB6 = 3,    // inputs X, outputs Y
    IODEVICE_AB_IF2XOF2I = 4,    // analogue: inputs AI, outputs AO
};

constexpr int IODEVICE_First = IODEVICE_OpenController;
constexpr int IODEVICE_Last = IODEVICE_AB_IF2XOF2I;

// The type's name (list column, file header, device dialog); "Unknown Device"
// for any other value.
wxString IODevice_TypeName(int type);

// Parses a dotted address text in the classic inet_aton form: 1 to 4 parts,
// each decimal, octal (leading 0) or hexadecimal (0x/0X); the last part fills
// the remaining bytes; leading parts are shifted and ORed, so one above 255
// spills into the byte before it. The text may go on after a white-space
// character. False for anything else.
bool IODevice_ParseIp(const wxString& text, std::array<uint8_t, 4>& ip);

class CIODevice
{
public:
    static constexpr int MinScanInterval = 20;
    static constexpr int MaxScanInterval = 10000;

    CIODevice() = default;
    CIODevice(const CIODevice&) = default;
    CIODevice& operator=(const CIODevice&) = default;
    virtual ~CIODevice() = default;

    void CopyFrom(const CIODevice& other) { *this = other; }

    // Forces the type into 1..4.
    void SetType(int type);
    IODEVICE GetType() const { return type_; }

    // Forces the interval into 20..10000, comparing as unsigned: a negative
    // value becomes 10000.
    void SetScanInterval(unsigned ms);
    int GetScanInterval() const { return scan_; }

    void SetControllerNumber(int32_t number) { controller_ = number; }
    int32_t GetControllerNumber() const { return controller_; }

    // One octet from a decimal text: not a number gives 0, above 255 gives 255,
    // below 0 gives 0.
    void SetIpOctet(int index, const wxString& text);
    // The whole address (IODevice_ParseIp); false leaves it unchanged.
    bool SetIpAddress(const wxString& text);
    void SetIp(const std::array<uint8_t, 4>& ip) { ip_ = ip; }
    const std::array<uint8_t, 4>& GetIp() const { return ip_; }

    void SetStartInput(uint32_t start) { startInput_ = start; }
    uint32_t GetStartInput() const { return startInput_; }
    void SetStartOutput(uint32_t start) { startOutput_ = start; }
    uint32_t GetStartOutput() const { return startOutput_; }
    void SetInputCount(int32_t count) { inputs_ = count; }
    int32_t GetInputCount() const { return inputs_; }
    void SetOutputCount(int32_t count) { outputs_ = count; }
    int32_t GetOutputCount() const { return outputs_; }

    // Display texts of the list and the file.
    wxString GetTypeText() const { return IODevice_TypeName(type_); }
    wxString GetControllerText() const;
    wxString GetIpText() const;
    wxString GetInputsText() const;
    wxString GetOutputsText() const;

    bool operator==(const CIODevice& other) const;

private:
    std::array<uint8_t, 4> ip_{127, 0, 0, 1};
    IODEVICE type_ = IODEVICE_Woodhead;
    int32_t controller_ = 1;
    uint32_t startInput_ = 0;
    uint32_t startOutput_ = 0;
    int32_t inputs_ = 8;
    int32_t outputs_ = 8;
    int32_t scan_ = 200;
};
