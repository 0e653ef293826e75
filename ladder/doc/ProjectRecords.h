// The two fixed records a project carries whole: the project header (times,
// controller, code-generation target, texts, password) and the controller
// parameter record. Both are kept as their stored bytes (little-endian), so the
// project stream writes and reads them unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct ProjectHeaderRec {
    static constexpr size_t Size = 1496;
    // Field offsets and sizes.
    enum : size_t {
        OffVersion = 0,        // u32, 4
        OffSavedTime = 4,      // u32, seconds since 1970 when written
        OffCreatedTime = 8,    // u32, when the record was last reset
        OffPlcType = 12,       // u16, model id (PlcModule_IdNotSet() not set)
        OffZero = 14,          // byte, written 0
        OffCodeGen = 15,       // byte, code-generation target
        OffVersionText = 16,   // char[64]
        OffCompany = 80,       // char[64]
        OffAuthor = 144,       // char[64]
        OffComment = 208,      // char[1024], may end with the RAM-resource block
        OffIoConfig = 1232,    // char[227]
        OffPassword = 1459,    // 32 bytes
        OffPasswordForm = 1491, // byte, 0 text, 1 hashed
        OffFormat = 1492,      // u32, 2
    };
    enum : size_t {
        TextSize = 64,
        CommentSize = 1024,
        IoConfigSize = 227,
        PasswordSize = 32,
    };
    static constexpr uint32_t CurrentVersion = 4;
    static constexpr uint32_t FormatWord = 2;

    std::array<uint8_t, Size> bytes{};

    uint32_t Version() const;
    void SetVersion(uint32_t v);
    uint32_t SavedTime() const;
    void SetSavedTime(uint32_t t);
    uint32_t CreatedTime() const;
    void SetCreatedTime(uint32_t t);
    uint16_t PlcType() const;
    void SetPlcType(uint16_t type);
    uint8_t CodeGenTarget() const { return bytes[OffCodeGen]; }
    void SetCodeGenTarget(uint8_t target) { bytes[OffCodeGen] = target; }
    uint8_t PasswordForm() const { return bytes[OffPasswordForm]; }
    void SetPasswordForm(uint8_t form) { bytes[OffPasswordForm] = form; }
    uint32_t Format() const;
    void SetFormat(uint32_t word);
    // The project has a password (the field's first byte is not 0).
    bool HasPassword() const { return bytes[OffPassword] != 0; }

    uint8_t* Field(size_t offset) { return bytes.data() + offset; }
    const uint8_t* Field(size_t offset) const { return bytes.data() + offset; }

    // The reset of a cleared project: version 4, everything else zero but the
    // created time `now`, model 9999 and the format word 2.
    void Reset(uint32_t now);
};

struct PlcParamRec {
    static constexpr size_t Size = 170;
    enum : size_t {
        OffVersion = 0,     // u32, 2
        OffSettings = 4,    // 16 bytes, carried
        OffRetentive1 = 20, // 30 bytes: six {byte, u16, u16} entries
        OffInFilter = 50,   // 8 bytes
        OffOutFreeze = 58,  // 17 bytes
        OffPwd = 75,        // 10 bytes
        OffMcu = 85,        // 6 bytes
        OffReserved = 91,   // 8 bytes, carried
        OffFillMark = 99,   // byte, 5 when filled from the configuration
        OffRetentive2 = 100, // 70 bytes
    };
    static constexpr uint32_t CurrentVersion = 2;

    std::array<uint8_t, Size> bytes{};

    uint32_t Version() const;
    void SetVersion(uint32_t v);
    // Retentive entry i (0..5) of the first part: kind, start, length.
    void SetRetentive(int i, uint8_t kind, uint16_t start, uint16_t length);

    bool operator==(const PlcParamRec& other) const { return bytes == other.bytes; }
};

// The record a cleared project starts from: version 2, the default settings,
// retentive entries {0, 156, 100} and {3, 20, 12}, everything else zero.
const PlcParamRec& DefaultPlcParam();
