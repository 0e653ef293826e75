// One symbol table of the project: table 0 lists the program blocks, the
// others are the user's.
#pragma once

#include <wx/string.h>

#include "ladder/model/symbols/SymbolHash.h"

class ByteReader;
class ByteWriter;
class wxFile;
class CSymbolTable;
class CSymbolTables;

// The symbol panel that shows a table (the symbol view's page).
class ISymbolTableView
{
public:
    virtual ~ISymbolTableView() = default;
    // Attaches the panel to a table (rebuilding its grid) or detaches it (null).
    virtual void SetTable(CSymbolTable* table) = 0;
    // 2 rebuilds the grid, 7 re-attaches the table.
    virtual void OnViewHint(int hint) = 0;
};

namespace SymbolTableKind {
enum : int {
    User = 0,
    Blocks = 1, // table 0, the program blocks
};
}

class CSymbolTable
{
public:
    CSymbolTable(CSymbolTables* owner, int number, int kind);
    virtual ~CSymbolTable() = default;

    CSymbolTable(const CSymbolTable&) = delete;
    CSymbolTable& operator=(const CSymbolTable&) = delete;

    CSymbolHash& Symbols() { return symbols_; }
    const CSymbolHash& Symbols() const { return symbols_; }
    // Deletes every symbol.
    void Clear() { symbols_.Clear(); }

    // Project stream record: name, symbol count, symbols. Load replaces the
    // symbols and rebuilds the indexes.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);
    // The table as a symbol file (SymbolFile.h) on a file the caller opened.
    // Loading replaces the symbols; after a failure the symbols read so far stay
    // and the indexes are rebuilt.
    bool SaveToFile(wxFile& file) const;
    bool LoadFromFile(wxFile& file);

    int GetKind() const { return kind_; }
    int GetNumber() const { return number_; }
    CSymbolTables* GetOwner() const { return owner_; }
    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    ISymbolTableView* GetView() const { return view_; }
    void SetView(ISymbolTableView* view) { view_ = view; }

    // "name(SYS1)" / "name(USR3)", or "用户定义3(USR3)" without a name; table 0
    // takes the translated "POU符号" as its name.
    wxString GetTitle();
    // Commits every symbol's recount.
    void CommitRecount();
    // After the symbol view edited the table.
    void OnChanged(bool rebuild);
    // Shows the table's page in the symbol view, opening the view when needed.
    void ShowInView(bool activate);

private:
    CSymbolHash symbols_;
    int kind_;
    int number_;
    wxString name_;
    ISymbolTableView* view_ = nullptr;
    CSymbolTables* owner_;
};
