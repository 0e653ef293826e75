// What the ladder model reads of the controller memory image: the bits and
// values the online monitor shows. The communication layer owns the real
// image; the open project creates one for its model and publishes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

class CElementParam;

class IPlcMemImage
{
public:
    virtual ~IPlcMemImage() = default;

    virtual int GetPlcType() const = 0;
    // Takes a new model (the area layout follows it); true.
    virtual bool SetPlcType(int model) = 0;
    // The bit at an operand area and bit address: 0 or 1 (0 outside the image).
    virtual int GetBit(int area, uint32_t address) const = 0;
    // The operand's current value as a 32-bit word (signed 16-bit kinds
    // sign-extended, reals as their float bits).
    virtual uint32_t GetValue(const CElementParam& operand) const = 0;
    // The operand's current value as display text; true.
    virtual bool GetValueText(wxString& text, const CElementParam& operand) const = 0;
    // Bytes for the start of an operand area (MB, VB), as old project streams
    // carry them; the caller has checked them against the area's size. An image
    // that keeps no area bytes ignores them.
    virtual void SetAreaStart(int /*area*/, const uint8_t* /*data*/, size_t /*length*/) {}
    // After a compile: the operand texts the program uses, sorted ascending.
    virtual void ApplyTextList(const wxArrayString& /*texts*/) {}
};

// The open project's image (null without one). Code without a document pointer
// reads the image through it.
IPlcMemImage* CurrentMemImage();
// Installed with InstallCurrentMemImage (ladder/InstallPoints.h) by the project
// document when it makes or drops its image.
