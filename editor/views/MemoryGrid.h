// The memory view's grid over the controller memory image: the shape of a
// memory table's grid, each cell's operand name, value and text, and the
// number formats.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

struct MemoryRange;

// Display types and data lengths of a memory table.
namespace MemoryFormat {
enum : int { Signed = 0, Unsigned = 1, Hex = 2, Binary = 3, Float = 4 };
}
namespace MemoryLength {
enum : int { Bit = 0, Byte = 1, Word = 2, DoubleWord = 3 };
}

// The RAM bytes the grid reads: the live values the monitor fills or the
// stored ones, with the RAM size. Without an image every cell reads 0.
struct MemoryImageAccess {
    int ramSize = 0;
    // Copies `count` bytes from a RAM address inside the RAM size, under the
    // buffer's lock.
    std::function<void(bool live, int address, int count, uint8_t* out)> read;
};

// A value as its display type shows it: Signed sign-extends 8- and 16-bit
// values, Unsigned shows every length unsigned, HEX pads to the length,
// Binary writes the bits in groups of four, Float reads the 32-bit pattern as
// an IEEE single. Empty for an unknown type or length.
wxString FormatMemoryValue(uint32_t value, int displayType, int dataLength);

class CMemoryGridModel
{
public:
    CMemoryGridModel(int model, const MemoryRange& range);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int ByteLength() const { return byteLength_; }
    int BitsPerValue() const { return bitsPerValue_; }
    int ValueCount() const { return valueCount_; }

    bool live = false;
    bool hideAddress = false;

    // The operand name of cell k ("VW100", "M0.7", "T3.2").
    wxString OperandName(int k) const;
    // The RAM address of cell k's first byte; -1 when the model has none.
    int CellAddress(int k) const;
    // The cell's text: empty beyond the last value and for an address outside
    // the RAM; "name= value" unless the address is hidden.
    wxString CellText(int row, int column, const MemoryImageAccess* image) const;

private:
    int model_;
    int area_;
    int start_;
    int displayType_;
    int dataLength_;
    int rows_ = 0;
    int columns_ = 0;
    int byteLength_ = 0;
    int bitsPerValue_ = 8;
    int valueCount_ = 0;
};
