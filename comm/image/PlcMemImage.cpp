/*
 * Maps operands to byte addresses through the PlcModule functions and keeps values and the used
 * mask side by side under the same addresses. ApplyTextList and MarkUsed set the mask, StoreValues
 * fills the values, and GetBit, GetValue and GetValueText read them back. The private helpers
 * ReadLE, Mark and MarkBit take no lock and expect the caller to hold the value lock. That mutex
 * is not recursive, so a method holding it must not call a public one that locks it again.
 */
#include "comm/image/PlcMemImage.h"

#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/ParamProcess.h"

#include <algorithm>
#include <cstring>

namespace {

namespace OT = OperandType;

// Data type codes of the operand kinds.
enum { DT_S16 = 4, DT_REAL = 7 };
// The operand kind that takes every operand form.
constexpr int kAnyOperandKind = 29;
// "VB" is marked at most this far.
constexpr int kVbMarkLimit = 1024;

bool IsBitArea(int t) { return t >= OT::I && t <= OT::V; }

} // namespace

// Bits above 15 of the input are ignored: 0x8000 becomes 0xFFFF8000, which is -32768, and 0x12345
// becomes 0x2345.
uint32_t SignExtend16(uint32_t word) { return (word & 0x8000) ? (word | 0xFFFF0000u) : (word & 0xFFFFu); }

CPlcMemImage::CPlcMemImage(int model) { SetPlcType(model); }

bool CPlcMemImage::SetPlcType(int model)
{
    const int ram = PlcModule_RamSize(model);
    // A model that does not fit is still remembered, but with a RAM size of 0, so reads give 0 and
    // marks have no effect.
    const bool fits = ram >= 0 && ram <= kRegionSize;
    {
        // Both locks are taken in the order value, then offline, here and in Clear; another order
        // elsewhere could deadlock. The block ends before Clear, which takes them again.
        std::lock_guard<std::mutex> a(m_valueLock);
        std::lock_guard<std::mutex> b(m_offlineLock);
        m_model = model;
        m_ramSize = fits ? ram : 0;
    }
    Clear();
    return fits;
}

void CPlcMemImage::Clear()
{
    std::lock_guard<std::mutex> a(m_valueLock);
    std::lock_guard<std::mutex> b(m_offlineLock);
    std::fill(m_values.begin(), m_values.end(), 0);
    std::fill(m_used.begin(), m_used.end(), 0);
    std::fill(m_offline.begin(), m_offline.end(), 0);
}

uint32_t CPlcMemImage::ReadLE(int address, int width) const
{
    uint32_t v = 0;
    // The whole width must lie inside the RAM; a value that is partly outside reads as 0, not as
    // its available bytes.
    if (address < 0 || width <= 0 || address + width > m_ramSize)
        return 0;
    // Runs from the highest byte down, so bytes 0x34, 0x12 give 0x1234. At most 4 bytes go into
    // the result.
    for (int i = std::min(width, 4) - 1; i >= 0; --i)
        v = v << 8 | m_values[static_cast<size_t>(address + i)];
    return v;
}

int CPlcMemImage::GetBit(int area, uint32_t address) const
{
    if (!OperandType_IsBit(area))
        return 0;
    const int at = PlcModule_OperandAddr(m_model, area, address);
    std::lock_guard<std::mutex> lk(m_valueLock);
    if (at < 0 || at >= m_ramSize)
        return 0;
    // The address counts bits: address 10 takes bit 2 of the byte found above.
    return (m_values[static_cast<size_t>(at)] >> (address % 8)) & 1;
}

