// A small writer of BIFF8 workbooks (.xls): sheets of text and number cells with
// the default format, written whole into a compound file. Text is Unicode;
// numbers are exact. The format's limits are checked before anything is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

// Results of the writer; 0 is success.
enum XlsResult : int {
    Xls_Ok = 0,
    Xls_TooManyColumns = 1,   // a cell beyond column 255
    Xls_TooManyRows = 2,      // a cell beyond row 65535
    Xls_TextTooLong = 3,      // a cell text of more than 32767 characters
    Xls_SheetNameTooLong = 4, // a sheet name of more than 31 characters
    Xls_FileTooLarge = 5,     // the compound file would reach 2 GiB
    Xls_WriteFailed = 6       // the file could not be written
};

enum : int {
    Xls_MaxColumns = 256,
    Xls_MaxRows = 65536,
    Xls_MaxTextChars = 32767,
    Xls_MaxSheetNameChars = 31
};

class XlsWorkbook;

class XlsSheet
{
public:
    // Text cells, from UTF-8 or wide text.
    bool Label(int row, int col, const char* utf8);
    bool Label(int row, int col, const wxString& text);
    // Number cells.
    bool Number(int row, int col, double value);
    bool Number(int row, int col, int32_t value);
    bool Number(int row, int col, uint32_t value);

    const wxString& Name() const { return m_name; }

private:
    friend class XlsWorkbook;
    XlsSheet(XlsWorkbook* book, const wxString& name) : m_book(book), m_name(name) {}
    bool Place(int row, int col);
    void Cell(uint16_t type, int row, int col, const void* payload, size_t size);

    XlsWorkbook* m_book;
    wxString m_name;
    std::string m_cells;  // the cell records, as written
    int m_firstRow = -1, m_lastRow = -1, m_firstCol = -1, m_lastCol = -1;
};

class XlsWorkbook
{
public:
    XlsWorkbook();
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    // A new sheet at the end; the workbook owns it.
    XlsSheet* AddSheet(const wxString& name);

    // Writes the workbook to `path` (a temp file beside it, then renamed). Returns
    // an XlsResult; `text` (when given) gets its message. The first limit broken
    // by an earlier call is returned here and nothing is written.
    int Dump(const wxString& path, wxString* text = nullptr);

    // The first limit broken so far (Xls_Ok when none) and its message.
    int Error() const { return m_error; }
    const wxString& ErrorText() const { return m_errorText; }

    // Message of a result code.
    static wxString ResultText(int code);

private:
    friend class XlsSheet;
    void Fail(int code, const wxString& detail);
    uint32_t SharedString(const std::u16string& text);
    std::string Globals(const std::vector<uint32_t>& sheetOffsets, std::vector<size_t>& offsetAt) const;

    std::vector<std::unique_ptr<XlsSheet>> m_sheets;
    std::vector<std::u16string> m_strings;
    std::unordered_map<std::u16string, uint32_t> m_stringIndex;
    uint32_t m_stringRefs = 0;
    int m_error = Xls_Ok;
    wxString m_errorText;
};
