/*
 * Turns the opened data log into a workbook. SdExcel_Export checks the column limit, writes the
 * info sheet, then the data sheets, and dumps the book to disk at the end. The info sheet has to
 * come first, because it fills g_info, from which the data sheets take the record count, the stamp
 * kind and the number of sheets. Records are read in sequence from the shared log file after one
 * seek per sheet, and a read failure travels back to the export through g_info. Columns come from
 * g_SetViewList and g_ParserList, matched by index.
 */
#include "sdlog/export/SdExcel.h"

#include <vector>
#include <wx/filename.h>
#include <wx/intl.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/expr/ColumnExpression.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"
#include "sdlog/xls/XlsWorkbook.h"
#include "support/version/ProductSettings.h"

wxString g_ExportDir;
wxString g_ExportName;

wxString SdExcel_WorkbookName(const wxString& logName)
{
    // Only the last extension is replaced and the folder is dropped: "/logs/a.b.dat" gives
    // "a.b.xls".
    wxFileName name(logName);
    name.SetExt("xls");
    return name.GetFullName();
}

wxString SdExcel_TargetPath(const wxString& chosen)
{
    wxFileName name(chosen);
    name.MakeAbsolute();
    // The test of the name keeps a bare folder path from becoming a file called ".xls".
    if (name.GetExt().empty() && !name.GetName().empty())
        name.SetExt("xls");
    return name.GetFullPath();
}

namespace {

// What the info sheet copies from the header at its start; the data sheets use it too.
struct ExportInfo {
    int version = 0;
    int stampKind = 0;
    int period = 0;
    uint32_t records = 0;
    // Number of data sheets. After a read failure it is -1, and `records` then holds the index of
    // the record that failed.
    int sheets = 0;
} g_info;

int SheetCount(uint32_t records)
{
    // Rounds up, in 64 bits so that the sum cannot wrap for counts near 2^32: 0 records give 0
    // sheets, 30000 give 1, 30001 give 2.
    return static_cast<int>((uint64_t(records) + SdExcel_SheetRecords - 1) / SdExcel_SheetRecords);
}

// The index of the last record of sheet k.
uint32_t LastRecordOf(int k)
{
    // With 70000 records, sheet 0 ends at 29999, sheet 1 at 59999, and sheet 2, with 10000 left
    // from 60000 on, at 69999. k must be a valid sheet index, since the unsigned subtraction below
    // wraps once `first` passes the record count.
    const uint64_t first = uint64_t(SdExcel_SheetRecords) * k;
    return g_info.records - first <= uint64_t(SdExcel_SheetRecords)
               ? g_info.records - 1
               : static_cast<uint32_t>(first + SdExcel_SheetRecords - 1);
}

size_t ValueCount()
{
    // The view list can be longer than the record list, because SdCfg_Apply also makes rows for
    // stored columns the log does not have. The smaller size keeps an index valid in both.
    return std::min(g_SdState.g_SdRecList.size(), g_SetViewList.size());
}

// Empty texts are left out, so they read as empty cells.
void Text(XlsSheet& sheet, int row, int col, const wxString& text)
{
    if (!text.empty())
        sheet.Label(row, col, text);
}

} // namespace

wxString SdExcel_Banner()
{
    const wxString& site = ProductSettings_Get().webSite;
    if (site.empty())
        return "Make by Kavel300  datalog file convert app.";
    return "Make by Kavel300  datalog file convert app, you can download it at " + site + ".";
}

