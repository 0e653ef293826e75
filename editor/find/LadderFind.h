// The find and replace rules of the ladder: a search of every operand of every
// block for one text, the hits with their grid texts, go-to, replacing operand
// texts and contact kinds, the enable rules of the buttons, and the two search
// histories. Hits are checked against the project before every use.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "ladder/model/rungs/CrossRefEntry.h"

class CLadderDoc;

// The contact kinds of the contact replace page.
struct LadderContactKind {
    const char* label; // "常开", "常闭", "上升沿", "下降沿", "全部"
    int type;          // element type; the element count for "全部"
};
// The find list (five kinds, "全部" last) and the replace list (the first four).
std::vector<LadderContactKind> LadderFind_ContactFindKinds();
std::vector<LadderContactKind> LadderFind_ContactReplaceKinds();
// One of the four contact kinds.
bool LadderFind_IsContact(int type);
// The "全部" entry's type.
int LadderFind_AllContacts();

// The histories hold at most this many texts, the most recent first.
constexpr int LadderFindHistoryMax = 15;
// Puts the text first, dropping an entry equal in any letter case and the 16th.
void LadderFind_AddHistory(std::vector<wxString>& list, const wxString& text);
// The lists that outlive the find window.
std::vector<wxString>& LadderFind_FindHistory();
std::vector<wxString>& LadderFind_ReplaceHistory();

// The row after `current` (-1 none), the first after the last; -1 without rows.
int LadderFind_NextRow(int current, int count);

class CLadderFindSession
{
public:
    // `document` answers the open project (null when none).
    explicit CLadderFindSession(std::function<CLadderDoc*()> document);

    // Trims the text, records it in the history and, with a project, searches
    // every block; false when nothing was searched (empty text or no project).
    bool Search(const wxString& text);
    // The search again with its text, keeping the history (the document changed).
    bool Redo();
    void Invalidate() { built_ = false; }
    bool IsBuilt() const { return built_; }
    const wxString& SearchText() const { return text_; }

    // Rows of the grid: the hits while a search is built, else 0.
    int GetCount() const { return built_ ? static_cast<int>(hits_.size()) : 0; }
    // The hit of a row when its element is still in its block; else null.
    const CCrossRefEntry* Entry(int row) const;
    // "元件", "程序块", "位置", "符号表述"; empty text for a row or column outside.
    wxString CellText(int row, int column) const;

    // Opens the hit's block in the ladder view with the cursor on its element;
    // false when no search is built, the row is outside or the hit is gone.
    bool GoTo(int row);

    // Replaces the hit's operand text; false when the hit is gone.
    bool ReplaceOne(int row, const wxString& text);
    // Every hit; the number replaced.
    int ReplaceAll(const wxString& text);
    // The hit's contact kind; false when it is gone or no contact.
    bool ReplaceContactOne(int row, int type);
    // Contacts of kind `find` (or of every kind for LadderFind_AllContacts())
    // among the hits become `type`; the number changed.
    int ReplaceContactAll(int find, int type);

    // Enable rules ("替换"/"全部替换", contact "替换", contact "全部替换").
    bool CanReplace(const wxString& findText, const wxString& replaceText, bool monitoring) const;
    bool CanReplaceContact(int row, bool rowSelected, int type, bool monitoring) const;
    bool CanReplaceContactAll(bool monitoring) const;

    // After a replacement: the document is modified and every block repaints.
    void Changed();

    std::vector<wxString> findHistory;
    std::vector<wxString> replaceHistory;

private:
    bool Collect();
    CCrossRefEntry* LiveEntry(int row);

    std::function<CLadderDoc*()> document_;
    std::vector<CCrossRefEntry> hits_;
    wxString text_;
    bool built_ = false;
};
