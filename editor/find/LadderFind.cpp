/*
 * Runs a text search over the blocks of the open project and keeps the results as a list of hits
 * addressed by row number. Search and Redo both fill the list through Collect; operations that
 * touch a hit go through Entry, which looks it up in the project again before its element is used.
 * Replacing edits the elements at once but leaves the document's modified mark alone, so the
 * caller follows a replacement with Changed. Free functions beside the session supply the contact
 * kinds, the recent texts and the stepping from row to row.
 */
#include "editor/find/LadderFind.h"

#include <algorithm>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

std::vector<LadderContactKind> LadderFind_ContactFindKinds()
{
    // Starting from the replace list keeps the first four rows of both lists identical.
    std::vector<LadderContactKind> kinds = LadderFind_ContactReplaceKinds();
    kinds.push_back({"全部", LadderFind_AllContacts()});
    return kinds;
}

std::vector<LadderContactKind> LadderFind_ContactReplaceKinds()
{
    return {{"常开", ElemType_FromName("||")},
            {"常闭", ElemType_FromName("|/|")},
            {"上升沿", ElemType_FromName("|DP|")},
            {"下降沿", ElemType_FromName("|DF|")}};
}

int LadderFind_AllContacts()
{
    // The element count serves as a marker, not as a kind to set: ReplaceContactAll compares its
    // `find` argument with it to accept every contact.
    return ElemType_End;
}

bool LadderFind_IsContact(int type)
{
    for (const LadderContactKind& k : LadderFind_ContactReplaceKinds())
        if (k.type == type)
            return true;
    return false;
}

void LadderFind_AddHistory(std::vector<wxString>& list, const wxString& text)
{
    // Erasing before inserting lets the newest spelling win: adding "m0" to "X1", "M0" gives "m0",
    // "X1". The text must not refer to an entry of the list, because the erase moves entries.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const wxString& s) { return s.CmpNoCase(text) == 0; }),
               list.end());
    list.insert(list.begin(), text);
    if (list.size() > static_cast<size_t>(LadderFindHistoryMax))
        list.resize(LadderFindHistoryMax);
}

std::vector<wxString>& LadderFind_FindHistory()
{
    // One list for the whole process, handed out by reference so that changes persist. The
    // session's own findHistory member is a separate list, and Search records there.
    static std::vector<wxString> list;
    return list;
}

std::vector<wxString>& LadderFind_ReplaceHistory()
{
    static std::vector<wxString> list;
    return list;
}

int LadderFind_NextRow(int current, int count)
{
    if (count <= 0)
        return -1;
    // With three rows, -1 gives 0, 0 gives 1, 1 gives 2 and 2 wraps to 0. A stale row past the end
    // also restarts at 0.
    if (current < 0 || current >= count - 1)
        return 0;
    return current + 1;
}

CLadderFindSession::CLadderFindSession(std::function<CLadderDoc*()> document) : document_(std::move(document)) {}

bool CLadderFindSession::Search(const wxString& text)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    if (t.empty())
        return false;
    // Stored before the project is asked for, so a search that fails for lack of a project can
    // still be run later by Redo.
    text_ = t;
    LadderFind_AddHistory(findHistory, t);
    return Collect();
}

bool CLadderFindSession::Redo()
{
    if (text_.empty())
        return false;
    return Collect();
}

bool CLadderFindSession::Collect()
{
    CLadderDoc* doc = document_ ? document_() : nullptr;
    if (!doc)
        return false;
    // While the list is refilled the session counts as not built, so GetCount answers 0 and Entry
    // answers null.
    built_ = false;
    hits_.clear();
    doc->ForAllBlocks(hits_, text_, 0);
    built_ = true;
    return true;
}

CCrossRefEntry* CLadderFindSession::LiveEntry(int row)
{
    // The cast is sound because this method is not const and the hit lives in the session's own
    // non-const vector.
    return const_cast<CCrossRefEntry*>(Entry(row));
}

const CCrossRefEntry* CLadderFindSession::Entry(int row) const
{
    if (!built_ || row < 0 || row >= static_cast<int>(hits_.size()))
        return nullptr;
    const CCrossRefEntry& e = hits_[static_cast<size_t>(row)];
    CLadderDoc* doc = document_ ? document_() : nullptr;
    CProgramBlocks* blocks = doc ? doc->GetBlocks() : nullptr;
    if (!blocks || !e.block)
        return nullptr;
    // Compared as addresses only: the block, rung and element may be gone.
    const CProgramBlocks::List all = blocks->AllBlocks();
    // The block must be found among the current ones before e.block is followed; the rung and the
    // element get the same treatment below.
    if (std::find(all.begin(), all.end(), e.block) == all.end())
        return nullptr;
    const CNetworkList* list = e.block->GetNetworks();
    if (!list)
        return nullptr;
    for (int i = 0; i < list->GetRungCount(); ++i) {
        const CRung* rung = list->GetRung(i);
        if (rung != e.rung)
            continue;
        // The element may have moved within its rung and still counts. The operand index is
        // checked as well, since the element may now have fewer parameters than when it was found.
        for (int r = 0; r < rung->GetRowCount(); ++r)
            for (int c = 0; c < rung->GetRow(r)->GetCount(); ++c)
                if (rung->GetElementAt(r, c) == e.element)
                    return e.operandIndex >= 0 && e.operandIndex < e.element->GetParamCount() ? &e : nullptr;
    }
    return nullptr;
}

