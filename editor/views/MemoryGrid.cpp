/*
 * Turns a range of controller memory into a grid of text cells. The constructor fixes the shape
 * from area, count, data length and display type; CellText then maps a row and column to a cell
 * index k, gets the address from CellAddress, reads the bytes through the image callback and
 * passes the value to FormatMemoryValue, with OperandName supplying the label. The index k counts
 * values of the chosen length, not bytes, so name, address and bit position must all derive from
 * it consistently.
 */
#include "editor/views/MemoryGrid.h"

#include <cstring>

#include <wx/intl.h>

#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/symbols/MemoryTables.h"

namespace {

bool IsTimerBits(int area)
{
    return area == OperandType::T || area == OperandType::C;
}

bool IsWordArea(int area)
{
    // Relies on the OperandType values from Tcur to AQW being contiguous; the byte area test below
    // makes the same assumption for IB to LB.
    return area >= OperandType::Tcur && area <= OperandType::AQW;
}

bool IsByteArea(int area)
{
    return area >= OperandType::IB && area <= OperandType::LB;
}

// The bit, word and double-word areas of a byte area.
int LabelArea(int area, int dataLength)
{
    using namespace OperandType;
    if (!IsByteArea(area) || dataLength == MemoryLength::Byte)
        return area;
    // Indexed by the distance from IB, so the order must follow the byte area codes: SMB lies
    // three after IB and picks SM.
    static const int kBits[7] = {I, Q, M, SM, S, V, L};
    const int index = area - IB;
    switch (dataLength) {
    case MemoryLength::Bit:
        return kBits[index];
    case MemoryLength::Word:
        // The word and double-word codes must run in the same order as the byte codes for this
        // offset to hold.
        return IW + index;
    case MemoryLength::DoubleWord:
        return ID + index;
    default:
        return area;
    }
}

} // namespace

wxString FormatMemoryValue(uint32_t value, int displayType, int dataLength)
{
    if (dataLength < MemoryLength::Bit || dataLength > MemoryLength::DoubleWord)
        return wxString();
    static const int kBits[4] = {1, 8, 16, 32};
    const int bits = kBits[dataLength];
    // A 32-bit shift of a 32-bit value is undefined, so double words skip the mask.
    if (bits < 32)
        value &= (1u << bits) - 1;
    switch (displayType) {
    case MemoryFormat::Signed: {
        int64_t v = value;
        // Subtracts 2^bits when the top bit is set: the word 0xFFFE is 65534 - 65536 = -2. Single
        // bits are left out, or a 1 would show as -1.
        if (bits > 1 && bits < 32 && (value & (1u << (bits - 1))))
            v -= int64_t(1) << bits;
        else if (bits == 32)
            v = static_cast<int32_t>(value);
        return wxString::Format("%lld", static_cast<long long>(v));
    }
    case MemoryFormat::Unsigned:
        return wxString::Format("%u", value);
    case MemoryFormat::Hex:
        switch (dataLength) {
        case MemoryLength::Bit:
            return wxString::Format("%X", value > 0 ? 1u : 0u);
        case MemoryLength::Byte:
            return wxString::Format("%.2X", value);
        case MemoryLength::Word:
            return wxString::Format("%.4X", value);
        default:
            return wxString::Format("%.8X", value);
        }
    case MemoryFormat::Binary: {
        wxString text;
        for (int b = bits - 1; b >= 0; --b) {
            text += (value >> b) & 1 ? '1' : '0';
            // The dash follows bits 12, 8 and 4 but not bit 0, so the byte 0xA5 reads 1010-0101.
            if (b > 0 && b % 4 == 0)
                text += '-';
        }
        return text;
    }
    case MemoryFormat::Float: {
        float f;
        // Copying the bytes reinterprets the pattern without breaking the aliasing rules;
        // 0x3F800000 prints as 1.
        std::memcpy(&f, &value, sizeof f);
        return wxString::Format("%g", static_cast<double>(f));
    }
    default:
        return wxString();
    }
}