void SdExcel_WriteInfoSheet(XlsWorkbook& book)
{
    const _SdFileHead& h = g_SdState.g_SdHead;
    g_info.version = h.version;
    g_info.stampKind = h.stampKind;
    g_info.period = h.period;
    // A negative count becomes 0 before the unsigned cast, which then gives no data sheets.
    g_info.records = static_cast<uint32_t>(std::max(g_SdState.g_SdRecCount, 0));
    g_info.sheets = SheetCount(g_info.records);
    const int s = g_info.sheets;

    XlsSheet& sh = *book.AddSheet("info");
    sh.Label(0, 0, SdExcel_Banner());
    sh.Label(2, 0, "FileName:");
    Text(sh, 2, 2, g_SdState.g_SdFilePath);
    sh.Label(3, 0, "Version:");
    sh.Number(3, 2, int32_t(g_info.version));
    sh.Label(4, 0, "Stamp:");
    sh.Label(4, 2, SdFile_StampName(g_info.stampKind));
    sh.Label(5, 0, "Period(ms):");
    sh.Number(5, 2, int32_t(g_info.period));
    sh.Label(6, 0, "total records:");
    sh.Number(6, 2, g_info.records);
    sh.Label(9, 0, "total sheets");
    sh.Number(9, 2, int32_t(s));
    for (int k = 0; k < s; ++k) {
        sh.Label(10 + k, 0, wxString::Format("sheet%d records:", k + 1));
        sh.Label(10 + k, 1, wxString::Format("%u - %u", unsigned(uint64_t(SdExcel_SheetRecords) * k),
                                             unsigned(LastRecordOf(k))));
    }
    // The table's place depends on the sheet count. With 3 sheets their lines fill rows 10 to 12,
    // row 13 stays blank, the headings are in row 14 and the values start in row 15.
    const char* heads[] = {"Need", "Define", "Val Name", "Format", "Alias", "Paras scrip"};
    for (int c = 0; c < 6; ++c)
        sh.Label(11 + s, c, heads[c]);
    const size_t n = ValueCount();
    for (size_t j = 0; j < n; ++j) {
        const SetViewData& row = *g_SetViewList[j];
        const int r = 12 + s + static_cast<int>(j);
        // Disabled values are listed here too, although the data sheets leave them out.
        sh.Label(r, 0, row.enable ? "Y" : "N");
        Text(sh, r, 1, SdView_Text(row.colTitle));
        Text(sh, r, 2, SdView_Text(row.valName));
        Text(sh, r, 3, DlogVal_DisplayName(static_cast<int>(row.format)));
        Text(sh, r, 4, SdView_Text(row.alias));
        Text(sh, r, 5, SdView_Text(row.paras));
    }
}

bool SdExcel_EvalValue(XlsSheet& sheet, int row, uint32_t record, uint8_t* buffer)
{
    sheet.Number(row, 0, record);
    const int size = g_SdState.g_SdRecSize;
    // Reads at the file's current position, so calls must follow record order after the seek in
    // SdExcel_WriteDataSheet; `record` only labels the row.
    if (g_SdState.g_SdFile.Read(buffer, size) != size)
        return false;
    wxString stamp;
    int at = SdFile_FormatStamp(stamp, buffer, g_info.stampKind);
    sheet.Label(row, 1, stamp);
    const size_t n = ValueCount();
    int col = 2;
    for (size_t i = 0; i < n; ++i) {
        const SetViewData& view = *g_SetViewList[i];
        const int type = static_cast<int>(view.format);
        if (type >= DlogVal_Count)
            return false;  // the check refuses such files; never read past a table
        uint32_t bits = 0;
        // Disabled values are read as well, because the reader's result moves the offset; skipping
        // one earlier would shift all values after it.
        at += SdFile_ValueReaders[type](buffer + at, &bits);
        if (!view.enable)
            continue;
        // Null when the column has no script or its script did not compile; the raw value is
        // written then. A script gets the value as x and 0 for the other five variables, so "x*2"
        // turns 21 into 42.
        wxFunctionParser* parser = i < g_ParserList.size() ? g_ParserList[i] : nullptr;
        if (parser) {
            const double vars[6] = {SdFile_ValueAsDouble(bits, type), 0, 0, 0, 0, 0};
            sheet.Number(row, col, parser->Eval(vars));
        } else if (type == DlogVal_Float) {
            sheet.Number(row, col, SdFile_ValueAsDouble(bits, type));
        } else if (type == DlogVal_Int8 || type == DlogVal_Int16 || type == DlogVal_Int32) {
            // The same 32 bits taken as signed: 0xFFFFFFFF goes out as -1, where the unsigned
            // branch would write 4294967295.
            sheet.Number(row, col, static_cast<int32_t>(bits));
        } else {
            sheet.Number(row, col, bits);
        }
        // Moves on for enabled values only, in step with the headings SdExcel_WriteDataSheet
        // writes.
        ++col;
    }
    return true;
}

