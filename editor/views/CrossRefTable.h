// The cross reference of the open project: the index of every operand use the
// last whole-project compile registered, and the byte- and bit-usage rows built
// from the used-operand list after a successful compile. It is valid until the
// project changes; the "cross" view shows it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/doc/CrossReference.h"

class CCrossRefTable;
class CLadderDoc;

// Marks of a usage row.
namespace CrossMark {
constexpr char Unused = ' ';
constexpr char DoubleWord = 'D';
constexpr char Word = 'W';
constexpr char Byte = 'B';
constexpr char Bits = 'b';
constexpr char Used = 'Y'; // timers, counters, high-speed counters, analogue words
} // namespace CrossMark

// One row of a usage list: ten addresses (byte usage, key = address / 10) or
// the eight bits of one byte (bit usage, key = the byte address).
struct CrossUsageRow {
    int key = 0;
    wxString label; // left-justified, padded to six characters
    std::array<char, 10> marks{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

// The operand areas in dispatch and row order.
struct CrossAreaPrefix {
    const char* bit;
    const char* byte;
    const char* word;
    const char* doubleWord;
};
constexpr int CrossArea_Count = 13;
constexpr int CrossArea_SM = 10;
constexpr int CrossArea_AC = 12;
extern const CrossAreaPrefix CrossAreaPrefixes[CrossArea_Count];

// The window that shows a table (the "cross" child frame).
class ICrossView
{
public:
    virtual ~ICrossView() = default;
    // Sets the view's pages up from the table; null lets go of the table.
    virtual void AttachTable(CCrossRefTable* table) = 0;
    // Asks the window to close (it may refuse).
    virtual void RequestClose() = 0;
};

// The cross view made last and still alive; its frame registers itself.
ICrossView* CrossView_Latest();
void CrossView_Register(ICrossView* view);
void CrossView_Unregister(ICrossView* view);

class CCrossRefTable : public ICrossReference
{
public:
    explicit CCrossRefTable(CLadderDoc* document);
    ~CCrossRefTable() override;

    CCrossRefTable(const CCrossRefTable&) = delete;
    CCrossRefTable& operator=(const CCrossRefTable&) = delete;

    bool IsValid() const { return valid_; }
    CLadderDoc* GetDocument() const { return document_; }

    // Registration: NewEntry makes the pending entry, the caller fills it and
    // AddEntry appends it.
    CCrossRefEntry* NewEntry();
    void AddEntry();
    // The ladder model's registration (one filled entry).
    void AddEntry(const CCrossRefEntry& entry) override;
    void ClearEntries() override;
    void ClearUsage() override;

    // true: valid, usage rows built from the used-operand list and the view
    // refreshed; false: marked out of date (nothing when it already was).
    void Update(bool valid) override;
    // Moves the texts it dispatches out of the document's used-operand list
    // into the usage rows; the rows are appended, never cleared.
    void Rebuild();
    // Builds the rows from a list of operand texts, consuming what it dispatches.
    void Rebuild(wxArrayString& used);

    // The "cross" view: opened, or brought forward, with this table attached.
    void ShowView();
    void SetView(ICrossView* view) { view_ = view; }
    ICrossView* GetView() const { return view_; }
    void RefreshView();
    // The project closes: the view goes and the lists are emptied.
    void Detach() override;

    // Read access.
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    const CCrossRefEntry* GetEntry(int i) const;
    int GetByteRowCount() const { return static_cast<int>(byteRows_.size()); }
    const CrossUsageRow* GetByteRow(int i) const;
    int GetBitRowCount() const { return static_cast<int>(bitRows_.size()); }
    const CrossUsageRow* GetBitRow(int i) const;

    // Shows entry `row` in the ladder view: its block opened and brought
    // forward with the cursor on the element. False when the table is not
    // valid, the row is out of range or its element is no longer in its block;
    // true (nothing shown) for an entry without a block.
    bool GoToEntry(int row);

private:
    void BuildObjectUsage(int area, const std::vector<wxString>& texts);
    void BuildAreaUsage(int area, std::vector<wxString> texts);

    CLadderDoc* document_;
    bool valid_ = false;
    std::vector<std::unique_ptr<CCrossRefEntry>> entries_;
    std::unique_ptr<CCrossRefEntry> pending_;
    std::vector<std::unique_ptr<CrossUsageRow>> byteRows_;
    std::vector<std::unique_ptr<CrossUsageRow>> bitRows_;
    ICrossView* view_ = nullptr;
};
