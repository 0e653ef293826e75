// The memory tables of a project (each a range of one memory area that the
// memory view shows live) and its status tables (watch charts), with how they
// open in, show in, detach from and leave the pages of their views.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class CMemoryTable;
class CStatusTable;

struct MemoryRange {
    int area = 14;        // operand area (14 VB)
    int start = 0;        // first address shown
    int count = 100;      // number of addresses shown
    int dataLength = 1;   // 0 bit, 1 8-bit, 2 16-bit, 3 32-bit
    int displayType = 0;  // 0 signed, 1 unsigned, 2 hex, 3 binary, 4 float
    int hideAddress = 0;  // carried with the record
};

// The page that shows a memory or status table.
class ITablePage
{
public:
    virtual ~ITablePage() = default;
    // The page shows no table from now on (it keeps no pointer to it).
    virtual void DetachTable() = 0;
    // Asks the page's frame to remove the page after the current event.
    virtual void PostClose() = 0;
};

// What the table lists need of the document and the main frame.
class ITableViewsHost
{
public:
    virtual ~ITableViewsHost() = default;
    // The project's password has not been entered.
    virtual bool IsLocked() const = 0;
    // Makes sure the view ("memory", "status") exists; while locked it is the locked frame.
    virtual void EnsureTableView(const wxString& key) = 0;
    virtual void CloseTableView(const wxString& key) = 0;
    // Adds the table's page to its view or shows it, opening the view when absent.
    virtual void ShowTablePage(CMemoryTable& table, bool activate) = 0;
    virtual void ShowTablePage(CStatusTable& table, bool activate) = 0;
    // The range of a new memory table, from the memory settings dialog for the
    // project's model; false when cancelled.
    virtual bool AskMemoryRange(MemoryRange& /*range*/) { return false; }
    // The table's page in the "memory" view and its project tree item show its title.
    virtual void RetitleTable(CMemoryTable& /*table*/) {}
};

// A table and the page that shows it point at each other; either side clears
// the other's pointer before it goes.
class CViewedTable
{
public:
    CViewedTable() = default;
    CViewedTable(const CViewedTable&) = delete;
    CViewedTable& operator=(const CViewedTable&) = delete;
    virtual ~CViewedTable() { DetachView(); }

    ITablePage* GetView() const { return view_; }
    void SetView(ITablePage* view) { view_ = view; }
    // Tells the page to show no table and forgets it.
    void DetachView();
    // Detaches the page and asks its frame to remove it.
    void CloseView();

private:
    ITablePage* view_ = nullptr;
};

class CMemoryTables;

class CMemoryTable : public CViewedTable
{
public:
    explicit CMemoryTable(const MemoryRange& range, CMemoryTables* owner = nullptr) : range_(range), owner_(owner) {}

    const MemoryRange& GetRange() const { return range_; }
    void SetRange(const MemoryRange& range) { range_ = range; }
    // "VB0:100": area name, first address, one past the last address.
    wxString GetTitle() const;
    // Adds or shows the table's page in the "memory" view.
    void ShowInView(bool activate);
    // Its page and tree item take the title; false when no document shows it.
    bool UpdateTitle();

private:
    wxString name_;
    MemoryRange range_;
    CMemoryTables* owner_;
};

class CMemoryTables
{
public:
    explicit CMemoryTables(ITableViewsHost* host = nullptr) : host_(host) {}
    // The pages let go of the tables; nothing is posted.
    ~CMemoryTables();

    ITableViewsHost* GetHost() const { return host_; }
    int GetCount() const { return static_cast<int>(tables_.size()); }
    CMemoryTable* GetTable(int index) const;
    int IndexOf(const CMemoryTable* table) const;
    // Empties the list and adds the default table (VB0 to VB99, 8-bit, signed).
    void Reset();
    // Asks the range in the settings dialog and appends a table; null when cancelled.
    CMemoryTable* AddTable();
    CMemoryTable* AddTable(const MemoryRange& range);
    // Closes the table's page and deletes the table; false when it is not in the list.
    bool RemoveTable(CMemoryTable* table);
    // Shows every table's page, then the given one activated; while locked only
    // makes sure the view (the locked frame) exists.
    void OpenView(CMemoryTable* table);
    // Detaches every page and closes the "memory" view.
    void DetachViews();
    // DetachViews, then deletes every table.
    void DestroyAll();

private:
    ITableViewsHost* host_;
    std::vector<std::unique_ptr<CMemoryTable>> tables_;
};

class CStatusTables;

class CStatusTable : public CViewedTable
{
public:
    explicit CStatusTable(int number, CStatusTables* owner = nullptr) : number_(number), owner_(owner) {}

    int GetNumber() const { return number_; }
    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    // "CHT%d", or "name(CHT%d)" when the table has a name.
    wxString GetTitle() const;
    // Adds or shows the table's page in the "status" view.
    void ShowInView(bool activate);

private:
    int number_;
    wxString name_;
    CStatusTables* owner_;
};

class CStatusTables
{
public:
    explicit CStatusTables(ITableViewsHost* host = nullptr) : host_(host) {}
    ~CStatusTables();

    ITableViewsHost* GetHost() const { return host_; }
    int GetCount() const { return static_cast<int>(tables_.size()); }
    CStatusTable* GetTable(int index) const;
    int IndexOf(const CStatusTable* table) const;
    // Empties the list and adds table 0.
    void Reset();
    // Adds a table with the lowest free number, in number order.
    CStatusTable* AddTable();
    bool RemoveTable(CStatusTable* table);
    void OpenView(CStatusTable* table);
    void DetachViews();
    void DestroyAll();

private:
    ITableViewsHost* host_;
    std::vector<std::unique_ptr<CStatusTable>> tables_;
};