CMemoryGridModel::CMemoryGridModel(int model, const MemoryRange& range)
    : model_(model), area_(range.area), start_(range.start), displayType_(range.displayType),
      dataLength_(range.dataLength)
{
    // The count is in units of the area: bits for T and C, bytes for byte areas, words for word
    // areas. An area of no such kind keeps a length of 0 and gets no rows. Bits round up to whole
    // bytes, so 12 timers take 2 bytes and give 16 bit cells.
    const int n = range.count > 0 ? range.count : 0;
    if (IsTimerBits(area_))
        byteLength_ = (n + 7) / 8;
    else if (IsByteArea(area_))
        byteLength_ = n;
    else if (IsWordArea(area_))
        byteLength_ = 2 * n;
    const bool binary = displayType_ == MemoryFormat::Binary;
    switch (dataLength_) {
    case MemoryLength::Bit:
        valueCount_ = 8 * byteLength_;
        bitsPerValue_ = 1;
        columns_ = 8;
        break;
    case MemoryLength::Byte:
        valueCount_ = byteLength_;
        bitsPerValue_ = 8;
        columns_ = binary ? 5 : 10;
        break;
    case MemoryLength::Word:
        valueCount_ = byteLength_ / 2;
        bitsPerValue_ = 16;
        columns_ = binary ? 5 : 10;
        break;
    default:
        // Bytes that do not fill a whole value are dropped: 6 bytes give one double word.
        valueCount_ = byteLength_ / 4;
        bitsPerValue_ = 32;
        columns_ = 5;
        break;
    }
    // Rounds up so that a partly filled last row is kept: 12 values in 10 columns make 2 rows.
    rows_ = (valueCount_ + columns_ - 1) / columns_;
}

wxString CMemoryGridModel::OperandName(int k) const
{
    const int label = LabelArea(area_, dataLength_);
    // For bit cells of a byte area this is a bit number, with bit 7 in the leftmost column: start
    // 5 and k = 1 give 5 * 8 + 6 = 46, shown as 5.6.
    int address;
    // Ranges of these areas count their cells from the start.
    if (IsTimerBits(area_) || IsWordArea(area_))
        address = start_ + k;
    else if (dataLength_ == MemoryLength::Bit)
        address = (start_ + k / 8) * 8 + 7 - k % 8;
    else
        address = start_ + k * bitsPerValue_ / 8;
    if (OperandType_IsBit(label))
        return wxString::Format("%s%d.%d", OperandType_Name(label), address / 8, address % 8);
    return wxString::Format("%s%-3d", OperandType_Name(label), address);
}

int CMemoryGridModel::CellAddress(int k) const
{
    // Timer and counter bits are looked up one by one; other cells are offset from the address of
    // the range's start. For bit cells the division makes eight neighbours share one byte, so k =
    // 10 lies at base + 1.
    if (IsTimerBits(area_))
        return PlcModule_OperandAddr(model_, area_, static_cast<uint32_t>(start_ + k));
    const int base = PlcModule_OperandAddr(model_, area_, static_cast<uint32_t>(start_));
    return base < 0 ? -1 : base + k * bitsPerValue_ / 8;
}

wxString CMemoryGridModel::CellText(int row, int column, const MemoryImageAccess* image) const
{
    const int k = column + row * columns_;
    // The column needs its own check, because one past the last column would otherwise yield the
    // first cell of the next row.
    if (row < 0 || column < 0 || column >= columns_ || k >= valueCount_)
        return wxString();
    uint32_t value = 0;
    if (image && image->read) {
        const int address = CellAddress(k);
        const int width = bitsPerValue_ == 1 ? 1 : bitsPerValue_ / 8;
        // An address the model cannot give or outside the RAM shows nothing.
        if (address < 0 || address + width > image->ramSize)
            return wxString();
        uint8_t bytes[4] = {};
        image->read(live, address, width, bytes);
        // The byte at the lowest address is the least significant: 0x34 followed by 0x12 gives
        // 0x1234.
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | bytes[i];
        if (bitsPerValue_ == 1) {
            // Must agree with OperandName: timer bits ascend with k, while those of byte areas
            // descend from bit 7.
            const int bit = IsTimerBits(area_) ? (start_ + k) % 8 : 7 - k % 8;
            value = (value >> bit) & 1;
        }
    }
    const wxString text = FormatMemoryValue(value, displayType_, dataLength_);
    if (hideAddress)
        return text;
    return OperandName(k) + wxGetTranslation("= ") + text;
}
