// The symbol tables of a project, kept in ascending number; table 0 (the
// program blocks) is always first.
#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

class ByteReader;
class ByteWriter;
class CSymbol;
class CSymbolTable;

// What the tables need of the project document and the main frame.
class ISymbolTablesHost
{
public:
    virtual ~ISymbolTablesHost() = default;

    virtual void SetModified(bool modified) = 0;
    // The full recount: every rung of every block updates its symbol rows (full).
    virtual void RecountAllSymbolUse() = 0;
    // Sends a view code to every program block.
    virtual void NotifyAllBlocks(int code) = 0;
    // The project's password has not been entered.
    virtual bool IsLocked() const = 0;
    // Display name and short name of every program block, main/OB, then the
    // interrupt and subroutine lists, each in list order.
    virtual std::vector<std::pair<wxString, wxString>> ProgramBlockNames() const = 0;

    // The "symbol" view: add or show a table's page (opening the view when it is
    // absent), close a table's page, make sure the view exists (it shows the
    // locked frame while locked), close the view.
    virtual void ShowSymbolTablePage(CSymbolTable& table, bool activate) = 0;
    virtual void CloseSymbolTablePage(CSymbolTable& table) = 0;
    virtual void EnsureSymbolView() = 0;
    virtual void CloseSymbolView() = 0;
};

class CSymbolTables
{
public:
    explicit CSymbolTables(ISymbolTablesHost* host = nullptr);
    // Detaches the views and deletes the tables still held.
    virtual ~CSymbolTables();

    CSymbolTables(const CSymbolTables&) = delete;
    CSymbolTables& operator=(const CSymbolTables&) = delete;

    ISymbolTablesHost* GetHost() const { return host_; }
    void SetHost(ISymbolTablesHost* host) { host_ = host; }

    int GetCount() const { return static_cast<int>(tables_.size()); }
    CSymbolTable* GetTable(int index) const;
    // The table with that number, null when none.
    CSymbolTable* FindTable(int number) const;
    int IndexOf(const CSymbolTable* table) const;

    // Deletes every table still held, then adds table 0 and table 1.
    void Reset();
    // Adds a user table with the lowest free number, in number order.
    CSymbolTable* AddTable();
    int LowestFreeNumber() const;
    // Adds a table made elsewhere (a loaded one) in number order; false (the
    // caller keeps it) when its number is taken or negative.
    bool InsertTable(CSymbolTable* table);
    // Detaches the table from its view, closes its page and deletes it; true.
    bool RemoveTable(CSymbolTable* table);

    // Project stream section of the user tables: a zero byte, the count, the
    // tables after table 0. Load starts from table 0 alone and numbers the
    // loaded tables 1..n.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    // The first symbol of that name in the user tables (table 0 is never
    // searched); null for an empty name.
    CSymbol* FindByName(const wxString& name) const;

    // Refills table 0 with one symbol per program block.
    void RebuildBlockTable();
    // Commits the recount of the user tables, then rebuilds the views.
    void CommitRecount();
    // After a table changed: mark the document, recount, commit, refresh.
    void OnChanged(bool modified);
    // Rebuilds every user table's index and refreshes the views (after loading).
    void AfterLoad();
    void NotifyViews(int hint);

    // Shows every table's page, then the given one activated.
    void OpenView(CSymbolTable* table);
    // Detaches every table from its panel and closes the symbol view.
    void DetachViews();
    // DetachViews, then deletes every table.
    void DestroyAll();

private:
    void DeleteTables(bool closePages);

    ISymbolTablesHost* host_;
    std::vector<CSymbolTable*> tables_;
};
