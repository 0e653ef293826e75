/*
 * Answers the file questions through one replaceable pointer: while it is null, SdFileChooser()
 * hands out the static object backed by the library's dialogs, otherwise the installed one. The
 * installer returns the pointer it replaced, so a caller can put it back.
 */
#include "sdlog/gui/SdFileChooser.h"

#include "sdlog/InstallPoints.h"
#include "support/gui/OpenFileDialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

wxString ISdFileChooser::Folder(wxWindow* parent, const wxString& message, const wxString& start)
{
    return wxDirSelector(message, start, wxDD_DEFAULT_STYLE, wxDefaultPosition, parent);
}

namespace {

class DialogChooser : public ISdFileChooser
{
public:
    wxString Open(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& wildcard) override
    {
        wxFileDialog dlg(parent, message, dir, wxString(), OpenDialogWildcard(wildcard), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        dlg.Centre();
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath() : wxString();
    }
    wxString SaveAs(wxWindow* parent, const wxString& message, const wxString& dir, const wxString& name,
                    const wxString& extension, const wxString& wildcard) override
    {
        return wxFileSelector(message, dir, name, extension, wildcard, wxFD_SAVE, parent);
    }
};

DialogChooser g_dialogs;
ISdFileChooser* g_chooser = nullptr;

} // namespace

ISdFileChooser& SdFileChooser()
{
    return g_chooser ? *g_chooser : g_dialogs;
}

// Nothing here deletes the chooser, so it must live as long as it is installed; null brings the
// dialogs back.
ISdFileChooser* InstallSdFileChooser(ISdFileChooser* chooser)
{
    ISdFileChooser* previous = g_chooser;
    g_chooser = chooser;
    return previous;
}
