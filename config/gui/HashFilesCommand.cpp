/*
 * Asks for hash files and an output name, then has them converted into one C source. An installed
 * chooser takes the place of both dialogs.
 */
#include "config/gui/HashFilesCommand.h"

#include <utility>
#include <wx/filedlg.h>
#include <wx/intl.h>

#include "config/InstallPoints.h"
#include "config/tag/HashFiles.h"
#include "support/gui/OpenFileDialogs.h"

namespace {

HashFiles2cChooser g_hashFilesChooser;

bool ChooseFiles(wxString& folder, wxArrayString& names, wxString& output)
{
    if (g_hashFilesChooser)
        return g_hashFilesChooser(folder, names, output);
    wxFileDialog open(nullptr, _("Open hash file"), wxString(), wxString(),
                      OpenDialogWildcard("hash files (*.hash)|*.hash"), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (open.ShowModal() != wxID_OK)
        return false;
    // The names come without their directory, so the folder is passed along separately.
    open.GetFilenames(names);
    folder = open.GetDirectory();
    output = wxFileSelector(_("Save as"), wxString(), "Hashc_RTE", "c", "*.c", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // True even if the second dialog was cancelled; `output` is then empty, and HashFiles_2c stops
    // on that.
    return true;
}

} // namespace

HashFiles2cChooser InstallHashFiles2cChooser(HashFiles2cChooser chooser)
{
    // The former chooser is returned so that the caller can put it back.
    return std::exchange(g_hashFilesChooser, std::move(chooser));
}

void HashFiles_2c()
{
    wxString folder, output;
    wxArrayString names;
    if (!ChooseFiles(folder, names, output) || output.empty() || names.empty())
        return;
    HashFiles_ConvertFiles(folder, names, output);
}
