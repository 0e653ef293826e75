// The memory tables of a project (each a range of one memory area that the
// memory view shows live) and its status tables (watch charts). The views of
// the tables arrive with the project views; the lists and their titles live here.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

struct MemoryRange {
    int area = 14;        // operand area (14 VB)
    int start = 0;        // first address shown
    int count = 100;      // number of addresses shown
    int dataLength = 1;   // 0 bit, 1 8-bit, 2 16-bit, 3 32-bit
    int displayType = 0;  // 0 signed, 1 unsigned, 2 hex, 3 binary, 4 float
    int hideAddress = 0;  // carried with the record
};

class CMemoryTable
{
public:
    explicit CMemoryTable(const MemoryRange& range) : range_(range) {}
    virtual ~CMemoryTable() = default;

    const MemoryRange& GetRange() const { return range_; }
    void SetRange(const MemoryRange& range) { range_ = range; }
    // "VB0:100": area name, first address, one past the last address.
    wxString GetTitle() const;

private:
    wxString name_;
    MemoryRange range_;
};

class CMemoryTables
{
public:
    int GetCount() const { return static_cast<int>(tables_.size()); }
    CMemoryTable* GetTable(int index) const;
    // Empties the list and adds the default table (VB0 to VB99, 8-bit, signed).
    void Reset();
    CMemoryTable* AddTable(const MemoryRange& range);
    bool RemoveTable(CMemoryTable* table);
    // Deletes every table.
    void Clear() { tables_.clear(); }

private:
    std::vector<std::unique_ptr<CMemoryTable>> tables_;
};

class CStatusTable
{
public:
    explicit CStatusTable(int number) : number_(number) {}
    virtual ~CStatusTable() = default;

    int GetNumber() const { return number_; }
    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    // "CHT%d", or "name(CHT%d)" when the table has a name.
    wxString GetTitle() const;

private:
    int number_;
    wxString name_;
};

class CStatusTables
{
public:
    int GetCount() const { return static_cast<int>(tables_.size()); }
    CStatusTable* GetTable(int index) const;
    int IndexOf(const CStatusTable* table) const;
    // Empties the list and adds table 0.
    void Reset();
    // Adds a table with the lowest free number, in number order.
    CStatusTable* AddTable();
    bool RemoveTable(CStatusTable* table);
    void Clear() { tables_.clear(); }

private:
    std::vector<std::unique_ptr<CStatusTable>> tables_;
};