bool SdExcel_WriteDataSheet(XlsWorkbook& book, int sheet, uint32_t& record)
{
    const uint32_t start = record;
    // A full sheet, or what is left for the last one: 70000 records starting at 60000 give 10000.
    const uint32_t n = std::min<uint32_t>(g_info.records - start, SdExcel_SheetRecords);
    XlsSheet& sh = *book.AddSheet(wxString::Format("sheet%d", sheet + 1));
    sh.Label(0, 0, wxString::Format("total records:%u, this sheet records:%u, record:%u-%u", g_info.records, n,
                                    start, start + n - 1));
    const size_t values = ValueCount();
    int col = 2;
    for (size_t i = 0; i < values; ++i) {
        const SetViewData& view = *g_SetViewList[i];
        if (!view.enable)
            continue;
        Text(sh, 1, col, SdView_Text(view.colTitle));
        Text(sh, 2, col, SdView_Text(view.valName));
        Text(sh, 3, col, SdView_Text(view.alias));
        ++col;
    }
    sh.Label(3, 0, "Record idx");
    sh.Label(3, 1, "Time Stamp");

    // Both factors are widened before use, so the offset also holds in logs beyond 4 GB. With
    // 100-byte records, sheet 1 starts 3000000 bytes after the data start.
    const wxFileOffset at = wxFileOffset(g_SdState.g_SdDataStart) + wxFileOffset(start) * g_SdState.g_SdRecSize;
    if (g_SdState.g_SdFile.Seek(at) != at)
        return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(g_SdState.g_SdRecSize));
    for (uint32_t j = 0; j < n; ++j) {
        if (!SdExcel_EvalValue(sh, SdExcel_FirstDataRow + static_cast<int>(j), record, buffer.data()))
            return false;
        // Advanced only after a complete row, so on failure it still names the record that could
        // not be read.
        ++record;
    }
    return true;
}

void SdExcel_WriteSheets(XlsWorkbook& book)
{
    uint32_t record = 0;
    for (int k = 0; k < g_info.sheets; ++k)
        if (!SdExcel_WriteDataSheet(book, k, record)) {
            g_info.sheets = -1;  // tells SdExcel_Export which record failed
            g_info.records = record;
            return;
        }
}

int SdExcel_Export(const wxString& path, const SdExcel_StageFn& stage, wxString* text)
{
    auto result = [&](int code, const wxString& message) {
        if (text)
            *text = message;
        return code;
    };
    // Counted before the book is made, since columns 0 and 1 are taken by the index and the stamp,
    // which leaves 254 for values.
    size_t enabled = 0;
    for (size_t i = 0; i < ValueCount(); ++i)
        if (g_SetViewList[i]->enable)
            ++enabled;
    if (enabled > size_t(SdExcel_MaxValues))
        return result(Xls_TooManyColumns,
                      wxString::Format(_("%zu values are enabled, at most %d fit: %s"), enabled,
                                       int(SdExcel_MaxValues), XlsWorkbook::ResultText(Xls_TooManyColumns)));

    XlsWorkbook book;
    SdExcel_WriteInfoSheet(book);
    SdExcel_WriteSheets(book);
    // Returns before Dump, the only call that gets `path`, so a failed read writes no workbook.
    if (g_info.sheets < 0)
        return result(SdExcel_ReadFailed,
                      wxString::Format(_("record %u of the log file could not be read"), unsigned(g_info.records)));
    if (stage)
        stage(_("Save excel file, wait."));
    wxString message;
    const int code = book.Dump(path, &message);
    if (stage)
        stage(_("delete temp data, wait."));
    return result(code, message);
}
