#include "config/gui/HashFilesCommand.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

#include "config/tag/HashFiles.h"

void HashFiles_2c()
{
    wxFileDialog open(nullptr, _("Open hash file"), wxString(), wxString(), "hash files (*.hash)|*.hash",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (open.ShowModal() != wxID_OK)
        return;
    wxArrayString names;
    open.GetFilenames(names);
    const wxString output = wxFileSelector(_("Save as"), wxString(), "Hashc_RTE", "c", "*.c",
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (output.empty() || names.empty())
        return;
    HashFiles_ConvertFiles(open.GetDirectory(), names, output);
}
