/*
 * Reads pages of fixed-size records from the open log, turns a record into cell texts and works
 * out the paging steps. It relies on shared lists that run in parallel: index i in g_SdRecList,
 * g_SetViewList and g_ParserList must mean the same value. SdPage_ValueColumns and
 * SdPage_RecordCells have to skip the same rows, or headings and cells would no longer line up.
 */
#include "sdlog/view/SdRecordPage.h"

#include <algorithm>
#include <wx/intl.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/expr/ColumnExpression.h"
#include "sdlog/file/SdFile.h"
#include "sdlog/file/SdFileState.h"
#include "sdlog/file/SdCfg.h"

wxString SdPage_WidestValue(int valType, bool scripted)
{
    if (scripted)
        return wxString::Format("%g", -1.23456789e+308);
    // Narrow signed types are passed sign-extended to 32 bits: 0xFFFFFF80 is -128 and 0xFFFF8000
    // is -32768.
    switch (valType) {
    case DlogVal_Uint8:
        return SdFile_ValueText(0xFFu, valType);
    case DlogVal_Int8:
        return SdFile_ValueText(0xFFFFFF80u, valType);
    case DlogVal_Uint16:
        return SdFile_ValueText(0xFFFFu, valType);
    case DlogVal_Int16:
        return SdFile_ValueText(0xFFFF8000u, valType);
    case DlogVal_Int32:
        return SdFile_ValueText(0x80000000u, valType);
    case DlogVal_Float:
        return SdFile_ValueText(0xFF7FFFFFu, valType); // -3.40282e+38
    default:
        return SdFile_ValueText(0xFFFFFFFFu, valType);
    }
}

std::vector<SdValueColumn> SdPage_ValueColumns()
{
    std::vector<SdValueColumn> cols;
    const size_t n = std::min(g_SdState.g_SdRecList.size(), g_SetViewList.size());
    for (size_t i = 0; i < n; ++i) {
        const SetViewData& row = *g_SetViewList[i];
        if (row.enable) {
            const bool scripted = i < g_ParserList.size() && g_ParserList[i];
            cols.push_back({SdView_Text(row.valName), SdView_Text(row.alias),
                            SdPage_WidestValue(static_cast<int>(row.format), scripted)});
        }
    }
    return cols;
}

int SdPage_Read(int start, int n, std::vector<uint8_t>& buffer)
{
    SdFileState& s = g_SdState;
    // Set before the checks, so that SdPage_NoRecordText can name the position even when the read
    // fails.
    s.g_SdPageStart = start;
    if (!s.g_SdFileOk || start < 0 || start >= s.g_SdRecCount || n <= 0)
        return 0;
    // With 1000 records, start 990 and n 20, only 10 are read.
    n = std::min(n, s.g_SdRecCount - start);
    // Widened before multiplying: record 50000000 of 64 bytes lies at 3200000000, beyond a 32-bit
    // int.
    const wxFileOffset at = wxFileOffset(s.g_SdDataStart) + wxFileOffset(start) * s.g_SdRecSize;
    const size_t bytes = size_t(n) * size_t(s.g_SdRecSize);
    buffer.assign(bytes, 0);
    if (s.g_SdFile.Seek(at) != at || s.g_SdFile.Read(buffer.data(), bytes) != ssize_t(bytes))
        return 0;
    return n;
}

std::vector<wxString> SdPage_RecordCells(uint32_t index, uint8_t* record)
{
    std::vector<wxString> cells;
    cells.push_back(wxString::Format("%u", unsigned(index)));
    wxString stamp;
    int at = SdFile_FormatStamp(stamp, record);
    cells.push_back(stamp);
    const size_t n = std::min(g_SdState.g_SdRecList.size(), g_SetViewList.size());
    for (size_t i = 0; i < n; ++i) {
        const SetViewData& row = *g_SetViewList[i];
        const int type = static_cast<int>(row.format);
        if (type >= DlogVal_Count)
            break;  // the check refuses such files
        uint32_t bits = 0;
        // Runs before the enable test, because a hidden value still takes up bytes and the next
        // one starts after it.
        at += SdFile_ValueReaders[type](record + at, &bits);
        if (!row.enable)
            continue;
        wxFunctionParser* parser = i < g_ParserList.size() ? g_ParserList[i] : nullptr;
        if (parser) {
            const double vars[6] = {SdFile_ValueAsDouble(bits, type), 0, 0, 0, 0, 0};
            cells.push_back(wxString::Format("%g", parser->Eval(vars)));
        } else {
            cells.push_back(SdFile_ValueText(bits, type));
        }
    }
    return cells;
}

wxString SdPage_NoRecordText()
{
    return wxString::Format(_("pos %d is no Record, the resone is unknow."), g_SdState.g_SdPageStart);
}

bool SdPage_Next(long offset, int n, int count, long& next)
{
    // With 1000 records and 20 a page, offset 960 moves to 980, and 980 stays.
    if (offset + n >= count)
        return false;
    next = offset + n;
    return true;
}

bool SdPage_Previous(long offset, int n, long& previous)
{
    if (offset == 0)
        return false;
    // Stops at the first record: with n 20, offset 45 gives 25 and offset 15 gives 0.
    previous = n < offset ? offset - n : 0;
    return true;
}

bool SdPage_ParseOffset(const wxString& text, long& offset)
{
    // Signs are refused by hand because the conversion may accept "-1" and wrap it to a huge
    // number. The upper limit keeps the offset within a 32-bit int. On failure offset is left
    // alone.
    unsigned long v;
    if (text.empty() || text[0] == '-' || text[0] == '+' || !text.ToULong(&v, 10) || v > 0x7FFFFFFFul)
        return false;
    offset = static_cast<long>(v);
    return true;
}
