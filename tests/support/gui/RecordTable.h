// A small TagGridTableBase for the grid tests: rows of texts, the first
// `records` of them holding records, the rest entry rows.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/gui/grid/TagGridTableBase.h"

// Keeps a grid's texts in memory and tells the attached view about changes in the number of rows.
// rows_ holds the texts and records_ says how many rows, counted from the top, are records;
// inserting, deleting, clearing and loading keep the two in step. Each of these changes the
// storage first and calls Tell last, so a view that reads back finds the new rows. The public
// fields are switches and counters that a test sets or reads directly, beside rows() and Dump()
// for the contents.
class RecordTable : public TagGridTableBase
{
public:
    RecordTable(int rows, int cols, int records) : cols_(cols), records_(records)
    {
        for (int r = 0; r < rows; ++r) {
            std::vector<wxString> row;
            for (int c = 0; c < cols; ++c)
                row.push_back(wxString::Format("r%dc%d", r, c));
            rows_.push_back(row);
        }
    }

    std::set<int> clipColumns;
    // Pairs of row and column. They stay as set when rows are inserted or deleted, so a flag does
    // not move with its text.
    std::set<std::pair<int, int>> flagged;
    // Only reported by IsReadOnly. SetValue and the row methods still work, so a test sees whether
    // the grid itself holds back.
    bool readOnly = false;
    bool hasLoader = true;
    int setCalls = 0;

    int GetNumberRows() override { return static_cast<int>(rows_.size()); }
    int GetNumberCols() override { return cols_; }
    wxString GetValue(int row, int col) override
    {
        if (!Valid(row, col))
            return wxString();
        return rows_[row][col];
    }
    void SetValue(int row, int col, const wxString& value) override
    {
        // Counted before the range check, so a write to a cell that does not exist counts too.
        ++setCalls;
        if (Valid(row, col))
            rows_[row][col] = value;
    }
    bool InsertRows(size_t pos, size_t n) override
    {
        if (pos > rows_.size())
            return false;
        rows_.insert(rows_.begin() + pos, n, std::vector<wxString>(cols_));
        // Rows put in front of a record become records themselves: with 4 records, inserting at 1
        // gives 5, while inserting at 4 adds an entry row and leaves 4.
        if (static_cast<int>(pos) < records_)
            records_ += static_cast<int>(n);
        Tell(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(n));
        return true;
    }
    bool AppendRows(size_t n) override
    {
        // records_ stays as it is, so appended rows are entry rows.
        rows_.insert(rows_.end(), n, std::vector<wxString>(cols_));
        Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(n), -1);
        return true;
    }
    bool DeleteRows(size_t pos, size_t n) override
    {
        if (pos + n > rows_.size())
            return false;
        rows_.erase(rows_.begin() + pos, rows_.begin() + pos + n);
        // Takes off only the deleted rows that were records: with 4 records, deleting 2 rows from
        // row 3 gives min(2, 4 - 3) = 1 and leaves 3.
        records_ -= std::min<int>(static_cast<int>(n), std::max(0, records_ - static_cast<int>(pos)));
        Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(n));
        return true;
    }

    void SetColLabelValue(int col, const wxString& label) override { labels_[col] = label; }
    wxString GetColLabelValue(int col) override
    {
        const auto it = labels_.find(col);
        return it != labels_.end() ? it->second : TagGridTableBase::GetColLabelValue(col);
    }

    bool IsCellFlagged(int row, int col) override { return flagged.count({row, col}) > 0; }
    void ClearRecords() override
    {
        const int old = GetNumberRows();
        rows_.clear();
        records_ = 0;
        if (old > 0)
            Tell(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, old);
    }
    // One record a line, cells separated by commas.
    int LoadText(const char* text) override
    {
        if (!hasLoader)
            return -1;
        const wxArrayString lines = wxSplit(wxString::FromUTF8(text), '\n');
        int added = 0;
        for (const wxString& line : lines) {
            // An empty line adds no record.
            if (line.empty())
                continue;
            std::vector<wxString> row(cols_);
            const wxArrayString cells = wxSplit(line, ',');
            // Short lines leave the remaining cells empty and surplus cells are dropped, so each
            // row keeps cols_ cells.
            for (int c = 0; c < cols_ && c < static_cast<int>(cells.size()); ++c)
                row[c] = cells[c];
            rows_.push_back(row);
            ++records_;
            ++added;
        }
        Tell(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, added, -1);
        return 0;
    }
    int GetRecordCount() override { return records_; }
    bool IsClipboardColumn(int col) override { return clipColumns.count(col) > 0; }
    bool IsReadOnly() override { return readOnly; }

    const std::vector<std::vector<wxString>>& rows() const { return rows_; }
    // The whole table as "a|b|c" lines, for compact expectations.
    std::vector<std::string> Dump() const
    {
        std::vector<std::string> out;
        for (const auto& row : rows_) {
            std::string line;
            for (size_t c = 0; c < row.size(); ++c)
                line += (c ? "|" : "") + row[c].ToStdString(wxConvUTF8);
            out.push_back(line);
        }
        return out;
    }

private:
    bool Valid(int row, int col) const
    {
        const bool ok = row >= 0 && row < static_cast<int>(rows_.size()) && col >= 0 && col < cols_;
        // A failure that does not stop the test: the caller gets an empty text or the write is
        // dropped.
        if (!ok)
            ADD_FAILURE() << "cell out of the table: " << row << "," << col;
        return ok;
    }
    void Tell(int what, int a, int b)
    {
        // Without a view there is nobody to tell; the change to the rows stands.
        if (!GetView())
            return;
        wxGridTableMessage msg(this, what, a, b);
        GetView()->ProcessTableMessage(msg);
    }

    int cols_;
    int records_;
    std::map<int, wxString> labels_;
    std::vector<std::vector<wxString>> rows_;
};
