/*
 * Sorts a document's used operand texts into byte and bit usage rows, holds the cross index
 * entries, and ties both to an open cross view. Update sets the validity, rebuilds the usage rows
 * and attaches the table to the view again. Rebuild splits the operand list by area prefix and
 * gives each area to one of two builders, which collect rows locally, sort them and append them to
 * the shared lists. The view is a plain pointer, so the destructor and Detach clear it and hand
 * the view a null table.
 */
#include "editor/views/CrossRefTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

// Indexed by area number, with the prefixes for bit, byte, word and double word access. Areas that
// repeat one prefix are not told apart by size and go through BuildObjectUsage.
const CrossAreaPrefix CrossAreaPrefixes[CrossArea_Count] = {
    {"I", "IB", "IW", "ID"},   {"Q", "QB", "QW", "QD"},     {"M", "MB", "MW", "MD"},    {"S", "SB", "SW", "SD"},
    {"L", "LB", "LW", "LD"},   {"T", "T", "T", "T"},        {"C", "C", "C", "C"},       {"HC", "HC", "HC", "HC"},
    {"AIW", "AIW", "AIW", "AIW"}, {"AQW", "AQW", "AQW", "AQW"}, {"SM", "SMB", "SMW", "SMD"}, {"V", "VB", "VW", "VD"},
    {"AC", "AC", "AC", "AC"},
};

namespace {

// The list is made on first use and holds plain pointers, so a view has to unregister before it is
// destroyed.
std::vector<ICrossView*>& LiveViews()
{
    static std::vector<ICrossView*> views;
    return views;
}

// The unsigned decimal number that makes up all of `text`; false otherwise.
bool ReadNumber(const wxString& text, int& value)
{
    // Nine digits at most keep the value at or below 999999999, which fits an int without
    // overflow.
    if (text.empty() || text.length() > 9)
        return false;
    value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return true;
}

// Takes every text that starts with `prefix` out of `from` into `to`, in order.
// Room for `n` texts up front: the library's string array grows by a fixed
// step past a few thousand entries, which makes long lists quadratic.
void Reserve(wxArrayString& list, size_t n)
{
    list.Alloc(n);
}

void Reserve(std::vector<wxString>& list, size_t n)
{
    list.reserve(n);
}

// Moves the texts that start with `prefix` from `from` to `to`, in order.
template <typename From>
void MoveByPrefix(From& from, std::vector<wxString>& to, const wxString& prefix)
{
    From rest;
    // Both outcomes are possible for every text, so room is taken for the case where none matches.
    Reserve(rest, from.size());
    for (wxString& t : from)
        if (t.StartsWith(prefix))
            to.push_back(std::move(t));
        else
            rest.push_back(std::move(t));
    from.swap(rest);
}

wxString PadLabel(const wxString& label)
{
    return wxString::Format("%-6s", label);
}

using RowList = std::vector<std::unique_ptr<CrossUsageRow>>;

// The row of `key`, made with the label `label(key)` gives when there is none.
template <typename Label>
CrossUsageRow& FindOrAdd(RowList& rows, int key, Label label)
{
    // A linear search, since the rows are not sorted until AppendSorted. Each row is a separate
    // heap object, so a returned reference stays good when a later call grows the vector.
    for (auto& r : rows)
        if (r->key == key)
            return *r;
    auto row = std::make_unique<CrossUsageRow>();
    row->key = key;
    row->label = PadLabel(label(key));
    rows.push_back(std::move(row));
    return *rows.back();
}

void AppendSorted(RowList& local, RowList& target)
{
    // Sorting the local list before appending puts rows in address order within an area and leaves
    // the rows of earlier areas in place.
    std::stable_sort(local.begin(), local.end(), [](const auto& a, const auto& b) { return a->key < b->key; });
    for (auto& r : local)
        target.push_back(std::move(r));
}

} // namespace

ICrossView* CrossView_Latest()
{
    return LiveViews().empty() ? nullptr : LiveViews().back();
}

void CrossView_Register(ICrossView* view)
{
    // Taking the view out first keeps it in the list once and makes a view that registers again
    // the latest.
    CrossView_Unregister(view);
    LiveViews().push_back(view);
}

void CrossView_Unregister(ICrossView* view)
{
    auto& v = LiveViews();
    v.erase(std::remove(v.begin(), v.end(), view), v.end());
}

CCrossRefTable::CCrossRefTable(CLadderDoc* document) : document_(document) {}

CCrossRefTable::~CCrossRefTable()
{
    // A frame still open (closing later) must not reach this table.
    if (ICrossView* view = view_) {
        // Cleared before the call, so that anything the view calls back here finds no view
        // attached.
        view_ = nullptr;
        view->AttachTable(nullptr);
    }
    ClearEntries();
    ClearUsage();
}

CCrossRefEntry* CCrossRefTable::NewEntry()
{
    // Only one entry can be pending: a second call before AddEntry destroys the first, and the
    // pointer handed out for it with it.
    pending_ = std::make_unique<CCrossRefEntry>();
    return pending_.get();
}

