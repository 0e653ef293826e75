// The mirror of the connected controller's RAM for online monitoring: a value
// region the monitor's replies fill, a used mask of the bytes the program uses,
// and an offline region, each bounded by the model's RAM size. The project
// document owns one (it asks its host for it) and publishes it as the current
// image; the ladder model's monitor evaluation reads bits and values from it.
#pragma once

#include "ladder/model/operands/PlcMemImage.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CPlcMemImage : public IPlcMemImage
{
public:
    static constexpr int kRegionSize = 32768;

    explicit CPlcMemImage(int model);
    ~CPlcMemImage() override = default;

    int GetPlcType() const override { return m_model; }
    // Takes the model and its RAM size and clears; false (and an image of no
    // bytes) for a model whose RAM exceeds the 32,768-byte regions.
    bool SetPlcType(int model) override;
    void Clear();
    int GetBit(int area, uint32_t address) const override;
    uint32_t GetValue(const CElementParam& operand) const override;
    bool GetValueText(wxString& text, const CElementParam& operand) const override;
    void ApplyTextList(const wxArrayString& texts) override;

    int RamSize() const { return m_ramSize; }
    // Marks count bytes from a RAM address as used (the monitor reads them).
    void MarkUsed(int address, int count);
    // Copies count bytes into the value region at a RAM address; false when
    // they do not fit inside the RAM size.
    bool StoreValues(uint32_t address, const uint8_t* bytes, uint32_t count);
    // A copy of the used mask over the RAM size.
    std::vector<uint8_t> UsedMask() const;
    // A copy of count value bytes from address (bytes outside the RAM read 0).
    std::vector<uint8_t> Values(uint32_t address, uint32_t count) const;

    // The locks of the value and offline regions, for views that show them.
    std::mutex& ValueLock() const { return m_valueLock; }
    std::mutex& OfflineLock() const { return m_offlineLock; }

private:
    // Value of an operand area and address (steps 3 to 5 of a value read); T and C
    // give their current values; `signedTimers` sign-extends those.
    uint32_t RawValue(int area, uint32_t address, bool signedTimers) const;
    // The little-endian value of `width` bytes at a RAM address (0 outside the RAM).
    uint32_t ReadLE(int address, int width) const;
    void Mark(int address, int count);
    void MarkBit(int address, int bit);

    mutable std::mutex m_valueLock;
    mutable std::mutex m_offlineLock;
    int m_model = 0;
    int m_ramSize = 0;
    std::vector<uint8_t> m_offline = std::vector<uint8_t>(kRegionSize, 0);
    std::vector<uint8_t> m_values = std::vector<uint8_t>(kRegionSize, 0);
    std::vector<uint8_t> m_used = std::vector<uint8_t>(kRegionSize, 0);
};

// An image for a model, for the project document's host.
std::unique_ptr<IPlcMemImage> CreatePlcMemImage(int model);
// The current image when it is one of ours (null otherwise).
CPlcMemImage* CurrentPlcMemImage();

// Stores bytes into the current image's value region; false without an image
// or when they do not fit its RAM.
bool MemImage_StoreValues(uint32_t address, const uint8_t* bytes, uint32_t count);
// The used mask of the current image over its RAM size; false without an image.
bool MemImage_GetUsedMask(std::vector<uint8_t>& mask);
// Extends bit 15 into the upper half.
uint32_t SignExtend16(uint32_t word);