uint32_t CPlcMemImage::RawValue(int area, uint32_t address, bool signedTimers) const
{
    // GetBit takes the value lock itself, so it is called before this method locks.
    if (IsBitArea(area))
        return static_cast<uint32_t>(GetBit(area, address));
    // For timers and counters the 16-bit current value is read, not the status bit that GetBit
    // would give.
    if (area == OT::T || area == OT::C) {
        const int at = PlcModule_OperandAddr(m_model, area == OT::T ? OT::Tcur : OT::Ccur, address);
        std::lock_guard<std::mutex> lk(m_valueLock);
        const uint32_t v = ReadLE(at, 2);
        return signedTimers ? SignExtend16(v) : v;
    }
    const int at = PlcModule_OperandAddr(m_model, area, address);
    std::lock_guard<std::mutex> lk(m_valueLock);
    return ReadLE(at, OperandType_Size(area));
}

uint32_t CPlcMemImage::GetValue(const CElementParam& operand) const
{
    const int area = operand.GetArea();
    // A constant carries its own value, so no memory is read.
    if (OperandType_IsConst(area))
        return operand.GetValue();
    if (area > OT::HC)
        return 0;
    // Timer values come unsigned here and are extended just for signed 16-bit kinds: 0xFFFF is -1
    // for those and 65535 for others.
    uint32_t v = RawValue(area, operand.GetValue(), false);
    if (OperandKind_DataType(operand.GetKind()) == DT_S16)
        v = SignExtend16(v);
    return v;
}

bool CPlcMemImage::GetValueText(wxString& text, const CElementParam& operand) const
{
    const int area = operand.GetArea();
    // These operands have no value to show; the text is emptied and the call still succeeds.
    if (OperandType_IsConst(area) || (area >= OT::AC && area <= OT::AddrC) || area >= OperandType_Count) {
        text.clear();
        return true;
    }
    // Unlike GetValue, timers and counters are sign-extended whatever the operand kind, so 0xFFFF
    // shows as -1. Areas from AddrSMB on show as zero.
    const uint32_t v = area >= OT::AddrSMB ? 0 : RawValue(area, operand.GetValue(), true);
    const int type = OperandKind_DataType(operand.GetKind());
    if (type == DT_S16) {
        text = wxString::Format("%d", static_cast<int32_t>(SignExtend16(v)));
    } else if (type == DT_REAL) {
        float f;
        // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0.
        std::memcpy(&f, &v, sizeof f);
        text = FormatFloatOperand(f);
    } else if (type >= 0 && type <= DT_REAL) {
        text = wxString::Format("%d", static_cast<int32_t>(v));
    }
    return true;
}

// Every byte is checked by itself, so a range that crosses the end of the RAM is marked up to the
// end, and a negative start marks nothing below 0.
void CPlcMemImage::Mark(int address, int count)
{
    for (int i = 0; i < count; ++i) {
        const int a = address + i;
        if (a >= 0 && a < m_ramSize)
            m_used[static_cast<size_t>(a)] = 0xFF;
    }
}

void CPlcMemImage::MarkBit(int address, int bit)
{
    // ORed in, so marks of other bits in the same byte survive.
    if (address >= 0 && address < m_ramSize)
        m_used[static_cast<size_t>(address)] |= static_cast<uint8_t>(1u << (bit % 8));
}

