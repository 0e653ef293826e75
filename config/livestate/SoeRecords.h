// Reading the controller's event records page by page into texts.
#pragma once

#include <wx/arrstr.h>

// Records of one page, and the most pages a 16-bit start index reaches.
constexpr int kSoePageRecords = 20;
constexpr int kSoeMaxPages = 3277;

// Appends the text of every record the controller holds to `list`, 20 a read,
// until a page has fewer than 20, a read fails, the user cancels the host's
// progress or the start index is used up; the number of entries in `list`.
int SoeRecords_ReadAll(wxArrayString& list);

// The texts of the last read (process-wide; the record list shows them).
wxArrayString& SoeRecords_Texts();