void CCrossRefTable::AddEntry()
{
    // The move leaves pending_ empty, so calling this again without NewEntry adds nothing.
    if (pending_)
        entries_.push_back(std::move(pending_));
}

void CCrossRefTable::AddEntry(const CCrossRefEntry& entry)
{
    *NewEntry() = entry;
    AddEntry();
}

void CCrossRefTable::ClearEntries()
{
    entries_.clear();
    pending_.reset();
}

void CCrossRefTable::ClearUsage()
{
    byteRows_.clear();
    bitRows_.clear();
}

const CCrossRefEntry* CCrossRefTable::GetEntry(int i) const
{
    return i >= 0 && i < GetEntryCount() ? entries_[static_cast<size_t>(i)].get() : nullptr;
}

const CrossUsageRow* CCrossRefTable::GetByteRow(int i) const
{
    return i >= 0 && i < GetByteRowCount() ? byteRows_[static_cast<size_t>(i)].get() : nullptr;
}

const CrossUsageRow* CCrossRefTable::GetBitRow(int i) const
{
    return i >= 0 && i < GetBitRowCount() ? bitRows_[static_cast<size_t>(i)].get() : nullptr;
}

void CCrossRefTable::Update(bool valid)
{
    // Going from invalid to invalid does nothing, whereas each call with true rebuilds, even if
    // the table was valid already.
    if (!valid && !valid_)
        return;
    valid_ = valid;
    Rebuild();
    RefreshView();
}

void CCrossRefTable::Rebuild()
{
    if (document_)
        Rebuild(document_->UsedOperands());
}

// Consumes the caller's list: texts with a known prefix are moved out, and only unmatched ones
// remain. The builders only append, so ClearUsage has to run first if earlier rows should not
// stay.
void CCrossRefTable::Rebuild(wxArrayString& used)
{
    std::vector<wxString> areas[CrossArea_Count];
    // "SM" first: area 3's "S" would take these texts.
    MoveByPrefix(used, areas[CrossArea_SM], CrossAreaPrefixes[CrossArea_SM].bit);
    // A text goes to the first area whose prefix it starts with, so the order of the table matters
    // where one prefix begins another.
    for (int a = 0; a < CrossArea_Count; ++a)
        MoveByPrefix(used, areas[a], CrossAreaPrefixes[a].bit);
    // The order of these calls is the order of the areas in the usage grids.
    for (int a = 0; a <= 4; ++a)
        BuildAreaUsage(a, std::move(areas[a]));
    for (int a = 5; a <= 9; ++a)
        BuildObjectUsage(a, areas[a]);
    BuildAreaUsage(10, std::move(areas[10]));
    BuildAreaUsage(11, std::move(areas[11]));
}

void CCrossRefTable::BuildObjectUsage(int area, const std::vector<wxString>& texts)
{
    const wxString prefix = CrossAreaPrefixes[area].byte;
    RowList rows;
    for (const wxString& t : texts) {
        int n = 0;
        if (!t.StartsWith(prefix) || !ReadNumber(t.Mid(prefix.length()), n))
            continue;
        // Ten objects share a row: T37 has key 3, the label T30 and its mark at index 7.
        CrossUsageRow& row = FindOrAdd(rows, n / 10, [&](int key) { return wxString::Format("%s%d", prefix, key * 10); });
        row.marks[static_cast<size_t>(n % 10)] = CrossMark::Used;
    }
    AppendSorted(rows, byteRows_);
}

