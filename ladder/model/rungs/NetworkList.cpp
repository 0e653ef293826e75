/*
 * Keeps the rungs of a block in order and owns them: a rung that is taken in is deleted by the
 * list. A rung's number is meant to be its index plus one, which makes look-ups quick, but some
 * edits leave numbers behind until Renumber runs, so the look-ups check their guess and fall back
 * to a scan. Edits that change the set of rungs drop the held analysis. Not all of them lay the
 * rungs out again, so the caller of those that don't must call LayoutRungs.
 */
#include "ladder/model/rungs/NetworkList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

CNetworkList::CNetworkList(CProgramBlock* block, int blockType) : blockType_(blockType), block_(block) {}

CNetworkList::~CNetworkList()
{
    DeleteAllRungs();
}

void CNetworkList::DeleteAllRungs()
{
    std::vector<CRung*> rungs;
    // The list is emptied first, so code reached from BeforeDelete or a destructor finds no
    // half-deleted rungs in it.
    rungs.swap(rungs_);
    for (CRung* r : rungs) {
        r->BeforeDelete();
        delete r;
    }
    compileMsg_.Clear();
}

CRung* CNetworkList::GetRung(int index) const
{
    return index >= 0 && index < GetRungCount() ? rungs_[index] : nullptr;
}

void CNetworkList::Clear()
{
    ilLines_.Clear();
    DeleteAllRungs();
    secondLines_.Clear();
    symbols_.Clear();
}

bool CNetworkList::AppendRungs(int count)
{
    if (count > 0)
        rungs_.reserve(rungs_.size() + static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        CRung* rung = new CRung(this);
        rungs_.push_back(rung);
        rung->InitGrid();
    }
    DropAnalysis();
    LayoutRungs();
    return true;
}

// With where 1 the new rungs go after the cursor's rung, otherwise before it. For a cursor at
// index 2 and count 3, where 1 fills indexes 3 to 5 and moves the cursor to 5; otherwise they fill
// 2 to 4 and the cursor goes to 2.
bool CNetworkList::InsertRungs(CElement** cursor, int where, int count)
{
    if (!cursor || !*cursor || count < 1)
        return false;
    int i = IndexOfRung((*cursor)->GetRung());
    if (i < 0)
        return false;
    if (where == 1)
        ++i;
    // Made apart and put in at once: the rungs below move once, not once per new rung.
    std::vector<CRung*> made;
    made.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        CRung* rung = new CRung(this);
        rung->InitGrid();
        made.push_back(rung);
    }
    rungs_.insert(rungs_.begin() + i, made.begin(), made.end());
    CRung* target = where == 1 ? made.back() : made.front();
    *cursor = target->GetElementAt(0, 0);
    DropAnalysis();
    LayoutRungs();
    return true;
}

// A rung already in the list is refused, since owning it twice would delete it twice.
bool CNetworkList::Adoptable(const CRung* rung) const
{
    return rung && IndexOfRung(rung) < 0 && CRung::IsSizeAllowed(rung->GetRowCount(), rung->GetColumnCount());
}

// All rungs are checked before any is changed, so on false the list is untouched and the caller
// still owns them. On true they belong to the list.
bool CNetworkList::InsertRungList(CElement* cursor, const std::vector<CRung*>& rungs)
{
    if (!cursor)
        return false;
    const int at = IndexOfRung(cursor->GetRung());
    if (at < 0)
        return false;
    // One look-up per pasted rung, whatever the length of the list.
    std::unordered_set<const CRung*> taken(rungs_.begin(), rungs_.end());
    // The insert into the set also catches a rung that appears twice in the argument.
    for (const CRung* rung : rungs)
        if (!rung || !CRung::IsSizeAllowed(rung->GetRowCount(), rung->GetColumnCount()) ||
            !taken.insert(rung).second)
            return false;
    for (size_t k = 0; k < rungs.size(); ++k) {
        CRung* rung = rungs[k];
        rung->SetOwner(this);
        // Only the new rungs get numbers here. Two rungs put in at index 2 become 3 and 4, while
        // the rung that was number 3 moves to index 4 and keeps its number until Renumber.
        rung->SetNumber(at + static_cast<int>(k) + 1);
    }
    rungs_.insert(rungs_.begin() + at, rungs.begin(), rungs.end());
    DropAnalysis();
    Notify(ViewCode::Refresh);
    LayoutRungs();
    return true;
}

