/*
 * Serves the format editor's grid straight from the shared g_SetViewList, with no copy in between.
 * A read looks its row up again, and an accepted edit changes the shared row at once. Alias and
 * script edits come in through SetValue and the check box through SetValueAsBool. Both drop the
 * edit while an export runs, and both set the flag behind IsModified.
 */
#include "sdlog/gui/BugsGridTable.h"

#include <wx/intl.h>

#include "comm/datalog/DlogCmdDef.h"
#include "sdlog/export/SdExcel.h"
#include "sdlog/file/SdCfg.h"

namespace {

// Indexed by the BugsGrid_Col constants, so the order must follow them. wxTRANSLATE only marks a
// text; GetColLabelValue translates it when asked. Each text is also its catalogue key, so
// changing a letter here loses the translation.
const char* const kLabels[BugsGrid_Cols] = {wxTRANSLATE("Col Title"), wxTRANSLATE("Val Name"),
                                            wxTRANSLATE("Foramt"),    wxTRANSLATE("Enabale"),
                                            wxTRANSLATE("Alias"),     wxTRANSLATE("Parser Script")};

SetViewData* Row(int row)
{
    // Null for a row outside the list, so callers test the result before using it.
    return row >= 0 && size_t(row) < g_SetViewList.size() ? g_SetViewList[row] : nullptr;
}

} // namespace

int BugsGridTable::GetNumberRows()
{
    return static_cast<int>(g_SetViewList.size());
}

wxString BugsGridTable::GetValue(int row, int col)
{
    const SetViewData* r = Row(row);
    if (!r)
        return wxString();
    switch (col) {
    case BugsGrid_ColTitle:
        return SdView_Text(r->colTitle);
    case BugsGrid_ColValName:
        return SdView_Text(r->valName);
    case BugsGrid_ColFormat:
        return DlogVal_Name(static_cast<int>(r->format));
    case BugsGrid_ColEnable:
        return r->enable ? "1" : "0";
    case BugsGrid_ColAlias:
        return SdView_Text(r->alias);
    case BugsGrid_ColScript:
        return SdView_Text(r->paras);
    default:
        return wxString();
    }
}

void BugsGridTable::SetValue(int row, int col, const wxString& value)
{
    if (col >= 0 && col < BugsGrid_ColAlias) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    SetViewData* r = Row(row);
    // While an export reads the rows, nothing is taken.
    if (!r || col >= BugsGrid_Cols || SdExcel_IsRunning())
        return;
    if (col == BugsGrid_ColAlias)
        SdView_SetText(r->alias, value);
    else
        SdView_SetText(r->paras, value);
    m_modified = true;
}

wxString BugsGridTable::GetTypeName(int, int col)
{
    if (col == BugsGrid_ColEnable)
        return wxGRID_VALUE_BOOL;
    // Gives "string:80". In wxGrid's notation the part after the colon is a parameter of the type;
    // CanGetValueAs compares bare names and would answer false to the name with its suffix.
    if (col >= 0 && col < BugsGrid_Cols)
        return wxString::Format("%s:80", wxGRID_VALUE_STRING);
    wxFAIL_MSG("unknown column");
    return wxString();
}

bool BugsGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    if (typeName == wxGRID_VALUE_STRING)
        return true;
    if (typeName == wxGRID_VALUE_BOOL)
        return col == BugsGrid_ColEnable;
    // Format is readable both ways: as the number in the row and, through GetValue, as that
    // number's name.
    if (typeName == wxGRID_VALUE_NUMBER)
        return col == BugsGrid_ColFormat;
    return false;
}

bool BugsGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

bool BugsGridTable::GetValueAsBool(int row, int col)
{
    if (col != BugsGrid_ColEnable) {
        wxFAIL_MSG("unexpected column");
        return false;
    }
    const SetViewData* r = Row(row);
    return r ? r->enable : false;
}

long BugsGridTable::GetValueAsLong(int row, int col)
{
    if (col != BugsGrid_ColFormat) {
        wxFAIL_MSG("unexpected column");
        return -1;
    }
    const SetViewData* r = Row(row);
    return r ? static_cast<long>(r->format) : -1;
}

void BugsGridTable::SetValueAsBool(int row, int col, bool value)
{
    if (col != BugsGrid_ColEnable) {
        wxFAIL_MSG("unexpected column");
        return;
    }
    // The row pointer is fetched for this call only, since the shared list may be rebuilt between
    // calls.
    SetViewData* r = Row(row);
    if (!r || SdExcel_IsRunning())
        return;
    r->enable = value;
    m_modified = true;
}

void BugsGridTable::SetValueAsLong(int, int, long)
{
    wxFAIL_MSG("unexpected column");
}

wxString BugsGridTable::GetColLabelValue(int col)
{
    if (col < 0 || col >= BugsGrid_Cols)
        return wxString();
    return wxGetTranslation(wxString(kLabels[col]));
}
