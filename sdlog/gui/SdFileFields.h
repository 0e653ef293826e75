// The header descriptor list: one row per used column of the opened file.
#pragma once

class wxListCtrl;
class wxString;
class wxTextCtrl;
struct _SdFileHead;

// Inserts the five columns "MType", "Address", "Qty", "Format", "Bytes".
void SdFile_InitHeadList(wxListCtrl* list);
// Replaces the rows with one per used column of `head`.
void SdFile_FillHeadList(wxListCtrl* list, const _SdFileHead& head);
// Opens `path` as the current log file and writes its check and header lines
// into `report`; returns the check code of the open.
int SdFile_OpenAndReport(const wxString& path, wxTextCtrl* report);
