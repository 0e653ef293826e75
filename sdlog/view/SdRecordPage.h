// Pages of records of the opened log as the record list shows them: reading a
// page, the text of every cell, and the paging steps of the viewer.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

// One shown column of a value: its heading and its alias (row 0 of the list).
struct SdValueColumn {
    wxString valName;
    wxString alias;
    wxString widest; // the widest text a cell of the column can show
};

// The widest text of a value of type DlogVal_*: its most negative or largest
// value; with a script (`scripted`), a double at full width.
wxString SdPage_WidestValue(int valType, bool scripted);

// The columns of the enabled rows, in row order.
std::vector<SdValueColumn> SdPage_ValueColumns();

// Sets g_SdPageStart to `start` and reads up to `n` records from there into
// `buffer`. Returns the number read: 0 when `start` is not a record, nothing is
// left, the read is short or the opened file did not pass its check.
int SdPage_Read(int start, int n, std::vector<uint8_t>& buffer);

// The cells of one record row: the record index ("%u"), the stamp text, then one
// text per enabled row: the script's value ("%g", with x the value and y to w 0)
// or the raw value ("%d", "%u" or "%g"). Decodes the stamp in place.
std::vector<wxString> SdPage_RecordCells(uint32_t index, uint8_t* record);

// "pos %d is no Record, the resone is unknow." with g_SdPageStart.
wxString SdPage_NoRecordText();

// The paging steps with n records a page: the new offset, or false when the page
// does not move.
bool SdPage_Next(long offset, int n, int count, long& next);
bool SdPage_Previous(long offset, int n, long& previous);

// The offset text as an unsigned decimal number; false when it is not one.
bool SdPage_ParseOffset(const wxString& text, long& offset);
