#include "editor/editing/LadderClipData.h"

#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "support/bytes/ByteIO.h"

namespace {

// The smallest rung record: format word, three counts, the head element and an
// empty comment.
constexpr size_t MinRungBytes = 2 + 3 * 4 + 5 + 4;

bool IsCellType(int type)
{
    return type == ElemId::FREE || type == ElemId::HLINE || (type >= ElemType_First && type < ElemType_End);
}

// The PIN cells below the multi-row box at (row, column): the column is walked
// down over PIN and BODY cells, as the box claimed them.
uint32_t PinsBelow(const CRung& rung, int row, int column)
{
    uint32_t pins = 0;
    for (int i = row + 1; i < rung.GetRowCount(); ++i) {
        const int type = rung.GetElementAt(i, column)->GetType();
        if (!IsBoxCellType(static_cast<uint32_t>(type)))
            break;
        if (type == ElemId::PIN)
            ++pins;
    }
    return pins;
}

// A pasted rung must be one the editor can hold: a head cell, at least one
// row and column, every row as wide as the rung, cells of grid types, box
// cells that belong to a box, and each multi-row box with one PIN cell below
// it per further input row.
bool IsWellFormed(const CRung& rung)
{
    const CElement* head = rung.GetHeadElement();
    if (!head || head->GetType() != ElemId::RUNLABLE || rung.GetRowCount() < 1 || rung.GetColumnCount() < 1)
        return false;
    for (int i = 0; i < rung.GetRowCount(); ++i)
        if (rung.GetRow(i)->GetCount() != rung.GetColumnCount())
            return false;
    for (int i = 0; i < rung.GetRowCount(); ++i) {
        const CRungRow* row = rung.GetRow(i);
        for (int j = 0; j < row->GetCount(); ++j) {
            const CElement* e = row->GetAt(j);
            const int type = e->GetType();
            if (IsBoxCellType(static_cast<uint32_t>(type))) {
                if (!e->GetBoxOwner())
                    return false;
            } else if (!IsCellType(type)) {
                return false;
            } else if (e->IsBox() && PinsBelow(rung, i, j) + 1 != ElemDesc_GetInputs(type)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool LadderClip_EncodeElement(const CElement& element, std::string& out)
{
    ByteWriter w;
    if (!element.Save(w))
        return false;
    out = w.buffer();
    return true;
}

bool LadderClip_EncodeRungs(const std::vector<CRung*>& rungs, std::string& out)
{
    ByteWriter w;
    w.u32le(static_cast<uint32_t>(rungs.size()));
    for (CRung* rung : rungs)
        if (!rung || !rung->Save(w))
            return false;
    out = w.buffer();
    return true;
}

bool LadderClip_DecodeElement(const std::string& data, CElement& into)
{
    ByteReader in(data.data(), data.size());
    if (!into.Load(in) || !in.ok() || in.left() != 0)
        return false;
    return IsCellType(into.GetType());
}

bool LadderClip_DecodeRungs(const std::string& data, CNetworkList* owner, std::vector<std::unique_ptr<CRung>>& out)
{
    out.clear();
    ByteReader in(data.data(), data.size());
    const uint32_t count = in.u32le();
    if (!in.ok() || count > in.left() / MinRungBytes)
        return false;
    std::vector<std::unique_ptr<CRung>> rungs;
    for (uint32_t i = 0; i < count; ++i) {
        auto rung = std::make_unique<CRung>(owner);
        if (!rung->Load(in) || !IsWellFormed(*rung))
            return false;
        rungs.push_back(std::move(rung));
    }
    if (!in.ok() || in.left() != 0)
        return false;
    out = std::move(rungs);
    return true;
}