// Positions count from 1, and one past the last appends. Neither numbers nor layout are updated
// here.
bool CNetworkList::InsertRungAt(CRung* rung, int position)
{
    if (position <= 0 || position > GetRungCount() + 1 || !Adoptable(rung))
        return false;
    rung->SetOwner(this);
    rungs_.insert(rungs_.begin() + (position - 1), rung);
    DropAnalysis();
    return true;
}

// Positions count from 1 in the finished list and must rise strictly. With A B C in the list, X at
// 2 and Y at 4 give A X B Y C. Nothing is changed when any entry is refused.
bool CNetworkList::InsertRungsAt(const std::vector<RungAt>& rungs)
{
    if (rungs.empty())
        return true;
    std::unordered_set<const CRung*> taken(rungs_.begin(), rungs_.end());
    int count = GetRungCount();
    int last = 0;
    for (const RungAt& r : rungs) {
        // The limit grows with each accepted rung, which guarantees that the merge below never
        // runs out of old rungs before it reaches a position.
        if (r.position <= last || r.position > count + 1 || !r.rung ||
            !CRung::IsSizeAllowed(r.rung->GetRowCount(), r.rung->GetColumnCount()) || !taken.insert(r.rung).second)
            return false;
        last = r.position;
        ++count;
    }
    // A rung put in at a position above the earlier ones keeps it, so the
    // merged list has each new rung at its position and the old ones around
    // them in their order.
    std::vector<CRung*> merged;
    merged.reserve(static_cast<size_t>(count));
    size_t old = 0;
    for (const RungAt& r : rungs) {
        while (static_cast<int>(merged.size()) + 1 < r.position)
            merged.push_back(rungs_[old++]);
        r.rung->SetOwner(this);
        merged.push_back(r.rung);
    }
    merged.insert(merged.end(), rungs_.begin() + static_cast<std::ptrdiff_t>(old), rungs_.end());
    rungs_.swap(merged);
    DropAnalysis();
    return true;
}

void CNetworkList::DeleteRung(CRung* rung)
{
    const int i = IndexOfRung(rung);
    if (i >= 0) {
        // Taken out before BeforeDelete, so the list no longer shows a rung that is going away. A
        // rung that is not in the list is left alone.
        rungs_.erase(rungs_.begin() + i);
        rung->BeforeDelete();
        delete rung;
        DropAnalysis();
    }
    LayoutRungs();
}

// The count is cut to what is there: with 5 rungs, first 4 and count 10 delete two. The rungs left
// are not laid out here.
int CNetworkList::DeleteRungs(int first, int count)
{
    if (first < 1 || count < 1 || first > GetRungCount())
        return 0;
    const int deleted = std::min(count, GetRungCount() - (first - 1));
    const auto from = rungs_.begin() + (first - 1);
    // The pointers are copied out first, because erase invalidates from and the rungs are deleted
    // only afterwards.
    std::vector<CRung*> gone(from, from + deleted);
    rungs_.erase(from, from + deleted);
    for (CRung* rung : gone) {
        rung->BeforeDelete();
        delete rung;
    }
    DropAnalysis();
    return deleted;
}

// Pointers that are not in the list are ignored and repeated ones count once, since the walk goes
// over the list and not over the argument.
int CNetworkList::DeleteRungs(const std::vector<CRung*>& rungs)
{
    const std::unordered_set<const CRung*> doomed(rungs.begin(), rungs.end());
    std::vector<CRung*> gone;
    size_t kept = 0;
    for (CRung* rung : rungs_) {
        if (doomed.count(rung))
            gone.push_back(rung);
        else
            rungs_[kept++] = rung;
    }
    rungs_.resize(kept);
    for (CRung* rung : gone) {
        rung->BeforeDelete();
        delete rung;
    }
    if (!gone.empty())
        DropAnalysis();
    LayoutRungs();
    return static_cast<int>(gone.size());
}

bool CNetworkList::DeleteRungByNumber(int number)
{
    CRung* rung = FindRungByNumber(number);
    if (!rung)
        return false;
    DeleteRung(rung);
    return true;
}

