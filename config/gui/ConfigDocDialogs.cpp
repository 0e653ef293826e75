/*
 * Installs the dialogs through which the document code asks for file names. The lambdas capture
 * nothing, so they stay usable after this function returns.
 */
#include "config/gui/ConfigDocDialogs.h"

#include <wx/filedlg.h>

#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigImport.h"
#include "support/gui/OpenFileDialogs.h"

void ConfigDoc_InstallFileDialogs()
{
    InstallConfigSaveChooser([](const wxString& message, const wxString& name, const wxString& extension,
                                const wxString& wildcard) {
        // A cancelled dialog gives an empty name; an existing file is replaced only after the user
        // agrees.
        return wxFileSelector(message, wxString(), name, extension, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    });
    InstallConfigOpenChooser([](const wxString& message, const wxString& extension, const wxString& wildcard) {
        return OpenFileSelector(message, wxString(), wxString(), extension, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                                nullptr);
    });
}