// Takes the texts by value because each size pass removes its own from the list; what is left at
// the end is read as bit operands.
void CCrossRefTable::BuildAreaUsage(int area, std::vector<wxString> texts)
{
    const CrossAreaPrefix& p = CrossAreaPrefixes[area];
    const wxString bytePrefix = p.byte;
    RowList bytes, bits;
    auto byteRow = [&](int key) -> CrossUsageRow& {
        return FindOrAdd(bytes, key, [&](int k) { return wxString::Format("%s%d", bytePrefix, k * 10); });
    };
    // Marks `count` addresses from `a` on, running into the next row.
    auto mark = [&](int a, int count, char m) {
        // The row is looked up for each address, as an operand can cross a decade: VD8 marks 8 and
        // 9 in row VB0 and 10 and 11 in row VB10.
        for (int i = 0; i < count; ++i)
            byteRow((a + i) / 10).marks[static_cast<size_t>((a + i) % 10)] = m;
    };
    // One pass per operand size: the texts with that prefix leave the list.
    auto pass = [&](const char* prefix, int size, char m) {
        std::vector<wxString> taken;
        MoveByPrefix(texts, taken, prefix);
        for (const wxString& t : taken) {
            int a = 0;
            if (ReadNumber(t.Mid(wxStrlen(prefix)), a))
                mark(a, size, m);
        }
    };
    // Runs from large to small, so the smaller access wins where operands overlap: VD100 with
    // VB100 leaves the byte mark at 100 and the double word mark at 101 to 103.
    pass(p.doubleWord, 4, CrossMark::DoubleWord);
    pass(p.word, 2, CrossMark::Word);
    pass(p.byte, 1, CrossMark::Byte);

    // The mark each byte had before its first bit operand.
    std::map<int, char> earlier;
    const wxString bitPrefix = p.bit;
    for (const wxString& t : texts) {
        if (!t.StartsWith(bitPrefix))
            continue;
        const wxString rest = t.Mid(bitPrefix.length());
        const size_t dot = rest.rfind('.');
        int a = 0;
        // Exactly one character may follow the last dot: 10.3 has its dot at 2 and length 4 and
        // passes, 10.12 does not.
        if (dot == wxString::npos || dot + 2 != rest.length() || !ReadNumber(rest.Left(dot), a))
            continue;
        const wxUniChar digit = rest.Last();
        if (digit < '0' || digit > '7')
            continue;
        const size_t bit = digit.GetValue() - '0';
        CrossUsageRow& byte = byteRow(a / 10);
        char& m = byte.marks[static_cast<size_t>(a % 10)];
        // The old mark is saved only on the first bit operand of a byte; later ones would find the
        // bit mark itself and lose what was there.
        if (m != CrossMark::Bits) {
            earlier[a] = m;
            m = CrossMark::Bits;
        }
        CrossUsageRow& row = FindOrAdd(bits, a, [&](int k) { return wxString::Format("%s%d.0", bitPrefix, k); });
        row.marks[bit] = CrossMark::Bits;
        const char before = earlier.count(a) ? earlier[a] : CrossMark::Unused;
        // The other bits show how the whole byte is used. With VW10 and V10.3, bit 3 gets the bit
        // mark and the other seven the word mark. Bits marked by earlier operands are kept.
        for (size_t b = 0; b < 8; ++b)
            if (row.marks[b] != CrossMark::Bits)
                row.marks[b] = before;
    }
    AppendSorted(bytes, byteRows_);
    AppendSorted(bits, bitRows_);
}

void CCrossRefTable::ShowView()
{
    if (!document_)
        return;
    ILadderDocHost& host = document_->GetHost();
    // For a locked document the view is opened if need be, but this table is not attached to it.
    if (document_->IsLocked()) {
        if (!host.IsViewOpen(ViewKey::Cross))
            host.OpenView(ViewKey::Cross);
        return;
    }
    if (host.IsViewOpen(ViewKey::Cross)) {
        host.ActivateView(ViewKey::Cross);
        return;
    }
    host.OpenView(ViewKey::Cross);
    // Opening may fail, so the host is asked again. Taking the latest view relies on the new one
    // having registered itself before OpenView returns.
    view_ = host.IsViewOpen(ViewKey::Cross) ? CrossView_Latest() : nullptr;
    if (view_)
        view_->AttachTable(this);
}

void CCrossRefTable::RefreshView()
{
    if (view_)
        view_->AttachTable(this);
}

void CCrossRefTable::Detach()
{
    if (ICrossView* view = view_) {
        // Runs while view_ is still set, so that a table that was valid is shown as invalid before
        // the view lets go of it.
        Update(false);
        view_ = nullptr;
        view->AttachTable(nullptr);
        view->RequestClose();
    }
    // Has to follow Update, whose rebuild can add usage rows again.
    ClearEntries();
    ClearUsage();
}

bool CCrossRefTable::GoToEntry(int row)
{
    if (!valid_ || row < 0 || row >= GetEntryCount())
        return false;
    const CCrossRefEntry& e = *entries_[static_cast<size_t>(row)];
    // An entry without a block has nowhere to go, and this still counts as success.
    if (!e.block)
        return true;
    // The entry's block and element must still be in the project.
    CProgramBlocks* blocks = document_ ? document_->GetBlocks() : nullptr;
    if (!blocks)
        return false;
    // The stored pointers may be stale, so e.block is compared with the live blocks before it is
    // used.
    const CProgramBlocks::List all = blocks->AllBlocks();
    if (std::find(all.begin(), all.end(), e.block) == all.end())
        return false;
    bool found = false;
    if (const CNetworkList* list = e.block->GetNetworks())
        for (int i = 0; i < list->GetRungCount() && !found; ++i) {
            const CRung* rung = list->GetRung(i);
            // The stored rung and element are only compared by address, never read; the walk goes
            // through the rungs the block holds now.
            if (rung != e.rung)
                continue;
            for (int r = 0; r < rung->GetRowCount() && !found; ++r)
                for (int c = 0; c < rung->GetRow(r)->GetCount() && !found; ++c)
                    found = rung->GetElementAt(r, c) == e.element;
        }
    if (!found)
        return false;
    // The block and the ladder view are brought up first, then the element is shown in them.
    blocks->ShowBlock(e.block);
    document_->GetHost().ActivateView(ViewKey::Ladder);
    e.block->ShowElement(e.element);
    return true;
}