bool CNetworkList::ReplaceRung(int number, CRung* rung)
{
    CRung* old = FindRungByNumber(number);
    if (!old || !rung)
        return false;
    // Tested before Adoptable, which would refuse a rung that is already in the list.
    if (old == rung)
        return true;
    if (!Adoptable(rung))
        return false;
    rung->SetOwner(this);
    // The new rung takes over the old one's number, so the numbering of the list stays as it was.
    rung->SetNumber(old->GetNumber());
    rungs_[IndexOfRung(old)] = rung;
    old->BeforeDelete();
    delete old;
    DropAnalysis();
    return true;
}

// Returns the number of rungs removed, not of rows; rungs that keep some rows may have lost
// others.
int CNetworkList::RemoveEmptyRungs()
{
    for (CRung* rung : rungs_)
        rung->RemoveEmptyRows();
    // The rungs left with rows close up in one pass.
    std::vector<CRung*> gone;
    size_t kept = 0;
    for (CRung* rung : rungs_) {
        if (rung->GetRowCount() > 0)
            rungs_[kept++] = rung;
        else
            gone.push_back(rung);
    }
    if (gone.empty())
        return 0;
    rungs_.resize(kept);
    for (CRung* rung : gone) {
        rung->BeforeDelete();
        delete rung;
    }
    DropAnalysis();
    // The sink gets one refresh for each removed rung.
    for (size_t n = 0; n < gone.size(); ++n)
        Notify(ViewCode::Refresh);
    return static_cast<int>(gone.size());
}

// Restores the rule that a rung's number is its index plus one.
void CNetworkList::Renumber()
{
    for (size_t i = 0; i < rungs_.size(); ++i)
        rungs_[i]->SetNumber(static_cast<int>(i) + 1);
}

CRung* CNetworkList::FindRungByNumber(int number) const
{
    // The guess counts only if the rung at that place really bears the number; after an insertion
    // it may not, and then the scan below finds the first that does.
    if (CRung* r = GetRung(number - 1); r && r->GetNumber() == number)
        return r;
    for (CRung* r : rungs_)
        if (r->GetNumber() == number)
            return r;
    return nullptr;
}

CElement* CNetworkList::GetElementAt(int number, int row, int column) const
{
    const CRung* rung = FindRungByNumber(number);
    return rung ? rung->GetElementAt(row, column) : nullptr;
}

// Reads the rung's number, so the pointer must be to a living rung even when it is not in the
// list.
int CNetworkList::IndexOfRung(const CRung* rung) const
{
    if (!rung)
        return -1;
    // A numbered list finds its rungs by their number.
    if (CRung* r = GetRung(rung->GetNumber() - 1); r == rung)
        return rung->GetNumber() - 1;
    auto it = std::find(rungs_.begin(), rungs_.end(), rung);
    return it == rungs_.end() ? -1 : static_cast<int>(it - rungs_.begin());
}

CRung* CNetworkList::GetFirstRung() const
{
    return rungs_.empty() ? nullptr : rungs_.front();
}

CRung* CNetworkList::NextRung(const CRung* rung) const
{
    const int i = IndexOfRung(rung);
    // After the last rung the index is out of range and GetRung returns null.
    return i < 0 ? nullptr : GetRung(i + 1);
}

CRung* CNetworkList::PrevRung(const CRung* rung) const
{
    const int i = IndexOfRung(rung);
    return i <= 0 ? nullptr : GetRung(i - 1);
}

bool CNetworkList::ContainsElement(const CElement* element) const
{
    for (const CRung* r : rungs_)
        if (r->ContainsElement(element))
            return true;
    return false;
}