wxString CLadderFindSession::CellText(int row, int column) const
{
    const CCrossRefEntry* e = Entry(row);
    if (!e)
        return wxString();
    switch (column) {
    case 0: return e->text;
    case 1: return wxString::Format("%s:(%s)", e->block->GetName(), e->block->GetShortName());
    case 2:
        // Row and column are shown counting from one: a stored row 0 and column 2 read 行1,列3. The
        // rung number is shown as it is.
        return wxString::Format(wxString::FromUTF8("块%d, 行%d,列%d"), e->rung->GetNumber(), e->row + 1,
                                e->column + 1);
    case 3: return ElemType_GetDescription(e->element->GetType());
    default: return wxString();
    }
}

bool CLadderFindSession::GoTo(int row)
{
    const CCrossRefEntry* e = Entry(row);
    if (!e)
        return false;
    // No null checks are needed here: Entry answered a hit, which it does only with a project and
    // its blocks.
    CLadderDoc* doc = document_();
    doc->GetBlocks()->ShowBlock(e->block);
    doc->GetHost().ActivateView(ViewKey::Ladder);
    // Showing the block may have changed the project's pages; look again.
    if ((e = Entry(row)))
        e->block->ShowElement(e->element);
    return true;
}

bool CLadderFindSession::ReplaceOne(int row, const wxString& text)
{
    CCrossRefEntry* e = LiveEntry(row);
    if (!e)
        return false;
    e->element->SetParamText(e->operandIndex, text);
    // Reads the text back so that the grid shows what the element now holds, not what was typed.
    e->element->GetParamText(e->operandIndex, e->text);
    return true;
}

int CLadderFindSession::ReplaceAll(const wxString& text)
{
    int n = 0;
    for (int row = 0; row < GetCount(); ++row)
        n += ReplaceOne(row, text) ? 1 : 0;
    return n;
}

bool CLadderFindSession::ReplaceContactOne(int row, int type)
{
    CCrossRefEntry* e = LiveEntry(row);
    if (!e || !LadderFind_IsContact(e->element->GetType()) || !LadderFind_IsContact(type))
        return false;
    // The order matters: the parameters are created for the new kind first, then the operand is
    // filled from the text kept in the hit, so the contact keeps its operand.
    e->element->SetType(type);
    e->element->CreateParams();
    e->element->SetParamText(e->operandIndex, e->text);
    return true;
}

int CLadderFindSession::ReplaceContactAll(int find, int type)
{
    const bool all = find == LadderFind_AllContacts();
    int n = 0;
    for (int row = 0; row < GetCount(); ++row) {
        const CCrossRefEntry* e = Entry(row);
        if (!e || !LadderFind_IsContact(e->element->GetType()))
            continue;
        // For hits 常开, 常闭, 常开 and the new kind 上升沿, finding 常开 changes two and finding all changes
        // three. Equal find and replace kinds change nothing, but with "all" a contact already of
        // the new kind is rewritten and counted too.
        if (all || (find != type && e->element->GetType() == find))
            n += ReplaceContactOne(row, type) ? 1 : 0;
    }
    return n;
}

bool CLadderFindSession::CanReplace(const wxString& findText, const wxString& replaceText, bool monitoring) const
{
    // Letter case is ignored, so replacing "m0" by "M0" stays disabled.
    return !replaceText.empty() && !monitoring && GetCount() > 0 && findText.CmpNoCase(replaceText) != 0;
}

bool CLadderFindSession::CanReplaceContact(int row, bool rowSelected, int type, bool monitoring) const
{
    if (!built_ || monitoring || GetCount() == 0 || !rowSelected)
        return false;
    const CCrossRefEntry* e = Entry(row);
    return e && LadderFind_IsContact(e->element->GetType()) && e->element->GetType() != type;
}

bool CLadderFindSession::CanReplaceContactAll(bool monitoring) const
{
    if (!built_ || monitoring)
        return false;
    for (int row = 0; row < GetCount(); ++row)
        if (const CCrossRefEntry* e = Entry(row); e && LadderFind_IsContact(e->element->GetType()))
            return true;
    return false;
}

void CLadderFindSession::Changed()
{
    CLadderDoc* doc = document_ ? document_() : nullptr;
    if (!doc)
        return;
    doc->SetModified(true);
    if (CProgramBlocks* blocks = doc->GetBlocks())
        blocks->NotifyAll(ViewCode::Refresh);
}
