/*
 * Asks for a library file and then a target folder in two modal dialogs and passes both to the
 * split. The choices live in one function-local static, which the accessors read and the forget
 * call resets.
 */
#include "ladder/codegen/plccore/gui/InstFilesDialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "ladder/codegen/plccore/InstFiles.h"
#include "support/gui/OpenFileDialogs.h"

namespace {

struct Choices {
    wxString library;
    wxString folder; // ends with "/" once set
};

Choices& Kept()
{
    static Choices choices;
    return choices;
}

} // namespace

void c_make_inst(wxWindow* parent)
{
    Choices& kept = Kept();
    const wxString start = kept.library.empty() ? wxString() : wxFileName(kept.library).GetPath();
    wxFileDialog files(parent, "Choose a file to open", start, wxString(), OpenDialogWildcard("*.*"),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (files.ShowModal() != wxID_OK)
        return;
    // Stored before the folder is asked for, so the file choice survives a cancelled folder
    // dialog.
    kept.library = files.GetPath();

    wxDirDialog folders(parent, "Choose a folder", kept.folder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (folders.ShowModal() == wxID_OK && !folders.GetPath().empty()) {
        kept.folder = folders.GetPath();
        // "/tmp" becomes "/tmp/", while the root "/" stays as it is.
        if (!kept.folder.EndsWith("/"))
            kept.folder += "/";
    }
    c_make_inst_Split(kept.library, kept.folder);
}

wxString c_make_inst_LastLibrary()
{
    return Kept().library;
}

wxString c_make_inst_LastFolder()
{
    return Kept().folder;
}

void c_make_inst_Forget()
{
    Kept() = Choices();
}