namespace {

CElement* SameColumn(const CRungRow* row, int column)
{
    if (!row)
        return nullptr;
    CElement* e = row->GetAt(column);
    // A row too short for the column yields its last element, so moving up or down does not stop
    // there.
    return e ? e : row->Last();
}

// The element in `element`'s column on the row below it (`down`) or above it,
// in the next or previous rung where its rung ends.
CElement* ElementInColumnBeside(const CNetworkList& list, const CElement* element, bool down)
{
    if (!element || !element->GetParentRow() || !element->GetRung())
        return nullptr;
    const CRungRow* row = element->GetParentRow();
    const int column = row->IndexOf(element);
    if (column < 0)
        return nullptr;
    const CRung* rung = element->GetRung();
    const CRungRow* beside = down ? rung->NextRow(row) : rung->PrevRow(row);
    if (!beside) {
        const CRung* other = down ? list.NextRung(rung) : list.PrevRung(rung);
        // Going down enters the next rung at its first row, going up enters the previous one at
        // its last.
        beside = !other ? nullptr : down ? other->GetFirstRow() : other->GetLastRow();
    }
    return SameColumn(beside, column);
}

} // namespace

CElement* CNetworkList::NextElement(const CElement* element) const
{
    return ElementInColumnBeside(*this, element, true);
}

CElement* CNetworkList::PrevElement(const CElement* element) const
{
    return ElementInColumnBeside(*this, element, false);
}

// Stacks the rungs from 0 downwards, each starting where Layout ended the one before plus the gap.
// At a scale of 1.5 the gap is cut from 7.5 to 7. The result includes the gap after the last rung
// and is 0 for an empty list.
int CNetworkList::LayoutRungs()
{
    const int gap = static_cast<int>(5 * LadderLayoutMetrics().ContentScale());
    int y = 0;
    for (CRung* r : rungs_) {
        r->SetTop(y);
        y = r->Layout() + gap;
    }
    return y;
}

void CNetworkList::EvaluatePowerFlow(IElementMonitor* monitor)
{
    for (CRung* r : rungs_)
        r->EvaluatePowerFlow(monitor);
}

void CNetworkList::RevalidateElements()
{
    for (CRung* r : rungs_)
        r->RevalidateElements();
}

void CNetworkList::UpdateAllSymbolRows()
{
    for (CRung* r : rungs_)
        r->UpdateSymbolRows(true);
}

void CNetworkList::VisitElements(std::vector<CCrossRefEntry>& results, const wxString& text, int)
{
    for (size_t k = 0; k < rungs_.size(); ++k) {
        CRung* rung = rungs_[k];
        // Set before the rows are visited, so a number read during the visit matches the rung's
        // position.
        rung->SetNumber(static_cast<int>(k) + 1);
        for (int i = 0; i < rung->GetRowCount(); ++i)
            rung->GetRow(i)->VisitElements(results, text, block_, i);
    }
}

// Indents each rung by the nesting of its MCS context. A context equal to the one below the top
// steps back, a new one goes a level deeper: null, A, B, A, null print at depths 0, 1, 2, 1, 0.
void CNetworkList::Dump(wxString& text) const
{
    constexpr int kDepths = 10;
    const CElement* stack[kDepths] = {};
    int depth = 0;
    for (const CRung* rung : rungs_) {
        const CElement* c = rung->GetMcsContext();
        if (c == stack[depth]) {
        } else if (depth > 0 && c == stack[depth - 1]) {
            --depth;
        } else if (depth == 0 && !c) {
        } else if (depth + 1 < kDepths) {
            stack[++depth] = c;
        } else {
            // Contexts that change without nesting stay at the deepest level.
            stack[depth] = c;
        }
        text += wxString('\t', depth);
        // Only the low 32 bits of the address are printed, to fit eight digits; they just tell
        // contexts apart.
        if (c)
            text += wxString::Format("0x%.8X:Network %d\r\n",
                                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(c) & 0xFFFFFFFFu),
                                     rung->GetNumber());
        else
            text += wxString::Format("NULL:Network %d\r\n", rung->GetNumber());
    }
}

void CNetworkList::DropAnalysis()
{
    // The flag saves a walk over all rungs when no analysis is held, while the compile messages
    // are cleared in either case.
    if (analysisHeld_) {
        for (CRung* r : rungs_)
            r->DropAnalysis();
        analysisHeld_ = false;
    }
    compileMsg_.Clear();
}

void CNetworkList::Notify(int code)
{
    if (sink_)
        sink_->OnNetworkListChanged(code);
}

CSymbol* CNetworkList::FindLocalSymbol(const wxString& name) const
{
    return symbols_.FindInOrder(name);
}
