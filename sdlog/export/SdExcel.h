// Export of the opened data-log file to an .xls workbook: the sheet "info" with
// the file's description and the export format, then data sheets of at most
// 30000 records, each value raw or through its column script.
#pragma once

#include <cstdint>
#include <functional>
#include <wx/string.h>

#include "sdlog/file/SdExcelRunning.h"

class XlsWorkbook;
class XlsSheet;

enum : int {
    SdExcel_SheetRecords = 30000,
    SdExcel_FirstDataRow = 4,
    SdExcel_MaxValues = 254  // columns 2 to 255
};

// Results beyond the workbook writer's (XlsResult).
enum : int {
    SdExcel_ReadFailed = 20  // a record of the log could not be read
};

// Folder and name the export's save-as question offers.
extern wxString g_ExportDir;
extern wxString g_ExportName;

// The workbook name offered for the log named `logName`: its extension, if
// any, replaced by ".xls" ("230101" gives "230101.xls", "copy.dat" "copy.xls").
wxString SdExcel_WorkbookName(const wxString& logName);
// The workbook file a name chosen in the save-as question stands for: made
// absolute, and ".xls" appended when the name has no extension ("231230" gives
// "231230.xls"; "a.xls", "a.XLS" and "a.txt" stay).
wxString SdExcel_TargetPath(const wxString& chosen);

// Receives the stage texts ("Save excel file, wait.", "delete temp data, wait.").
using SdExcel_StageFn = std::function<void(const wxString&)>;

// Writes the workbook of the opened file to `path` (whole, or not at all).
// Returns 0, an XlsResult or SdExcel_ReadFailed; `text` gets the message.
int SdExcel_Export(const wxString& path, const SdExcel_StageFn& stage = SdExcel_StageFn(),
                   wxString* text = nullptr);

// The sheet writers, in the order SdExcel_Export calls them.
void SdExcel_WriteInfoSheet(XlsWorkbook& book);
void SdExcel_WriteSheets(XlsWorkbook& book);
// Writes data sheet `sheet` (from 0) starting at record `record`, which it advances.
// False when a record could not be read.
bool SdExcel_WriteDataSheet(XlsWorkbook& book, int sheet, uint32_t& record);
// One record row: the index, then the next record read from the file into `buffer`
// (record size bytes), its stamp and its values. False when the read fails.
bool SdExcel_EvalValue(XlsSheet& sheet, int row, uint32_t record, uint8_t* buffer);

// The first line of the info sheet.
wxString SdExcel_Banner();