// Adds to the existing marks; call Clear first when operands of an earlier program should no
// longer count, which also zeroes the values.
void CPlcMemImage::ApplyTextList(const wxArrayString& texts)
{
    std::lock_guard<std::mutex> lk(m_valueLock);
    for (const wxString& original : texts) {
        wxString text = original;
        uint32_t value = 0;
        int type = OperandType::None;
        // A text that is no valid operand for this model is skipped and the rest are still
        // applied.
        if (Operand_Check(text, m_model, kAnyOperandKind, value, type) != Operand_CheckOk())
            continue;
        const int at = PlcModule_OperandAddr(m_model, type, value);
        if (at < 0)
            continue;
        if (IsBitArea(type)) {
            MarkBit(at, static_cast<int>(value % 8));
        } else if (type == OT::T || type == OT::C) {
            // A timer or counter needs two places: its status bit and the two bytes of its current
            // value.
            MarkBit(at, static_cast<int>(value % 8));
            Mark(PlcModule_OperandAddr(m_model, type == OT::T ? OT::Tcur : OT::Ccur, value), 2);
        } else if (type >= OT::IB && type <= OT::LB) {
            Mark(at, 1);
        } else if ((type >= OT::IW && type <= OT::LW) || type == OT::AIW || type == OT::AQW) {
            Mark(at, 2);
        } else if (type >= OT::ID && type <= OT::HC) {
            Mark(at, 4);
        }
    }
    // The areas monitored whatever the program uses.
    auto area = [&](int type, int bytes) {
        const int base = PlcModule_AreaBase(m_model, type);
        if (base >= 0)
            Mark(base, bytes);
    };
    for (int t : {OT::IB, OT::QB, OT::MB, OT::SMB, OT::SB})
        area(t, PlcModule_AreaSize(m_model, t));
    // Status bits are packed eight to a byte and current values take two bytes: 256 timers mean 32
    // bytes here and 512 bytes for Tcur.
    area(OT::T, PlcModule_AreaSize(m_model, OT::T) / 8);
    area(OT::C, PlcModule_AreaSize(m_model, OT::C) / 8);
    area(OT::Tcur, 2 * PlcModule_AreaSize(m_model, OT::T));
    area(OT::Ccur, 2 * PlcModule_AreaSize(m_model, OT::C));
    area(OT::AIW, 2 * PlcModule_AreaSize(m_model, OT::AIW));
    // The analogue outputs by their own count.
    area(OT::AQW, 2 * PlcModule_AreaSize(m_model, OT::AQW));
    // With 8192 bytes of V memory the first 1024 are marked here; bytes beyond that need a text
    // that names them or a MarkUsed call.
    area(OT::VB, std::min(PlcModule_AreaSize(m_model, OT::VB), kVbMarkLimit));
}

void CPlcMemImage::MarkUsed(int address, int count)
{
    std::lock_guard<std::mutex> lk(m_valueLock);
    Mark(address, count);
}

bool CPlcMemImage::StoreValues(uint32_t address, const uint8_t* bytes, uint32_t count)
{
    std::lock_guard<std::mutex> lk(m_valueLock);
    // Added in 64 bits because a 32-bit sum could wrap: 0xFFFFFFF0 plus 0x20 would become 0x10 and
    // pass. Nothing is copied unless the whole block fits.
    if (!bytes || static_cast<uint64_t>(address) + count > static_cast<uint64_t>(m_ramSize))
        return false;
    std::memcpy(m_values.data() + address, bytes, count);
    return true;
}

std::vector<uint8_t> CPlcMemImage::UsedMask() const
{
    std::lock_guard<std::mutex> lk(m_valueLock);
    // The range stays inside the vector because SetPlcType limits the RAM size to kRegionSize.
    return std::vector<uint8_t>(m_used.begin(), m_used.begin() + m_ramSize);
}

std::vector<uint8_t> CPlcMemImage::Values(uint32_t address, uint32_t count) const
{
    std::vector<uint8_t> out(count, 0);
    std::lock_guard<std::mutex> lk(m_valueLock);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t a = static_cast<uint64_t>(address) + i;
        if (a < static_cast<uint64_t>(m_ramSize))
            out[i] = m_values[a];
    }
    return out;
}

std::unique_ptr<IPlcMemImage> CreatePlcMemImage(int model) { return std::make_unique<CPlcMemImage>(model); }

CPlcMemImage* CurrentPlcMemImage() { return dynamic_cast<CPlcMemImage*>(CurrentMemImage()); }

bool MemImage_StoreValues(uint32_t address, const uint8_t* bytes, uint32_t count)
{
    CPlcMemImage* image = CurrentPlcMemImage();
    return image && image->StoreValues(address, bytes, count);
}

bool MemImage_GetUsedMask(std::vector<uint8_t>& mask)
{
    CPlcMemImage* image = CurrentPlcMemImage();
    // Without an image the caller's mask is left unchanged.
    if (!image)
        return false;
    mask = image->UsedMask();
    return true;
}
