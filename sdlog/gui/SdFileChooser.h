// The file questions of the data-log windows (open a log, save a workbook) behind
// one small seam, so tests can answer them.
#pragma once

#include <wx/string.h>

class wxWindow;

class ISdFileChooser
{
public:
    virtual ~ISdFileChooser() = default;
    // The chosen file, or "" when the user cancels.
    virtual wxString Open(wxWindow* parent, const wxString& message, const wxString& dir,
                          const wxString& wildcard) = 0;
    // The name chosen to save to, as typed; the caller asks before an existing
    // file is replaced.
    virtual wxString SaveAs(wxWindow* parent, const wxString& message, const wxString& dir,
                            const wxString& name, const wxString& extension, const wxString& wildcard) = 0;
    // The chosen folder, or "" when the user cancels; the library's folder dialog
    // unless a chooser answers it.
    virtual wxString Folder(wxWindow* parent, const wxString& message, const wxString& start);
};

// The current chooser: the library's file dialogs unless another is installed
// (InstallSdFileChooser, sdlog/InstallPoints.h).
ISdFileChooser& SdFileChooser();
